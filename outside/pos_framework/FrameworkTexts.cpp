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
    const QString pattern = table().value(id);
    // One pass, so a parameter that holds "%1" stays as it is. "%10" is the tenth
    // parameter when there are ten, else the first one and a "0".
    QString result;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern.at(at) == QLatin1Char('%')) {
            qsizetype end = at + 1;
            while (end < pattern.size() && pattern.at(end).isDigit())
                ++end;
            for (; end > at + 1; --end) {
                const qsizetype n = pattern.mid(at + 1, end - at - 1).toLongLong();
                if (n >= 1 && n <= params.size())
                    break;
            }
            if (end > at + 1) {
                result += params.at(pattern.mid(at + 1, end - at - 1).toLongLong() - 1);
                at = end - 1;
                continue;
            }
        }
        result += pattern.at(at);
    }
    return result;
}

} // namespace FrameworkTexts
