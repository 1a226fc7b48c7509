#include "RecoveryFixture.h"

#include "Encrypter.h"
#include "ErrorOf.h"

namespace {
class EncrypterTest : public RecoveryFixture {};
}

TEST_F(EncrypterTest, DecryptGivesBackWhatEncryptEnciphered)
{
    Encrypter e;
    const QString plain = QString::fromUtf8("Servidor=central;Palavra=ção");
    const QString form = e.Encrypt(plain);
    EXPECT_NE(form, plain);
    EXPECT_EQ(e.Decrypt(form), plain);
    EXPECT_EQ(Encrypter().Decrypt(form), plain); // no state of its own
}

TEST_F(EncrypterTest, AnotherKeyCannotReadTheForm)
{
    const QString form = Encrypter().Encrypt("segredo");
    ToolSettings::setEncrypterKey("ASDFGHJKL");
    EXPECT_NE(errorOf([&] { Encrypter().Decrypt(form); }), 0);
}

TEST_F(EncrypterTest, KeyMustBeNineUpperCaseLetters)
{
    for (const char* key : {"", "ABCDEFGH", "ABCDEFGHIJ", "abcdefghi", "ABCDEFGH1", "ABCD FGHI", "\xc3\x81" "BCDEFGHI",
                            "ABCDEFGHI\n", "\nABCDEFGHI"}) {
        ToolSettings::setEncrypterKey(QString::fromUtf8(key));
        try {
            Encrypter().Encrypt("x");
            ADD_FAILURE() << "accepted " << key;
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, 5);
            EXPECT_EQ(e.source, "Dunmere.Encrypter");
        }
    }
}

TEST_F(EncrypterTest, EveryTextReadsBackAsItWas)
{
    const QChar lone[] = {QChar(0xD800), QChar('a'), QChar(0xDFFF)};
    const QString texts[] = {
        QString(),
        QString::fromUtf8("Olá €ç 中文 \U0001F600"),
        QString(QChar(0)) + "x" + QChar(0),
        QString(QChar(0xFEFF)) + "x", // a leading zero-width no-break space
        QString(lone, 3),                       // unpaired surrogates, as a UTF-16 text may hold
        QString(QChar(0xDC00)) + QChar(0xD800), // a pair in the wrong order
        QString(1 << 20, QChar(0x00E7)),
    };
    Encrypter e;
    for (const QString& text : texts) {
        const QString form = e.Encrypt(text);
        EXPECT_EQ(e.Decrypt(form), text) << text.size();
    }
}
