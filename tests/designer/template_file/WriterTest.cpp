#include "TemplateFixture.h"

#include "AggregationDataTextBox.h"
#include "IContainer.h"
#include "RegionalSettings.h"
#include "TemplateValues.h"
#include "clsExpressionsEvaluator.h"

#include "SmallFileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace ControlValues;

namespace {
QStringList propertyIds(const pugi::xml_node& control)
{
    QStringList ids;
    for (const auto& p : control.select_nodes("properties/property"))
        ids << attr(p.node(), "id");
    return ids;
}
pugi::xml_node property(const pugi::xml_node& control, const QString& id)
{
    for (const auto& p : control.select_nodes("properties/property"))
        if (attr(p.node(), "id") == id)
            return p.node();
    return {};
}
}

class WriterTest : public TemplateTest {
protected:
    // A root section holding one data text box bound to the numeric field "Total".
    std::shared_ptr<IGeneralControl> boxOnTotal()
    {
        page->getDataFields()->add(QStringLiteral("Total"), 5, Variant::null(), 10);
        root();
        return leaf(2, 3, INonContainer::TypeDataTextBox, QStringLiteral("Total"));
    }
};

TEST_F(WriterTest, TheMinimalFileHasEveryElementInItsPlace)
{
    auto box = boxOnTotal();
    ASSERT_TRUE(box);
    ASSERT_TRUE(save());
    EXPECT_TRUE(bytes().startsWith("<?xml version=\"1.0\"?><template units=\"4\" documentType=\"1\">"));
    EXPECT_FALSE(bytes().contains('\n'));

    auto doc = saved();
    auto tpl = doc.document_element();
    QStringList children;
    for (auto c : tpl.children())
        children << QString::fromUtf8(c.name());
    EXPECT_EQ(children, QStringList({"expressions", "dataFields", "controls"}));

    const QString expressionId = box->getProperty("value")->getExpressionId();
    auto expression = select(tpl, "expressions/expression");
    EXPECT_EQ(attr(expression, "id"), expressionId);
    EXPECT_TRUE(expression.attribute("name"));
    EXPECT_EQ(attr(expression, "name"), QString());
    EXPECT_EQ(TemplateValues::nodeText(select(expression, "value")), "Total");
    EXPECT_EQ(attr(select(expression, "controls/control"), "id"), box->getId());
    EXPECT_EQ(attr(select(expression, "controls/control"), "propertyId"), "value");
    EXPECT_EQ(attr(select(expression, "dataFields/dataField"), "id"), "Total");

    auto field = select(tpl, "dataFields/dataField");
    EXPECT_EQ(attr(field, "suppliedName"), "Total");
    EXPECT_EQ(attr(field, "type"), "5");
    EXPECT_EQ(attr(field, "size"), "10");

    ASSERT_EQ(countOf(tpl, "controls/control"), 1u);
    auto rootElement = select(tpl, "controls/control");
    EXPECT_EQ(attr(rootElement, "subType"), "0");
    EXPECT_EQ(attr(rootElement, "type"), "0");
    EXPECT_EQ(propertyIds(rootElement),
              QStringList({"width", "visible", "posTop", "posLeft", "name", "mayGrowVertically", "mayGrowHorizontally",
                           "height", "fontSize", "fontName", "fontColor", "doublePrint", "containerId", "mayShift",
                           "replacingContainerId", "replacesContainerId"}));
    EXPECT_EQ(attr(property(rootElement, "width"), "value"), "40");
    EXPECT_EQ(attr(property(rootElement, "height"), "value"), "30");
    EXPECT_EQ(attr(property(rootElement, "containerId"), "value"), "");

    auto boxElement = select(rootElement, "controls/control");
    EXPECT_EQ(attr(boxElement, "type"), "2");
    EXPECT_FALSE(boxElement.attribute("subType"));
    EXPECT_FALSE(select(boxElement, "controls"));
    EXPECT_EQ(propertyIds(boxElement),
              QStringList({"width", "visible", "posTop", "posLeft", "name", "mayGrowVertically", "mayGrowHorizontally",
                           "height", "fontSize", "fontName", "fontColor", "value", "textJustification", "lineBreak",
                           "containerId"}));
    EXPECT_EQ(attr(property(boxElement, "value"), "expressionId"), expressionId);
    EXPECT_EQ(attr(property(boxElement, "containerId"), "value"), attr(rootElement, "id"));
    EXPECT_EQ(attr(property(boxElement, "visible"), "value"), "True");
}

TEST_F(WriterTest, EachControlIsWrittenWithItsOwnValues)
{
    // Controls of a class hold mostly the same values and some their own, in several
    // sections: each element is its own control's, whatever the ones before it held.
    root();
    for (const float top : {2.0f, 12.0f}) {
        auto band = section(top);
        ASSERT_TRUE(band);
        put(band->getHeight(), 8.0f);
    }
    std::vector<std::shared_ptr<IGeneralControl>> leaves;
    for (int i = 0; i < 12; ++i) {
        auto control = leaf(1.0f + 4.0f * float(i % 6), (i < 6 ? 3.0f : 14.0f) + 0.5f * float(i % 2));
        ASSERT_TRUE(control) << i;
        if (i % 4 == 1)
            control->getProperty(QStringLiteral("visible"))->setValue(Variant(false), true);
        leaves.push_back(control);
    }
    ASSERT_TRUE(save());
    auto doc = saved();
    size_t written = 0;
    for (const auto& found : doc.select_nodes("//control[@type!='0']")) {
        const pugi::xml_node element = found.node();
        const auto control = std::find_if(leaves.begin(), leaves.end(),
                                          [&](const auto& c) { return c->getId() == attr(element, "id"); });
        ASSERT_NE(control, leaves.end());
        for (const char* id : {"posLeft", "posTop", "visible", "width", "fontSize"})
            EXPECT_EQ(attr(property(element, id), "value"),
                      TemplateValues::valueText((*control)->getProperty(QString::fromLatin1(id))->getValue()))
                << id;
        EXPECT_EQ(attr(property(element, "containerId"), "value"), (*control)->getContainerId());
        ++written;
    }
    EXPECT_EQ(written, leaves.size());
}

TEST_F(WriterTest, ABlankPathOrNoPageWritesNothing)
{
    root();
    clsTemplateParser writer;
    EXPECT_FALSE(writer.saveTemplate(QStringLiteral("   "), page, 0));
    EXPECT_FALSE(writer.saveTemplate(path(), nullptr, 0));
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WriterTest, AnEmptyPageCannotBeWritten)
{
    clsTemplateParser writer;
    try {
        writer.saveTemplate(path(), page, 0);
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5502));
        EXPECT_EQ(e.source, "Designer.clsTemplateParser.saveControls()");
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WriterTest, APageWithoutExpressionsHoldsOnlyControls)
{
    root();
    leaf(1, 1);
    ASSERT_TRUE(save());
    auto doc = saved();
    auto tpl = doc.document_element();
    EXPECT_FALSE(select(tpl, "expressions"));
    EXPECT_FALSE(select(tpl, "dataFields"));
    EXPECT_TRUE(select(tpl, "controls"));
}

TEST_F(WriterTest, OnlyTheWholeOptionsWordEightAddsTheIntegrityValue)
{
    root();
    for (const qint32 options : {8, 9, 12, 0, -8}) {
        ASSERT_TRUE(save(options));
        auto doc = saved();
        auto tpl = doc.document_element();
        EXPECT_EQ(static_cast<bool>(tpl.attribute("temporaryOptions")), options == 8) << options;
        if (options == 8) {
            EXPECT_STREQ(tpl.first_attribute().next_attribute().next_attribute().name(), "temporaryOptions");
            bool numeric = false;
            attr(tpl, "temporaryOptions").toInt(&numeric);
            EXPECT_TRUE(numeric);
        }
    }
}

TEST_F(WriterTest, AnExpressionOfAMissingControlIsLeftOutWithItsOwnDataFields)
{
    auto box = boxOnTotal();
    page->getDataFields()->add(QStringLiteral("Gone"), 8, Variant::null(), 5);
    page->getDataFields()->add(QStringLiteral("Unused"), 8, Variant::null(), 5);
    auto orphan = page->createExpression(box, box->getVisible(), QStringLiteral("Gone = \"x\""), 1);
    ASSERT_TRUE(orphan);
    orphan->getDataFieldsUsed()->add(QStringLiteral("Gone"));
    orphan->getControlsProperties()->clear();
    orphan->getControlsProperties()->add(QStringLiteral("D999.visible"));
    auto after = page->createExpression(box, box->getFontColor(), QStringLiteral("Total"), 1);
    after->getDataFieldsUsed()->add(QStringLiteral("Total"));

    ASSERT_TRUE(save());
    auto doc = saved();
    auto tpl = doc.document_element();
    ASSERT_EQ(countOf(tpl, "expressions/expression"), 2u);
    EXPECT_EQ(attr(tpl.select_nodes("expressions/expression")[1].node(), "id"), after->getId());
    ASSERT_EQ(countOf(tpl, "dataFields/dataField"), 1u) << "one entry for Total, none for Gone or Unused";
    EXPECT_EQ(attr(select(tpl, "dataFields/dataField"), "id"), "Total");
    // The box's own property no longer names the expression left out, so the file reads back.
    for (const auto& p : tpl.select_nodes("//property"))
        EXPECT_NE(attr(p.node(), "expressionId"), orphan->getId());
    clsTemplateParser reader;
    reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    auto loaded = reader.parse(path(), false, &listener, 0);
    EXPECT_EQ(loaded->getExpressions()->getCount(), 2);
}

TEST_F(WriterTest, ABoxWhoseExpressionIsLeftOutCannotBeWritten)
{
    root();
    auto aggregation = leaf(1, 1, INonContainer::TypeAggregationDataTextBox);
    auto sum = page->createExpression(aggregation, aggregation->getProperty("value"), QStringLiteral("Sum(1)"), 1);
    sum->setNumOfAggregationFunctions(1);
    sum->getControlsProperties()->clear();
    sum->getControlsProperties()->add(QStringLiteral("D999.value"));
    EXPECT_EQ(errorOf([&] { save(); }), interfaceError(5512));
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WriterTest, WhenEveryExpressionIsLeftOutThereIsNoExpressionsElement)
{
    auto box = boxOnTotal();
    page->getExpressions()->item(1)->getControlsProperties()->clear();
    page->getExpressions()->item(1)->getControlsProperties()->add(QStringLiteral("D999.visible"));
    ASSERT_TRUE(save());
    auto doc = saved();
    EXPECT_FALSE(select(doc.document_element(), "expressions"));
    EXPECT_FALSE(select(doc.document_element(), "dataFields"));
}

TEST_F(WriterTest, OnlyTheDeadBindingsOfAnExpressionAreLeftOut)
{
    auto box = boxOnTotal();
    auto shared = page->getExpressions()->item(box->getProperty("value")->getExpressionId());
    shared->getControlsProperties()->add(QStringLiteral("D999.visible"));
    ASSERT_TRUE(save());
    auto doc = saved();
    auto tpl = doc.document_element();
    auto controls = tpl.select_nodes("expressions/expression/controls/control");
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(attr(controls[0].node(), "id"), box->getId());
    EXPECT_EQ(attr(property(select(tpl, "//control[@type='2']"), "value"), "expressionId"), shared->getId());
}

TEST_F(WriterTest, AnExpressionWithoutBindingsIsLeftOutSoTheFileReadsBack)
{
    boxOnTotal();
    ASSERT_TRUE(page->getExpressions()->add(QStringLiteral("D900"), QStringLiteral("1 + 1")));
    ASSERT_TRUE(save());
    auto doc = saved();
    EXPECT_EQ(countOf(doc.document_element(), "expressions/expression"), 1u);
    clsTemplateParser reader;
    reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    auto loaded = reader.parse(path(), false, &listener, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getExpressions()->getCount(), 1);
}

TEST_F(WriterTest, BindingsAndDataFieldsAreWrittenLastFirst)
{
    auto box = boxOnTotal();
    page->getDataFields()->add(QStringLiteral("Price"), 5, Variant::null(), 5);
    auto expression = page->getExpressions()->item(box->getProperty("value")->getExpressionId());
    expression->getControlsProperties()->add(box->getId() + ".visible");
    expression->getDataFieldsUsed()->add(QStringLiteral("Price"));
    ASSERT_TRUE(save());
    auto doc = saved();
    auto tpl = doc.document_element();
    auto controls = tpl.select_nodes("expressions/expression/controls/control");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(attr(controls[0].node(), "propertyId"), "visible");
    auto fields = tpl.select_nodes("expressions/expression/dataFields/dataField");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(attr(fields[0].node(), "id"), "Price");
    auto declared = tpl.select_nodes("dataFields/dataField");
    ASSERT_EQ(declared.size(), 2u);
    EXPECT_EQ(attr(declared[0].node(), "id"), "Price") << "in order of first appearance";
}

TEST_F(WriterTest, AnUndeclaredDataFieldFailsTheSaveAndKeepsTheOldFile)
{
    auto box = boxOnTotal();
    ASSERT_TRUE(save());
    const QByteArray before = bytes();
    page->getDataFields()->remove(QStringLiteral("Total"));
    try {
        save();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5508));
        EXPECT_EQ(e.source, "Total");
        EXPECT_EQ(e.description, "Designer.clsTemplateParser.saveDataFields()");
    }
    EXPECT_EQ(bytes(), before);
}

TEST_F(WriterTest, SinglesUseAPointWhateverTheRegionalSettings)
{
    RegionalSettings comma = RegionalSettings::english();
    comma.decimalSeparator = QStringLiteral(",");
    comma.thousandsSeparator = QStringLiteral(".");
    ScopedRegionalSettings scope(comma);
    auto r = root();
    auto label = leaf(1, 1);
    ASSERT_TRUE(put(label->getWidth(), 2.5f));
    ASSERT_TRUE(put(label->getPosLeft(), 3.0f));
    ASSERT_TRUE(save());
    auto doc = saved();
    auto element = select(doc.document_element(), "controls/control/controls/control");
    EXPECT_EQ(attr(property(element, "width"), "value"), "2.5");
    EXPECT_EQ(attr(property(element, "posLeft"), "value"), "3");
}

TEST(TemplateValues, SinglesReadBackAsTheSameValue)
{
    for (const float value : {0.1f, 2.5f, 1.0f / 3.0f, 123456.78f, -7.25f, 1e-7f, 3.0e9f})
        EXPECT_EQ(Variant(TemplateValues::singleText(value)).toSingle(), value) << TemplateValues::singleText(value).toStdString();
    EXPECT_EQ(TemplateValues::singleText(3.0f), "3");
    EXPECT_FALSE(TemplateValues::singleText(3.0e9f).contains('e'));
}

TEST(TemplateValues, WholeNumbersKeepTheirTextOnBothSidesOfTheExactRange)
{
    const std::pair<Variant, const char*> cases[] = {
        {Variant(-6.0f), "-6"},
        {Variant(-0.0f), "0"},
        {Variant(16777215.0f), "16777215"},
        {Variant(16777216.0f), "16777216"},
        {Variant(123456789.0f), "123456792"},
        {Variant(3.0e9f), "3000000000"},
        {Variant(0.5), "0.5"},
        {Variant(-12.0), "-12"},
        {Variant(9007199254740991.0), "9007199254740991"},
        {Variant(9007199254740992.0), "9007199254740992"},
        {Variant(1e20), "100000000000000000000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TemplateValues::valueText(value), QString::fromLatin1(text)) << text;
}

TEST_F(WriterTest, AggregationRulesOfTheDataBoxes)
{
    root();
    auto aggregation = leaf(1, 1, INonContainer::TypeAggregationDataTextBox);
    ASSERT_TRUE(aggregation);
    auto plain = page->createExpression(aggregation, aggregation->getProperty("value"), QStringLiteral("Total"), 1);
    ASSERT_TRUE(plain);
    try {
        save();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5512));
        EXPECT_EQ(e.source, name(aggregation));
        EXPECT_EQ(e.description, aggregation->getProperty("value")->getIdToDisplay());
    }
    plain->setNumOfAggregationFunctions(1);
    EXPECT_TRUE(save());

    auto box = leaf(1, 5, INonContainer::TypeDataTextBox);
    ASSERT_TRUE(box);
    auto sum = page->createExpression(box, box->getProperty("value"), QStringLiteral("Sum(Total)"), 1);
    sum->setNumOfAggregationFunctions(1);
    EXPECT_EQ(errorOf([&] { save(); }), interfaceError(5510));
    sum->setNumOfAggregationFunctions(0);
    EXPECT_TRUE(save());
}

TEST_F(WriterTest, AnExpressionNamedInOtherLetterCaseKeepsTheNameAndTheAggregationRule)
{
    root();
    auto box = leaf(1, 1, INonContainer::TypeDataTextBox);
    auto sum = page->createExpression(box, box->getProperty("value"), QStringLiteral("Sum(1)"), 1);
    ASSERT_TRUE(sum);
    const QString otherCase = sum->getId().toLower();
    ASSERT_NE(otherCase, sum->getId());
    ASSERT_TRUE(box->getProperty("value")->setExpressionId(otherCase));
    sum->setNumOfAggregationFunctions(1);
    EXPECT_EQ(errorOf([&] { save(); }), interfaceError(5510));
    sum->setNumOfAggregationFunctions(0);
    ASSERT_TRUE(save());
    auto doc = saved();
    EXPECT_EQ(attr(property(select(doc.document_element(), "//control[@type='2']"), "value"), "expressionId"), otherCase);
}

TEST_F(WriterTest, APropertyFindsItsExpressionHowEverItHoldsTheId)
{
    // The save finds most ids by where their characters lie, shared with the expression's;
    // an id spelled alike but held apart, or in other letter case, is found by its text.
    const std::vector<std::pair<const char*, std::function<QString(const QString&)>>> holdings = {
        {"the expression's own text", [](const QString& id) { return id; }},
        {"a copy held apart", [](const QString& id) { return QString(id.constData(), id.size()); }},
        {"other letter case", [](const QString& id) { return id.toLower(); }},
    };
    for (const auto& [how, held] : holdings) {
        page = std::make_shared<clsTemplatePage>();
        page->addListenerTemplate(&listener);
        root();
        auto box = leaf(1, 1, INonContainer::TypeDataTextBox);
        auto sum = page->createExpression(box, box->getProperty("value"), QStringLiteral("Sum(1)"), 1);
        ASSERT_TRUE(sum) << how;
        const QString id = held(sum->getId());
        ASSERT_TRUE(box->getProperty("value")->setExpressionId(id)) << how;
        sum->setNumOfAggregationFunctions(1);
        EXPECT_EQ(errorOf([&] { save(); }), interfaceError(5510)) << how;
        sum->setNumOfAggregationFunctions(0);
        ASSERT_TRUE(save()) << how;
        auto doc = saved();
        EXPECT_EQ(attr(property(select(doc.document_element(), "//control[@type='2']"), "value"), "expressionId"), id) << how;
    }
}

TEST_F(WriterTest, ABindingWithoutPropertyIdIsWrittenWithAnEmptyOne)
{
    auto box = boxOnTotal();
    auto expression = page->getExpressions()->item(box->getProperty("value")->getExpressionId());
    expression->getControlsProperties()->add(box->getId());
    ASSERT_TRUE(save());
    auto doc = saved();
    auto controls = doc.document_element().select_nodes("expressions/expression/controls/control");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(attr(controls[0].node(), "id"), box->getId());
    EXPECT_EQ(attr(controls[0].node(), "propertyId"), "");
    EXPECT_EQ(attr(controls[1].node(), "propertyId"), "value");
}

TEST_F(WriterTest, AReplacingSectionCarriesItsRecord)
{
    root();
    auto replaced = section(2);
    auto replacing = section(10);
    ASSERT_TRUE(replaced && replacing);
    ControlValues::section(replacing)->setReplacesContainerId(replaced->getId());
    ControlValues::section(replaced)->setReplacingContainerId(replacing->getId());
    try {
        save();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5506));
        EXPECT_EQ(e.source, name(replacing));
    }
    auto condition = page->createExpression(replacing, replacing->getRuntimeUse(), QStringLiteral("1 = 1"), 1);
    ASSERT_TRUE(condition);
    ASSERT_TRUE(save());
    auto doc = saved();
    auto tpl = doc.document_element();
    pugi::xml_node element;
    for (const auto& c : tpl.select_nodes("//control"))
        if (attr(c.node(), "id") == replacing->getId())
            element = c.node();
    ASSERT_TRUE(element);
    EXPECT_EQ(propertyIds(element).size(), 17);
    EXPECT_EQ(propertyIds(element).first(), "runtimeUse");
    EXPECT_EQ(attr(property(element, "runtimeUse"), "expressionId"), condition->getId());
    QStringList children;
    for (auto c : element.children())
        children << QString::fromUtf8(c.name());
    EXPECT_EQ(children, QStringList({"properties", "controls", "replaces"}));
    auto record = select(element, "replaces/containers/expression");
    EXPECT_EQ(attr(record, "id"), condition->getId());
    EXPECT_EQ(attr(select(record, "container"), "id"), replaced->getId());
}

TEST_F(WriterTest, MissingMandatoryFieldsFailUnlessPreviewing)
{
    root();
    page->getMandatoryDataFields()->add(QStringLiteral("Total"), QStringLiteral("Total"));
    try {
        save();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5513));
        EXPECT_EQ(e.source, "Designer.clsTemplateParser.saveTemplate()");
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
    page->setPreviewMode(true);
    EXPECT_TRUE(save());
}

TEST_F(WriterTest, APropertyWithoutValueFailsTheSave)
{
    root();
    auto label = leaf(1, 1);
    label->getFontColor()->setValueState(2);
    try {
        save();
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5505));
        EXPECT_EQ(e.source, "Designer.clsTemplateParser.saveProperties()");
    }
}

TEST_F(WriterTest, AFileThatCannotBeReplacedFailsWith5504SayingWhy)
{
    root();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.tpl")));
    for (const QString& name : {QStringLiteral("missing/t.tpl"), QStringLiteral("folder.tpl")}) {
        clsTemplateParser writer;
        const QString target = dir.filePath(name);
        try {
            writer.saveTemplate(target, page, 0);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, interfaceError(5504));
            EXPECT_EQ(e.source, "Designer.clsTemplateParser.saveTemplate()");
            EXPECT_TRUE(e.description.startsWith(target + ": ")) << e.description.toStdString();
            EXPECT_GT(e.description.size(), target.size() + 2) << "the cause follows the path";
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.tpl"))).isDir());
}

// On a small file system of its own: a large template fills it in the middle of a write, a
// small one meets it full when the file is flushed.
TEST_F(WriterTest, AFullDiskFailsWith5504SayingSoAndNamingTheFile)
{
    const SmallFileSystem small(dir.filePath(QStringLiteral("small")));
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    const QString target = small.filePath(QStringLiteral("t.tpl"));
    for (const bool full : {false, true}) {
        put(label->getProperty("value"), QString(full ? 10 : 200000, QLatin1Char('x')));
        if (full) {
            ASSERT_TRUE(small.fill(QStringLiteral("filler")));
        }
        try {
            clsTemplateParser writer;
            writer.saveTemplate(target, page, 0);
            ADD_FAILURE() << "no error, full " << full;
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, interfaceError(5504));
            EXPECT_EQ(e.source, "Designer.clsTemplateParser.saveTemplate()");
            EXPECT_EQ(e.description, target + QStringLiteral(": ") + SmallFileSystem::fullReason()) << "full " << full;
        }
        QFile::remove(small.filePath(QStringLiteral("filler")));
        EXPECT_EQ(small.files(), QStringList()) << "nothing is left, full " << full;
    }
}

TEST_F(WriterTest, MarkupCharactersAreEscaped)
{
    auto r = root();
    ASSERT_TRUE(put(r->getName(), QStringLiteral("a&b<c>\"d")));
    ASSERT_TRUE(save());
    EXPECT_TRUE(bytes().contains("name=\"a&amp;b&lt;c"));
    EXPECT_TRUE(bytes().contains("&quot;d\""));
    auto doc = saved();
    EXPECT_EQ(attr(select(doc.document_element(), "controls/control"), "name"), "a&b<c>\"d");
}

TEST(TemplateValues, AttributesAreWhatPugixmlMakesOfTheirUtf8)
{
    // Whatever the text (control characters, markup, non-ASCII, a NUL), the attribute is what
    // pugixml makes of its UTF-8.
    const QString cases[] = {QString(), QStringLiteral("D12"), QStringLiteral("a\tb\nc\x01\"'<>&"),
                             QStringLiteral("Preço € ✓"), QString(127, QLatin1Char('x')), QString(128, QLatin1Char('y')),
                             QStringLiteral("cut") + QChar(0) + QStringLiteral("off")};
    for (const QString& value : cases) {
        pugi::xml_document ours, theirs;
        TemplateValues::setAttribute(ours.append_child("e"), "v", value);
        const QByteArray utf8 = value.toUtf8();
        theirs.append_child("e").append_attribute("v").set_value(utf8.constData());
        std::ostringstream a, b;
        ours.save(a, "", pugi::format_raw);
        theirs.save(b, "", pugi::format_raw);
        EXPECT_EQ(a.str(), b.str()) << value.toStdString();
    }
}
