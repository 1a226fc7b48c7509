#include "Cipher.h"
#include "ErrorOf.h"

#include <gtest/gtest.h>

TEST(Cipher, EncodedFormReadsBackUnderTheSameKeyOnly)
{
    const Cipher c;
    const QString text = QString::fromUtf8("Palavra-passe €ç 123");
    const QString encoded = c.encode(c.cipher(text, "ABCDEFGHI"));
    EXPECT_NE(encoded, text);
    EXPECT_EQ(c.decipher(c.decode(encoded), "ABCDEFGHI"), text);
    EXPECT_NE(errorOf([&] { c.decipher(c.decode(encoded), "ABCDEFGHJ"); }), 0);
}

TEST(Cipher, SameTextTwiceGivesDifferentForms)
{
    const Cipher c;
    EXPECT_NE(c.encode(c.cipher("x", "ABCDEFGHI")), c.encode(c.cipher("x", "ABCDEFGHI")));
}

TEST(Cipher, AlteredOrForeignFormsAreRefused)
{
    const Cipher c;
    QByteArray form = c.cipher("segredo", "ABCDEFGHI");
    form[form.size() - 1] = static_cast<char>(form.at(form.size() - 1) ^ 1);
    EXPECT_NE(errorOf([&] { c.decipher(form, "ABCDEFGHI"); }), 0);
    EXPECT_NE(errorOf([&] { c.decipher(QByteArray("short"), "ABCDEFGHI"); }), 0);
    EXPECT_NE(errorOf([&] { c.decode("not base64 !"); }), 0);
    EXPECT_NE(errorOf([&] { c.decode(""); }), 0);
}
