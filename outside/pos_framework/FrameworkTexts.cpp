#include "FrameworkTexts.h"

#include <QHash>

namespace FrameworkTexts {

namespace {
const QHash<qint32, QString>& table()
{
    static const QHash<qint32, QString> texts{
        {NotConfiguredForOffline, QStringLiteral("%1 não está configurado para trabalhar em modo offline.")},
        {ConnectionLost, QStringLiteral("Perdeu-se a ligação à base de dados central.")},
        {AskWorkOffline, QStringLiteral("Perdeu-se a ligação à base de dados central. Deseja continuar em modo offline?")},
        {OfflineSwitchFailed, QStringLiteral("Não foi possível passar ao modo offline.")},
        {AlreadyRunning, QStringLiteral("%1 já está em execução.")},
        {CentralUnreachable, QStringLiteral("Não foi possível ligar à base de dados central:\r\n%1")},
        {Starting, QStringLiteral("A iniciar %1…")},
        {OpeningDatabase, QStringLiteral("A abrir a base de dados")},
        {DatabaseLocation, QStringLiteral("Base de dados: %1")},
        {TransferCaption, QStringLiteral("Integração de movimentos offline")},
        {TransferGlobalCaption, QStringLiteral("%1 - integração de movimentos")},
        {TransferMovementCounter, QStringLiteral("Movimento %1 de %2")},
        {TransferMovement, QStringLiteral("Enviado: %1")},
        {TransferWriteFailed, QStringLiteral("Não foi possível gravar na base de dados central: %1")},
        {CommunicateButton, QStringLiteral("&Comunicar")},
        {CurrentTaskFrame, QStringLiteral("Tarefa Actual")},
        {CloseButton, QStringLiteral("&Fechar")},
    };
    return texts;
}
}

QString text(qint32 id, const QStringList& params)
{
    if (id == 0)
        return params.value(0);
    QString result = table().value(id);
    // Filled from the last to the first, so "%1" never eats the start of "%10".
    for (qsizetype i = params.size(); i >= 1; --i)
        result.replace(QStringLiteral("%") + QString::number(i), params.at(i - 1));
    return result;
}

} // namespace FrameworkTexts
