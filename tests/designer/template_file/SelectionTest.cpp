// The reader walks the elements instead of evaluating XPath; the walks must select the very
// nodes, in the very order, that the XPath queries it replaced select, on any document.
#include "DocumentTree.h"
#include "TemplateDocument.h"
#include "TemplateFileScanner.h"
#include "TemplateValues.h"

#include <QBuffer>
#include <QString>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace pugi {
// A failure names the controls by their attributes.
void PrintTo(const xml_node& node, std::ostream* out)
{
    *out << '<' << node.name();
    for (const xml_attribute& a : node.attributes())
        *out << ' ' << a.name() << "='" << a.value() << '\'';
    *out << '>';
}
}

namespace {
using Nodes = std::vector<pugi::xml_node>;

Nodes selected(const pugi::xml_node& context, const char* query)
{
    Nodes nodes;
    for (const pugi::xpath_node& n : context.select_nodes(query))
        nodes.push_back(n.node());
    return nodes;
}

template <TemplateValues::Name... Names>
Nodes walked(const pugi::xml_node& context, bool (*keep)(const pugi::xml_node&))
{
    Nodes nodes;
    TemplateValues::forEachOnPath<Names...>(context, [&](const pugi::xml_node& n) {
        if (keep(n))
            nodes.push_back(n);
        return true;
    });
    return nodes;
}

bool any(const pugi::xml_node&) { return true; }
bool plain(const pugi::xml_node& n)
{
    const auto s = TemplateValues::selectorsOf(n);
    return s.section && !s.replaces;
}
bool replacing(const pugi::xml_node& n)
{
    const auto s = TemplateValues::selectorsOf(n);
    return s.section && s.replaces;
}
bool leaf(const pugi::xml_node& n) { return TemplateValues::selectorsOf(n).leaf; }
bool misplaced(const pugi::xml_node& n) { return TemplateValues::selectorsOf(n).misplaced; }

std::vector<pugi::xml_node> allElements(const pugi::xml_document& doc)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xpath_node& n : doc.select_nodes("//*"))
        elements.push_back(n.node());
    return elements;
}

// Controls whose type and subType take the forms an XPath number or text compare sees
// differently, beside comments, texts, processing instructions and prefixed names.
std::string controlsDocument()
{
    std::string controls;
    const char* types[] = {"0", " 0 ", "\t0\n", "0.0", "-0", ".0", "0.", "00", "+0", "1", "3", "x", "", "1e0",
                           "0x0", "NaN", "-", ".", "0 0", "0.000", "-.0", "10", " 1", "\xc2\xa0\x30"};
    int id = 0;
    for (const char* type : types)
        for (const char* subType : {"0", "1", "x"})
            for (bool replaces : {false, true}) {
                controls += "<control id='D" + std::to_string(++id) + "' type='" + type + "' subType='" + subType + "'>";
                if (replaces)
                    controls += "<!-- r --><replaces><containers><expression id='E'><container id='C" +
                                std::to_string(id) + "'/></expression></containers></replaces>";
                controls += "</control>";
            }
    return "<template><controls><control/><control type='0' type='1'/><control type='1' type='0'/>"
           "<control subType='1' subType='0'/><?control type='0'?>text<a:control type='0'/>"
           "<contro type='0'/><controlx type='0'/>" +
           controls +
           "</controls><a:controls><control type='0'/></a:controls><controls><control type='0'>"
           "<replaces/><replaces><containers><expression><container id='1'/><container id='2'/></expression>"
           "<expression><container id='3'/></expression></containers><containers><expression>"
           "<container id='4'/></expression></containers></replaces></control><control type='1'/></controls>"
           "</template>";
}

// Templates nested in one another and in other elements, some below a data field of another.
const char* templatesDocument =
    "<?template no?><r><template><dataFields><dataField id='f1'><template><dataFields><dataField id='f2'/>"
    "</dataFields><expressions><expression id='e2'/></expressions></template></dataField><!-- c --></dataFields>"
    "<dataFields><dataField id='f3'/>x<dataField id='f4'/></dataFields><expressions><expression id='e1'/>"
    "</expressions></template><a><b><template><dataFields><dataField id='f5'/></dataFields></template></b>"
    "<template/></a><Template><dataFields><dataField id='no'/></dataFields></Template></r>";
}

TEST(SelectionTest, TheControlWalksSelectWhatTheXPathPredicatesSelect)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(controlsDocument().c_str()));
    const auto elements = allElements(doc);
    ASSERT_GT(elements.size(), 300u);
    for (const pugi::xml_node& element : elements) {
        const std::string at = element.attribute("id").value();
        EXPECT_EQ((walked<"controls", "control">(element, any)), selected(element, "controls/control")) << at;
        EXPECT_EQ((walked<"controls", "control">(element, plain)),
                  selected(element, "controls/control[count(replaces)=0 and (@type=0)]")) << at;
        EXPECT_EQ((walked<"controls", "control">(element, replacing)),
                  selected(element, "controls/control[count(replaces)!=0 and (@type=0)]")) << at;
        EXPECT_EQ((walked<"controls", "control">(element, leaf)), selected(element, "controls/control[(@type!=0)]")) << at;
        EXPECT_EQ((walked<"controls", "control">(element, misplaced)),
                  selected(element, "controls/control[(@type!='0') or (@subType!='0')]")) << at;
        EXPECT_EQ((walked<"replaces", "containers", "expression", "container">(element, any)),
                  selected(element, "replaces/containers/expression/container")) << at;
    }
    // The cases are all there: each selection takes some of the controls and leaves others.
    const pugi::xml_node top = doc.document_element();
    for (auto keep : {plain, replacing, leaf, misplaced}) {
        const size_t taken = walked<"controls", "control">(top, keep).size();
        EXPECT_GT(taken, 3u);
        EXPECT_LT(taken, (walked<"controls", "control">(top, any).size()));
    }
}

TEST(SelectionTest, TheTemplateWalkSelectsWhatTheDescendantQuerySelects)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(templatesDocument));
    const auto templates = TemplateValues::templateElements(doc);
    EXPECT_EQ(templates, selected(doc, "//template"));
    auto below = [&](auto walk) {
        Nodes nodes;
        for (const pugi::xml_node& t : templates)
            for (const pugi::xml_node& n : walk(t))
                nodes.push_back(n);
        return nodes;
    };
    EXPECT_EQ(below([](const pugi::xml_node& t) { return walked<"dataFields", "dataField">(t, any); }),
              selected(doc, "//template/dataFields/dataField"));
    EXPECT_EQ(below([](const pugi::xml_node& t) { return walked<"expressions", "expression">(t, any); }),
              selected(doc, "//template/expressions/expression"));
    // Not document order: the fields of the outer template come before those of the one nested in it.
    std::string order;
    for (const pugi::xml_node& n : selected(doc, "//template/dataFields/dataField"))
        order += std::string(n.attribute("id").value()) + " ";
    EXPECT_EQ(order, "f1 f3 f4 f2 f5 ");
}

TEST(SelectionTest, TheCompactDocumentsTemplatesAreThoseOfPugixmlsWithTheirSiblings)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(templatesDocument));
    TemplateDocument compact;
    compact.assign(doc);
    // Each template by its subtree and the siblings after it: a node's handle must stop
    // its walk along the siblings where its parent ends.
    auto described = [](const auto& templates) {
        std::vector<std::string> texts;
        for (auto node : templates) {
            std::string text = treeText(node);
            for (auto sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling())
                text += std::string(" then ") + sibling.name();
            texts.push_back(text);
        }
        return texts;
    };
    const auto expected = described(TemplateValues::templateElements(doc));
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(described(TemplateValues::templateElements(compact)), expected);
}

TEST(SelectionTest, AScannedDocumentsPathWalkSelectsWhatPugixmlsSelects)
{
    // The step's name among siblings of other names (one it begins, one that begins it),
    // texts, CDATA and comments holding it, and nested in an element of its own name.
    const std::string text = "<t><p><property id='1'/>property<![CDATA[property]]><propertyX id='x'/>"
                             "<propertyX id='w'/><propert id='y'/><property id='2'><property id='inner'/>"
                             "</property><!--property--><other/><property id='3'/></p><p/>"
                             "<q><property id='q'/></q><p><propertyX id='z'/><property id='4'/></p></t>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TemplateDocument scanned;
    ASSERT_TRUE(TemplateFileScanner().read(device, scanned, 1 << 16));
    auto ids = [](const auto& voTop) {
        std::string found;
        TemplateValues::forEachOnPath<"p", "property">(voTop, [&](const auto& element) {
            found += std::string(element.attribute("id").value()) + " ";
            return true;
        });
        return found;
    };
    std::string expected;
    for (const pugi::xml_node& n : selected(doc.document_element(), "p/property"))
        expected += std::string(n.attribute("id").value()) + " ";
    EXPECT_EQ(expected, "1 2 3 4 ");
    EXPECT_EQ(ids(doc.document_element()), expected);
    EXPECT_EQ(ids(scanned.documentElement()), expected);
}

TEST(SelectionTest, TheAttributesNamedAreTheFirstOfEachNameInAnyOrder)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<p>"
                                "<property id='a' value='1' expressionId='e'/>"
                                "<property value='1' expressionId='e' id='a'/>"
                                "<property id='a' id='b' value='1' value='2' expressionId='e'/>"
                                "<property id='a' value='1' id='b' expressionId='e' value='2'/>"
                                "<property id='a' other='x' value='1' expressionId='e'/>"
                                "<property id='a' value='1'/>"
                                "<property expressionId='e'/>"
                                "<property/>"
                                "</p>"));
    const char* const names[] = {"id", "value", "expressionId"};
    int properties = 0;
    for (const pugi::xml_node& property : doc.child("p").children()) {
        ++properties;
        const auto found = TemplateValues::attributesNamed<"id", "value", "expressionId">(property);
        bool all = true;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(found[i], property.attribute(names[i])) << properties << ' ' << names[i];
            all = all && property.attribute(names[i]);
        }
        EXPECT_EQ((TemplateValues::findAttributes<"id", "value", "expressionId">(property).all), all) << properties;
    }
    EXPECT_EQ(properties, 8);
}

TEST(SelectionTest, AnElementsTextIsItsXPathStringValue)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r>"
                                "<v>Total</v>"
                                "<v><![CDATA[a < b]]></v>"
                                "<v>x<![CDATA[ & ]]>y</v>"
                                "<v>a<b>b<c>c</c></b>d</v>"
                                "<v><!-- c -->after</v>"
                                "<v>before<?pi x?></v>"
                                "<v><e/></v>"
                                "<v/>"
                                "<v>\xc3\xa9t\xc3\xa9</v>"
                                "</r>",
                                pugi::parse_default | pugi::parse_comments | pugi::parse_pi));
    int values = 0;
    for (const pugi::xml_node& v : doc.child("r").children()) {
        ++values;
        const pugi::xpath_query stringValue("string(.)");
        EXPECT_EQ(TemplateValues::nodeText(v), QString::fromUtf8(stringValue.evaluate_string(v).c_str())) << values;
    }
    EXPECT_EQ(values, 9);
}
