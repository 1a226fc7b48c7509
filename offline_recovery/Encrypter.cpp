#include "Encrypter.h"

#include "PosFramework.h"
#include "RaisedError.h"
#include "ToolSettings.h"

#include <QRegularExpression>

QString Encrypter::Encrypt(const QString& Value)
{
    const Cipher& cipher = PosFramework::instance().cipher();
    return cipher.encode(cipher.cipher(Value, key()));
}

QString Encrypter::Decrypt(const QString& Value)
{
    const Cipher& cipher = PosFramework::instance().cipher();
    const QString k = key();
    return cipher.decipher(cipher.decode(Value), k);
}

QString Encrypter::key()
{
    // \z, not $: a "$" would also match before a final line break.
    static const QRegularExpression shape(QStringLiteral("\\A[A-Z]{9}\\z"));
    const QString stored = ToolSettings::encrypterKey();
    if (!shape.match(stored).hasMatch())
        throw RaisedError(VbError::InvalidProcedureCall, QStringLiteral("Dunmere.Encrypter"),
                          QStringLiteral("A chave de cifra em %1 tem de ter 9 letras maiúsculas: defina-a em "
                                         "[Encrypter] Key= com a chave das outras aplicações da suite")
                              .arg(ToolSettings::filePath()));
    return stored;
}
