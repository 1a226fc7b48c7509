// The scanner takes only what pugixml takes, into the very tree pugixml builds of it; what it
// declines, the reader hands to pugixml.
#include "DocumentTree.h"
#include "TemplateDocument.h"
#include "TemplateFileScanner.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

namespace {
struct Scanned {
    bool taken;
    std::string tree;
};

Scanned scan(const std::string& vsText, std::size_t vWindow = 1 << 20)
{
    QByteArray bytes = QByteArray::fromStdString(vsText);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TemplateDocument document;
    const bool taken = TemplateFileScanner().read(device, document, vWindow);
    return {taken, taken ? treeText(document.root()) : std::string()};
}

// pugixml's tree as the reader takes it: one element at the top, else none.
bool pugixmlReads(const std::string& vsText, std::string& vTree)
{
    pugi::xml_document document;
    if (!document.load_buffer(vsText.data(), vsText.size(), pugi::parse_default, pugi::encoding_auto))
        return false;
    int elements = 0;
    for (const pugi::xml_node& node : document.children())
        elements += node.type() == pugi::node_element ? 1 : 0;
    vTree = treeText<pugi::xml_node>(document);
    return elements == 1;
}

struct Case {
    std::string text;
    bool taken; // by the scanner; the others go to pugixml
};
} // namespace

TEST(DocumentTest, TheScannerTakesOnlyWhatPugixmlReadsAndBuildsItsTree)
{
    const Case cases[] = {
        // What the writer writes, and the XML around it that files hold.
        {"<?xml version=\"1.0\"?><template units=\"4\" documentType=\"1\"><controls/></template>", true},
        {"<?xml version='1.0' encoding='UTF-8'?>\n<r/>\n", true},
        {"<r a=\"&lt;&gt;&amp;&apos;&quot;\" b='x\"y'>x &amp; &lt;y&gt; ]]> z</r>", true},
        {"<r a=\"a&#1;b\" b=\"&#x41;&#233;&#x20AC;&#x1F600;&#0065;\">&#1;&#10;&#13;</r>", true},
        {"<r><![CDATA[a<b&amp;]]>c<![CDATA[]]><![CDATA[x\r\ny\rz]]></r>", true},
        {"<!-- c --><?pi data?>\n<r><!----><a/>text<!-- x -->more</r><!--d--><?e?>", true},
        {"<r>\n  <a />\n\t<b></b >\r\n</r>", true},
        {"<r a=\"1\r\n2\r3\n4\t5\">a\r\nb\rc\n</r>", true},
        {"<r><p id=\"1\" v=\"a\"/><p id=\"1\" v=\"a\"/><p  id=\"1\" v=\"a\" /><p id=\"2\" v=\"a\"/><p/></r>", true},
        {"<r a=\"1\" b=\"2\"><x:y z.w-v_1=\"\"/></r>", true},
        {"<r>&#x10FFFF; &#xd7ff; &#xE000;</r>", true},
        {"<r a=\"x>y/z\" b='/>'><p q=\"&amp;>\" r='\"'/><p q=\"a/\" /></r>", true},
        // Read by pugixml, declined by the scanner.
        {"<!DOCTYPE r><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>", false},
        {"<?xml version=\"1.0\" encoding=\"utf-16\"?><r/>", false},
        {"\xEF\xBB\xBF<r/>", false},
        {"<r>&nbsp;</r>", false},
        {"<r a=\"&amp\"/>", false},
        {"<r>&#1</r>", false},
        {"<r>&#0;</r>", false},
        {"<r>&#xD800;</r>", false},
        {"<r>&#x110000;</r>", false},
        {"<r>&#X41;</r>", false},
        {"<r>&#000000065;</r>", false},
        {"<r a=\"<\"/>", false},
        {"<r a=\"1\" a=\"2\"/>", false},
        {"<r><p b=\"1\" a=\"1\" b=\"2\"/></r>", false},
        {"<r a=\"1\" b=\"1\" c=\"1\" d=\"1\" e=\"1\" f=\"1\" g=\"1\" h=\"1\" i=\"1\" b=\"2\"/>", false},
        {"<r\xc3\xa9/>", false},
        {"<r a = \"1\"/>", false},
        {"<r><!-- a -- b --></r>", false},
        {"<r><!-- a ---></r>", false},
        {"<r><?pi x?></r>", false},
        {"text<r/>", false},
        {std::string("<r/>\0", 5), false},
        {std::string("<r a=\"\0\"/>", 10), false},
        // Not read by the reader at all.
        {"", false},
        {"   ", false},
        {"<r>", false},
        {"<r></s>", false},
        {"</r>", false},
        {"<r a=\"1></r>", false},
        {"<r a=1/>", false},
        {"<r a=\"1\"b=\"2\"/>", false},
        {"<r a=\"1\"/x>", false},
        {"<r a=\"1\" b>", false},
        {"<r a=\"1\"=\"2\"/>", false},
        {std::string("<r a=\"1\" \0/>", 12), false},
        {"<r/><s/>", false},
        {"<r><![CDATA[x</r>", false},
        {"<r><!-- x</r>", false},
        {"<?xml version=\"1.0\"", false},
        {"<r/ >", false},
        {"<1r/>", false},
        {"<r><a></r></a>", false},
        {"<r></r >x", false},
        {"<r>x</r><!-- y", false},
        {"<r><![CDATA[x]]></r><![CDATA[y]]>", false},
    };
    for (const Case& c : cases) {
        std::string expected;
        const bool read = pugixmlReads(c.text, expected);
        // Every window size puts the window's end elsewhere in the units.
        for (const std::size_t window : {std::size_t(1) << 20, std::size_t(16), std::size_t(23)}) {
            const Scanned scanned = scan(c.text, window);
            EXPECT_EQ(scanned.taken, c.taken) << c.text << " (window " << window << ")";
            if (scanned.taken) {
                EXPECT_TRUE(read) << "taken, but pugixml does not read it: " << c.text;
                EXPECT_EQ(scanned.tree, expected) << c.text;
            }
        }
    }
}

TEST(DocumentTest, AFileLongerThanTheWindowReadsAsAWhole)
{
    // Units of every kind and length, so that the window ends inside each of them somewhere.
    std::string text = "<?xml version=\"1.0\"?><template units=\"4\">";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        text += "<control id=\"D" + n + "\" name=\"t &amp; " + n + "\"><properties>";
        text += "<property id=\"width\" value=\"" + std::string(size_t(i % 37), 'w') + "\" expressionId=\"\"/>";
        text += "<property id=\"visible\" value=\"True\" expressionId=\"\"/></properties>";
        text += "<value>" + std::string(size_t(i % 53), 'v') + "&#233;</value><!--" + std::string(size_t(i % 11), 'c') +
                "--><![CDATA[" + n + "]]></control>\n";
    }
    text += "</template>";
    std::string expected;
    ASSERT_TRUE(pugixmlReads(text, expected));
    for (const std::size_t window : {16, 17, 64, 1000, 4096, 1 << 20}) {
        const Scanned scanned = scan(text, window);
        EXPECT_TRUE(scanned.taken) << "window " << window;
        EXPECT_EQ(scanned.tree, expected) << "window " << window;
    }
}

TEST(DocumentTest, OneScannerReadsFileAfterFileAsAFreshOneDoes)
{
    // More distinct tags than a kept table holds, so that one read drops its tables.
    std::string large = "<t>";
    for (int i = 0; i < 1500; ++i)
        large += "<c id=\"" + std::to_string(i) + "\"><p v=\"a\"/><p v=\"b\"/></c>";
    large += "</t>";
    const std::string texts[] = {
        "<t><c id=\"1\"><p v=\"a\"/><p v=\"b\"/></c><c id=\"2\"><p v=\"a\"/></c></t>",
        large,
        "<t><c id=\"1\"><p v=\"a\"></c></t>", // declined within a tag the last file knew
        "<t><p v=\"b\"/><c id=\"1\"/><p v=\"a\"/><c id=\"1\">x</c></t>",
        "<u a=\"&amp;\"><c id=\"1\"><p v=\"a\"/></c></u>",
    };
    TemplateFileScanner scanner;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts) {
            QByteArray bytes = QByteArray::fromStdString(text);
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            TemplateDocument document;
            const bool taken = scanner.read(device, document, 64);
            const Scanned fresh = scan(text, 64);
            EXPECT_EQ(taken, fresh.taken) << text.substr(0, 80);
            if (taken)
                EXPECT_EQ(treeText(document.root()), fresh.tree) << text.substr(0, 80);
        }
    }
}

TEST(DocumentTest, PugixmlsDocumentTakenOverReadsTheSame)
{
    const std::string text = "<!DOCTYPE r><r a=\"1\" b=\"&#1;\"><x>t<![CDATA[c]]><y/></x>tail<z k=\"&nbsp;\"/></r>";
    pugi::xml_document full;
    ASSERT_TRUE(full.load_buffer(text.data(), text.size()));
    TemplateDocument document;
    document.assign(full);
    EXPECT_EQ(treeText(document.root()), treeText<pugi::xml_node>(full));
    EXPECT_STREQ(document.documentElement().name(), "r");
}
