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
