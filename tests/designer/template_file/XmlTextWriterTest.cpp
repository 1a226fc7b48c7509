#include "XmlTextWriter.h"

#include "XmlText.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

namespace {
// What pugixml writes for the same document in the form the template files use.
std::string pugixmlText(const pugi::xml_document& document)
{
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return text.str();
}

// The value as an attribute and as text, written by us and by pugixml.
void expectAsPugixml(const QString& value)
{
    XmlTextWriter ours;
    ours.declaration();
    ours.startElement("template");
    ours.attribute("v", value);
    ours.attribute("n", -42);
    ours.startElement("value");
    ours.text(value);
    ours.endElement();
    ours.startElement("empty");
    ours.endElement();
    ours.startElement("blank");
    ours.text(QString());
    ours.endElement();
    ours.endElement();

    pugi::xml_document theirs;
    theirs.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    pugi::xml_node root = theirs.append_child("template");
    const QByteArray utf8 = XmlText::withoutUnheld(QStringView(value).left(value.indexOf(QChar(0)))).toUtf8();
    root.append_attribute("v").set_value(utf8.constData());
    root.append_attribute("n").set_value("-42");
    root.append_child("value").text().set(utf8.constData());
    root.append_child("empty");
    root.append_child("blank").text().set("");

    // pugixml keeps a carriage return in text, which a reader would make a line feed of; in an
    // attribute it writes the reference, as we write it in both.
    std::string expected = pugixmlText(theirs);
    for (size_t at = expected.find('\r'); at != std::string::npos; at = expected.find('\r', at))
        expected.replace(at, 1, "&#13;");
    EXPECT_EQ(ours.bytes().toByteArray().toStdString(), expected) << value.toStdString();
}
}

TEST(XmlTextWriter, WritesWhatPugixmlWritesForEveryCharacterXmlHolds)
{
    // Every ASCII character, markup, NUL cutting the value, UTF-8 of two to four bytes, and
    // a value long enough to leave the short path. What XML 1.0 does not hold (most control
    // characters, unpaired surrogates, U+FFFE) is left out, where pugixml writes it.
    QStringList values = {QString(), QStringLiteral("a&b<c>d\"e'f"), QStringLiteral("cut") + QChar(0) + QStringLiteral("off"),
                          QStringLiteral("Preço € ✓ \U0001F600 <&>\"\t"), QString(300, QLatin1Char('x')),
                          QStringLiteral("\u00e9\x01") + QChar(char16_t(0xD800)) + QStringLiteral("\uFFFE") + QChar(0) + QStringLiteral("\x02")};
    QString ascii;
    for (char16_t c = 1; c < 0x80; ++c)
        ascii += QChar(c);
    values << ascii;

    for (const QString& value : values)
        expectAsPugixml(value);
}

namespace {
// Each character that stops a run of plain units.
const QList<QChar> stops = {QLatin1Char('&'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QChar(0), QChar(9),
                            QChar(1), QChar(0x7F), QChar(0xE9), QChar(0x20AC), QChar(char16_t(0xD800)), QChar(0xFFFE)};
}

TEST(XmlTextWriter, EscapesACharacterAtAnyPlaceOfALongValue)
{
    // Plain units go eight at a time: each character that stops them, at each place of
    // the first two blocks and the short end, in a value of 19 units.
    for (const QChar stop : stops)
        for (int at = 0; at < 19; ++at) {
            QString value(19, QLatin1Char('x'));
            value[at] = stop;
            expectAsPugixml(value);
        }
}

TEST(XmlTextWriter, EscapesACharacterAtAnyPlaceOfAShortValue)
{
    // A value shorter than a block goes as one: every length up to a block's, plain and
    // with each character that stops the units at each place.
    for (int length = 1; length <= 8; ++length) {
        expectAsPugixml(QString(length, QLatin1Char('y')));
        for (const QChar stop : stops)
            for (int at = 0; at < length; ++at) {
                QString value(length, QLatin1Char('y'));
                value[at] = stop;
                expectAsPugixml(value);
            }
    }
}

// A reader that trims a value would drop the spaces a left-out character leaves at an end,
// and the value would read back other than it was written: they are left out with it. The
// spaces of the value's own ends stay.
TEST(XmlTextWriter, ALeftOutCharacterTakesTheSpacesItLeavesAtAnEndWithIt)
{
    const struct {
        QString value;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("Total = \x11"), "Total ="},
        {QStringLiteral("\x02  a"), "a"},
        {QStringLiteral("\x01 a \x02 \x03"), "a"},
        {QStringLiteral("a ") + QChar(char16_t(0xD800)), "a"},
        {QStringLiteral("a ") + QChar(0) + QStringLiteral("b"), "a"},
        {QStringLiteral(" a\x01"), " a"},
        {QStringLiteral("\x01" "a "), "a "},
        {QStringLiteral("a \x01" "b"), "a b"},
        {QStringLiteral(" \x01 "), "  "},
        {QStringLiteral("\x01 \x02"), ""},
    };
    for (const auto& c : cases) {
        XmlTextWriter writer;
        writer.startElement("v");
        writer.text(c.value);
        writer.endElement();
        writer.startEmptyElement("a");
        writer.attribute("v", c.value);
        writer.endEmptyElement();
        const QByteArray expected = "<v>" + c.written + "</v><a v=\"" + c.written + "\"/>";
        EXPECT_EQ(writer.bytes().toByteArray(), expected) << c.value.toStdString();
    }
}

TEST(XmlTextWriter, ASharedTextIsWrittenAsAnyOther)
{
    // More texts than the writer keeps, each written again after the others, some escaped,
    // some longer than the writer keeps escaped (as text, or only once escaped), and texts
    // of the same characters in other places: every one as attribute writes it.
    QStringList texts = {QString(), QStringLiteral(""), QStringLiteral("a&b"), QStringLiteral("Preço <x>"),
                         QString(40, QLatin1Char('L')), QString(8, QLatin1Char('&')), QString(32, QLatin1Char('x'))};
    for (int i = 0; i < 200; ++i)
        texts << QStringLiteral("id%1").arg(i % 150);
    XmlTextWriter shared;
    XmlTextWriter plain;
    for (int round = 0; round < 2; ++round)
        for (const QString& text : texts) {
            shared.startElement("p");
            shared.sharedAttribute("id", text);
            shared.endElement();
            plain.startElement("p");
            plain.attribute("id", text);
            plain.endElement();
        }
    EXPECT_EQ(shared.bytes().toByteArray().toStdString(), plain.bytes().toByteArray().toStdString());
}

TEST(XmlTextWriter, ARepeatedElementIsWrittenAsAnyOther)
{
    // More keys than the writer keeps, in turns, so that keys take each other's slots;
    // elements longer than a slot holds; the first of a parent closing its start tag, one
    // after text: every element as writing it in full gives.
    XmlTextWriter repeated;
    XmlTextWriter plain;
    const auto element = [](XmlTextWriter& out, int kind, int value) {
        out.startEmptyElement("property");
        out.attribute("id", QStringLiteral("p%1").arg(kind));
        out.attribute("value", kind % 50 == 7 ? QString(100, QLatin1Char('v')) : QString::number(value));
        out.endEmptyElement();
    };
    for (XmlTextWriter* out : {&repeated, &plain})
        out->startElement("properties");
    for (int i = 0; i < 2000; ++i) {
        const int kind = i % 300;
        const int value = i % 7 % 3;
        if (i % 500 == 499)
            for (XmlTextWriter* out : {&repeated, &plain}) {
                out->endElement();
                out->startElement("properties");
                if (i % 1000 == 999)
                    out->text(QStringLiteral("between"));
            }
        repeated.repeatedElement({{quint64(kind), quint64(value), 0}}, [&] { element(repeated, kind, value); });
        element(plain, kind, value);
    }
    for (XmlTextWriter* out : {&repeated, &plain})
        out->endElement();
    EXPECT_EQ(repeated.bytes().toByteArray().toStdString(), plain.bytes().toByteArray().toStdString());
}

TEST(XmlTextWriter, APatchMovesWhatFollows)
{
    // The integrity value is patched in after the whole text is written; the buffer grows
    // past its first size on the way.
    XmlTextWriter out(16);
    out.startElement("t");
    out.attribute("a", QStringLiteral("0"));
    const qsizetype at = out.position() - 2;
    for (int i = 0; i < 1000; ++i) {
        out.startElement("c");
        out.endElement();
    }
    out.endElement();
    out.replace(at, 1, "-123456");
    const QByteArray text = out.bytes().toByteArray();
    EXPECT_TRUE(text.startsWith("<t a=\"-123456\"><c/><c/>"));
    EXPECT_TRUE(text.endsWith("<c/></t>"));
    EXPECT_EQ(text.size(), qsizetype(std::strlen("<t a=\"-123456\">") + 4 * 1000 + 4));
}
