#include "TemplateFixture.h"

#include "AggregationDataTextBox.h"
#include "ExpressionPageView.h"
#include "IContainer.h"
#include "Notifier.h"
#include "TemplateValues.h"
#include "TreeChildren.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsExpressionsEvaluator.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsTreeNode.h"
#include "frmLog.h"
#include "frmListener.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ControlValues;

namespace {
QByteArray text(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}

// Every control in tree order with the values that identify it after a round trip.
QStringList describe(const std::shared_ptr<clsTemplatePage>& page)
{
    QStringList lines;
    const auto tree = page->getControls();
    std::function<void(const QString&)> walk = [&](const QString& key) {
        auto control = ControlValues::control(tree->item(key)->getData());
        QString line = control->getId() + " " + control->getControlFullTypeAsString() + " in " + control->getContainerId();
        if (auto asSection = ControlValues::section(control))
            line += QStringLiteral(" type=%1 replaces=%2 replacedBy=%3")
                        .arg(asSection->getType())
                        .arg(asSection->getReplacesContainerId(), asSection->getReplacingContainerId());
        const auto properties = control->getProperties(IGeneralControl::ListSave);
        for (qint32 i = 0; i < properties->getCount(); ++i) {
            auto p = as<IProperty>(properties->item(i));
            if (p->getId().startsWith("mayGrow"))
                continue; // read back as False
            line += " " + p->getId() + "=" + TemplateValues::valueText(p->getValue()) + "@" + p->getExpressionId();
        }
        lines << line;
        for (const auto& child : childrenOf(*tree, key))
            walk(child->getId());
    };
    walk(tree->getRootNodeKey());
    return lines;
}

QStringList describeExpressions(const std::shared_ptr<clsTemplatePage>& page)
{
    QStringList lines;
    const auto expressions = page->getExpressions();
    for (qint32 i = 1; i <= expressions->getCount(); ++i) {
        auto e = expressions->item(i);
        QStringList bindings, fields;
        for (qint32 b = 0; b < e->getControlsProperties()->getCount(); ++b)
            bindings << e->getControlsProperties()->item(b);
        for (qint32 f = 0; f < e->getDataFieldsUsed()->getCount(); ++f)
            fields << e->getDataFieldsUsed()->item(f);
        // Read back one entry per use, from the text.
        fields.removeDuplicates();
        fields.sort();
        bindings.sort();
        lines << e->getId() + " [" + e->getValue() + "] " + bindings.join(',') + " fields=" + fields.join(',') +
                     " calls=" + QString::number(e->getNumOfAggregationFunctions());
    }
    return lines;
}
}

namespace {
// Why a strict XML 1.0 reader refuses the text; empty when it reads it whole.
QString strictReaderError(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}
}

class ReaderTest : public TemplateTest {
protected:
    void SetUp() override
    {
        TemplateTest::SetUp();
        frmLog::instance().clearLog();
    }

    // The root section holds two sections: the first a label whose visibility and a data
    // box whose value are driven by expressions, the second an aggregation box.
    void buildPage()
    {
        page->getDataFields()->add(QStringLiteral("Total"), 5, Variant::null(), 10);
        page->getDataFields()->add(QStringLiteral("Name"), 8, Variant::null(), 30);
        auto r = root();
        put(r->getName(), QStringLiteral("Page & <\"friends\">"));
        first = section(2);
        ASSERT_TRUE(first);
        put(first->getHeight(), 8.0f);
        second = section(12);
        ASSERT_TRUE(second);
        put(second->getHeight(), 8.0f);
        label = leaf(2, 3);
        box = leaf(10, 3, INonContainer::TypeDataTextBox, QStringLiteral("Total"));
        aggregation = leaf(2, 14, INonContainer::TypeAggregationDataTextBox);
        ASSERT_TRUE(first && second && label && box && aggregation) << !!first << !!second << !!label << !!box << !!aggregation;
        auto visible = page->createExpression(label, label->getVisible(), QStringLiteral("Name <> \"\"\n AND Total > 1"), 1);
        visible->getDataFieldsUsed()->add(QStringLiteral("Name"));
        visible->getDataFieldsUsed()->add(QStringLiteral("Total"));
        auto sum = page->createExpression(aggregation, aggregation->getProperty("value"),
                                          QStringLiteral("Sum(Total) + Max(Total) - Min(Total)"), 1);
        sum->getDataFieldsUsed()->add(QStringLiteral("Total"));
        sum->setNumOfAggregationFunctions(3);
        put(label->getProperty("value"), QStringLiteral("Line 1 & <2>"));
        put(label->getWidth(), 2.5f);
    }

    std::shared_ptr<clsTemplatePage> load(qint32 options = 0, bool printJob = false,
                                          IListenerTemplatePage* measurer = nullptr)
    {
        clsTemplateParser reader;
        reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
        return reader.parse(path(), printJob, measurer ? measurer : &listener, options);
    }
    // The error of loading the file; fails the test when it loads.
    RaisedError loadError(qint32 options = 0)
    {
        try {
            load(options);
        } catch (const RaisedError& e) {
            return e;
        }
        ADD_FAILURE() << "the file loaded";
        return RaisedError(0, QString());
    }

    std::shared_ptr<IGeneralControl> first, second, label, box, aggregation;
};

TEST_F(ReaderTest, AWrittenPageReadsBackAsItWas)
{
    buildPage();
    page->setUnit(7);
    page->setDocumentType(2);
    ASSERT_TRUE(save());
    const QStringList controls = describe(page);
    const QStringList expressions = describeExpressions(page);

    frmListener measurer;
    auto loaded = load(0, false, &measurer);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getUnit(), 7);
    EXPECT_EQ(loaded->getDocumentType(), 2);
    EXPECT_EQ(loaded->getWidth(), page->getWidth());
    EXPECT_EQ(loaded->getHeight(), page->getHeight());
    EXPECT_EQ(describeExpressions(loaded), expressions);
    QStringList positionsFree = controls;
    // Positions and sizes come back without expressions, the rest as written.
    EXPECT_EQ(describe(loaded), positionsFree);
    EXPECT_EQ(loaded->getDataFields()->getCount(), 2);
    EXPECT_EQ(loaded->getDataFields()->item(QStringLiteral("Name"))->getSize(), 30);
    EXPECT_EQ(loaded->getDataFields()->item(QStringLiteral("Total"))->getValueState(), 2);
    EXPECT_EQ(loaded->getControlsPropertiesExpressions()->item(label->getId() + ".visible"),
              label->getVisible()->getExpressionId());
    EXPECT_GT(loaded->getLines()->getCount(), 0) << "leaf controls stand in their text rows";

    auto loadedAggregation = as<AggregationDataTextBox>(loaded->getControls()->item(aggregation->getId())->getData());
    ASSERT_TRUE(loadedAggregation);
    EXPECT_EQ(loadedAggregation->getNumberOfValues()->getSize(), 2) << "three slots";
    EXPECT_EQ(loadedAggregation->getResultsPrevious()->getSize(), 2);
}

// Names, texts and expressions holding characters XML 1.0 has no form for are written without
// them, in both kinds of file the designer writes; what it holds reads back as it was.
TEST_F(ReaderTest, EveryFileTheDesignerWritesReadsInAStrictReader)
{
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    const struct {
        const char* what;
        QString text;
        QString readBack;
    } cases[] = {
        {"controls", QStringLiteral("a\x01" "b\x08" "c\x0B\x0C\x1F"), QStringLiteral("abc")},
        {"tab, line feed, carriage return", QStringLiteral("a\tb\nc\rd\r\ne"), QStringLiteral("a\tb\nc\rd\r\ne")},
        {"lone surrogates", QStringLiteral("x") + high + QStringLiteral("y") + low + QStringLiteral("z") + high,
         QStringLiteral("xyz")},
        {"a pair", QStringLiteral("p") + high + low, QStringLiteral("p") + high + low},
        {"U+FFFE and U+FFFF", QStringLiteral("\uFFFEn\uFFFF\uFFFD"), QStringLiteral("n\uFFFD")},
        {"the edges of the ranges", QStringLiteral("\u00e9\uD7FF\uE000 \U0010FFFF"),
         QStringLiteral("\u00e9\uD7FF\uE000 \U0010FFFF")},
        {"a control after non-ASCII", QStringLiteral("Pre\u00e7o\x02 & <x>"), QStringLiteral("Pre\u00e7o & <x>")},
        {"a text that begins with U+FEFF", QStringLiteral("\uFEFF\uFEFFZ"), QStringLiteral("\uFEFF\uFEFFZ")},
    };
    for (const auto& c : cases) {
        SetUp();
        auto r = root();
        auto label = leaf(2, 3);
        ASSERT_TRUE(r && label) << c.what;
        put(r->getName(), c.text);
        put(label->getProperty("value"), c.text);
        const auto quoted = [](const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\" <> \"\""); };
        page->createExpression(label, label->getVisible(), quoted(c.text), 1);
        for (const qint32 options : {0, clsTemplateParser::TemporaryOptionsWord}) {
            ASSERT_TRUE(save(options)) << c.what;
            EXPECT_EQ(strictReaderError(bytes()), QString()) << c.what << " options " << options;
            auto loaded = load(options);
            ASSERT_TRUE(loaded) << c.what;
            auto read = control(loaded->getControls()->item(label->getId())->getData());
            EXPECT_EQ(read->getProperty("value")->getValue().toString(), c.readBack) << c.what;
            EXPECT_EQ(control(loaded->getControls()->item(r->getId())->getData())->getName()->getValue().toString(),
                      c.readBack)
                << c.what;
            const auto expression = loaded->getExpressions()->item(read->getVisible()->getExpressionId());
            ASSERT_TRUE(expression) << c.what;
            EXPECT_EQ(expression->getValue(), quoted(c.readBack)) << c.what;
        }
    }
}

// A file from before holds a control character as a reference: it still opens, and is saved
// without it.
TEST_F(ReaderTest, AFileHoldingAControlCharacterOpensAndIsSavedWithout)
{
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    put(label->getProperty("value"), QStringLiteral("a_b"));
    ASSERT_TRUE(save());
    QByteArray old = bytes();
    ASSERT_TRUE(old.contains("value=\"a_b\""));
    write(old.replace("value=\"a_b\"", "value=\"a&#1;b\""));
    ASSERT_FALSE(strictReaderError(bytes()).isEmpty());

    page = load();
    ASSERT_TRUE(page);
    auto read = control(page->getControls()->item(label->getId())->getData());
    EXPECT_EQ(read->getProperty("value")->getValue().toString(), QStringLiteral("a\x01" "b"));
    ASSERT_TRUE(save());
    EXPECT_EQ(strictReaderError(bytes()), QString());
    EXPECT_TRUE(bytes().contains("value=\"ab\""));
}

// A control character at an end of a text the reader trims (a name, an expression) is saved
// without the spaces beside it, so that the file the designer reads back saves the same.
TEST_F(ReaderTest, ATextEndingInAControlCharacterSavesTheSameOnceReadBack)
{
    auto r = root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(r && label);
    put(r->getName(), QStringLiteral("Top \x02"));
    put(label->getProperty("value"), QStringLiteral("\x01 Line"));
    ASSERT_TRUE(page->createExpression(label, label->getVisible(), QStringLiteral("1 > 0 \x11"), 1));
    ASSERT_TRUE(save());
    const QByteArray first = bytes();
    EXPECT_TRUE(first.contains("<value>1 &gt; 0</value>")) << first.toStdString();

    page = load();
    ASSERT_TRUE(page);
    EXPECT_EQ(control(page->getControls()->item(r->getId())->getData())->getName()->getValue().toString(), QStringLiteral("Top"));
    EXPECT_EQ(control(page->getControls()->item(label->getId())->getData())->getProperty("value")->getValue().toString(),
              QStringLiteral("Line"));
    ASSERT_TRUE(save());
    EXPECT_EQ(bytes(), first);
}

// A character XML cannot hold parts the words of an expression's text. The file holds the
// text without it, and lists the fields of that text: what it reads back saves the same.
TEST_F(ReaderTest, AnExpressionWithAControlCharacterListsTheFieldsOfTheTextTheFileHolds)
{
    page->getDataFields()->add(QStringLiteral("Total"), 5, Variant::null(), 10);
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    auto visible = page->createExpression(label, label->getVisible(), QStringLiteral("Total > Min\x08Total"), 1);
    ASSERT_TRUE(visible);
    visible->getDataFieldsUsed()->add(QStringLiteral("Total"));
    visible->getDataFieldsUsed()->add(QStringLiteral("Total"));
    ASSERT_TRUE(save());
    const QByteArray first = bytes();
    EXPECT_TRUE(first.contains("<value>Total &gt; MinTotal</value>")) << first.toStdString();
    const pugi::xml_document document = saved();
    const auto listed = document.select_nodes("/template/expressions/expression/dataFields/dataField");
    EXPECT_EQ(listed.size(), 1u) << first.toStdString();

    page = load();
    ASSERT_TRUE(page);
    ASSERT_TRUE(save());
    EXPECT_EQ(bytes(), first);
}

// The reader shares the text of a value that repeats among siblings: values that come and go
// in any order, more of them than it keeps at once, each read back as its own.
TEST_F(ReaderTest, ManyValuesOfOnePropertyAmongSiblingsReadBackEachAsWritten)
{
    auto fixed = section(2);
    ASSERT_TRUE(fixed);
    put(fixed->getHeight(), 30.0f);
    const char* texts[] = {"a", "b", "a", "c", "d", "e", "f", "a", "", "g", "b", "\u00e9", "a", "h", "c", "e"};
    for (int i = 0; i < 16; ++i) {
        auto label = leaf(float((i * 7) % 5) * 4, float(i), 1);
        ASSERT_TRUE(label) << i;
        put(label->getProperty("value"), QString::fromUtf8(texts[i]));
        put(label->getWidth(), float(1 + (i * 5) % 6));
    }
    ASSERT_TRUE(save());
    const QStringList controls = describe(page);
    EXPECT_EQ(describe(load()), controls);
}

TEST_F(ReaderTest, AFileWithEveryPropertySetReadsBackAndSavesTheSameBytes)
{
    buildPage();
    page->setUnit(7);
    page->setDocumentType(0);
    // Every value a property takes from the designer away from its default.
    const auto top = control(page->getControls()->item(1)->getData());
    for (const auto& s : {top, first, second}) {
        put(s->getFontColor(), 255);
        put(s->getFontSize(), 2);
        put(s->getMayGrowVertically(), true);
        put(ControlValues::section(s)->getDoublePrint(), true);
        put(ControlValues::section(s)->getMayShift(), false);
        put(s->getName(), QStringLiteral("Section \"") + s->getId() + QStringLiteral("\" & <co>"));
    }
    for (const auto& l : {label, box, aggregation}) {
        put(l->getFontColor(), 255);
        put(l->getFontSize(), 1);
        put(ControlValues::leaf(l)->getLineBreak(), true);
        put(ControlValues::leaf(l)->getTextJustification(), 2);
        put(l->getVisible(), false);
        put(l->getName(), l->getId() + QStringLiteral(" 'named'"));
    }
    put(box->getProperty("value"), QStringLiteral("12,5"));
    // Expressions on the properties that take them, one of them without data fields.
    page->createExpression(first, ControlValues::section(first)->getDoublePrint(), QStringLiteral("1 = 1"), 1);
    page->createExpression(second, second->getVisible(), QStringLiteral("rowNumber() > 0"), 1);
    page->createExpression(box, box->getFontColor(), QStringLiteral("IIf_(Total > 0, 255, 0)"), 1)
        ->getDataFieldsUsed()
        ->add(QStringLiteral("Total"));
    page->createExpression(label, ControlValues::leaf(label)->getTextJustification(), QStringLiteral("1"), 1);
    // A loop section whose row holds a picture, and a section that replaces the second one.
    auto loop = section(21, IContainer::TypeLoop);
    ASSERT_TRUE(loop);
    put(loop->getHeight(), 4.0f);
    auto row = section(22, IContainer::TypeLoopRow);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->getContainerId(), loop->getId());
    auto picture = leaf(2, 22, INonContainer::TypePicture);
    ASSERT_TRUE(picture);
    put(ControlValues::leaf(picture)->getValue(), QStringLiteral("/logos/shop & co.png"));
    auto replacing = section(26);
    ASSERT_TRUE(replacing);
    ControlValues::section(replacing)->setReplacesContainerId(second->getId());
    ControlValues::section(second)->setReplacingContainerId(replacing->getId());
    page->createExpression(replacing, replacing->getRuntimeUse(), QStringLiteral("Total > 100"), 1);
    // The data fields each text reads, as the expression editor records them.
    clsExpressionsEvaluator evaluator;
    evaluator.setTemplatePage(std::make_shared<ExpressionPageView>(page));
    for (qint32 i = 1; i <= page->getExpressions()->getCount(); ++i) {
        auto expression = page->getExpressions()->item(i);
        QString ready;
        expression->updateDataFieldsUsed(evaluator.extractDataFieldsFromExpressionValue(expression->getValue(), ready));
    }
    ASSERT_TRUE(save());
    const QByteArray written = bytes();
    const QStringList controls = describe(page);
    const QStringList expressions = describeExpressions(page);

    auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getUnit(), 7);
    EXPECT_EQ(loaded->getDocumentType(), 0);
    EXPECT_EQ(describe(loaded), controls);
    EXPECT_EQ(describeExpressions(loaded), expressions);
    for (const auto& s : {top, first, second})
        EXPECT_TRUE(boolean(control(loaded->getControls()->item(s->getId())->getData())->getMayGrowVertically()))
            << "a section's own growth is kept";
    page = loaded;
    ASSERT_TRUE(save(0, QStringLiteral("again.tpl")));
    EXPECT_EQ(bytes(QStringLiteral("again.tpl")).toStdString(), written.toStdString());
}

TEST_F(ReaderTest, DeletingOneControlOfASharedExpressionKeepsItForTheOthers)
{
    root();
    auto gone = leaf(2, 3);
    auto kept = leaf(10, 3);
    ASSERT_TRUE(gone && kept);
    auto shared = page->createExpression(gone, gone->getVisible(), QStringLiteral("1 = 1"), 1);
    ASSERT_TRUE(shared);
    // A file may bind one expression to several controls.
    shared->getControlsProperties()->add(kept->getId() + ".visible");
    kept->getVisible()->setExpressionId(shared->getId());
    ASSERT_TRUE(save());

    page = load();
    ASSERT_TRUE(page->deleteControl(gone->getId()));
    ASSERT_TRUE(save());
    auto loaded = load();
    auto expression = loaded->getExpressions()->item(shared->getId());
    ASSERT_TRUE(expression);
    ASSERT_EQ(expression->getControlsProperties()->getCount(), 1);
    EXPECT_EQ(expression->getControlsProperties()->item(0), kept->getId() + ".visible");
    auto survivor = ControlValues::control(loaded->getControls()->item(kept->getId())->getData());
    EXPECT_EQ(survivor->getVisible()->getExpressionId(), shared->getId());
}

TEST_F(ReaderTest, ALoadedPageEditsItsExpressionsWithTheRealEvaluator)
{
    buildPage();
    ASSERT_TRUE(save());
    auto loaded = load();
    auto loadedLabel = control(loaded->getControls()->item(label->getId())->getData());
    ScopedRecordingNotifier shown;
    const QString id = loaded->editExpression(loadedLabel, loadedLabel->getFontColor(), false, QStringLiteral("Total * 2"));
    ASSERT_FALSE(id.isEmpty());
    auto expression = loaded->getExpressions()->item(id);
    ASSERT_EQ(expression->getDataFieldsUsed()->getCount(), 1);
    EXPECT_EQ(expression->getDataFieldsUsed()->item(0), "Total");
    EXPECT_TRUE(loaded->editExpression(loadedLabel, loadedLabel->getName(), false, QStringLiteral("Sum(Total)")).isEmpty())
        << "a label may not aggregate";
    EXPECT_TRUE(loaded->editExpression(loadedLabel, loadedLabel->getName(), false, QStringLiteral("1 +")).isEmpty());
    // The page's control tree reaches the evaluation.
    const QString valueOf = "getValueOfControl(\"" + label->getId() + "\", False, 0)";
    const QString nameId = loaded->editExpression(loadedLabel, loadedLabel->getName(), false, valueOf);
    EXPECT_FALSE(nameId.isEmpty());
    // An unknown control is refused, and the binding made before stays as it was.
    EXPECT_EQ(loaded->editExpression(loadedLabel, loadedLabel->getName(), false,
                                     QStringLiteral("getValueOfControl(\"D999\", False, 0)")),
              nameId);
    EXPECT_EQ(loaded->getExpressions()->item(nameId)->getValue(), valueOf);
}

TEST_F(ReaderTest, AnExpressionIdWithBlanksAroundItIsTheSameId)
{
    buildPage();
    ASSERT_TRUE(save());
    const QByteArray good = bytes();
    const std::string id = label->getVisible()->getExpressionId().toStdString();
    const std::string expressionPath = "/template/expressions/expression[@id='" + id + "']";
    const std::string propertyPath =
        "/template/controls//control[@id='" + label->getId().toStdString() + "']/properties/property[@id='visible']";
    // A tab in an attribute reads as a blank; one written as a character reference stays
    // a tab and part of the id.
    for (const std::string& written : {id + " ", " " + id, id + "\t", "\t" + id + "  "}) {
        for (const bool inProperty : {false, true}) {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(good.constData(), size_t(good.size())));
            auto attribute = inProperty ? doc.select_node(propertyPath.c_str()).node().attribute("expressionId")
                                        : doc.select_node(expressionPath.c_str()).node().attribute("id");
            ASSERT_TRUE(attribute);
            attribute.set_value(QString::fromStdString(written).replace('\t', "@tab@").toUtf8().constData());
            write(text(doc).replace("@tab@", "\t"));
            const auto loaded = load();
            ASSERT_TRUE(loaded) << written;
            auto expression = loaded->getExpressions()->item(QString::fromStdString(id));
            ASSERT_TRUE(expression) << written;
            EXPECT_EQ(expression->getId().toStdString(), id);
            EXPECT_EQ(expression->getControlsProperties()->item(0), label->getId() + ".visible");
            auto loadedLabel = control(loaded->getControls()->item(label->getId())->getData());
            EXPECT_EQ(loadedLabel->getVisible()->getExpressionId().toStdString(), id) << written;
        }
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(good.constData(), size_t(good.size())));
    doc.select_node(expressionPath.c_str()).node().attribute("id").set_value((id + "\t").c_str());
    write(text(doc));
    EXPECT_EQ(loadError().description, "parseProperties_expressionIdUnknown");
}

TEST_F(ReaderTest, IdsReadRaiseTheCounterPastThemEvenWhenTheLoadFails)
{
    buildPage();
    ASSERT_TRUE(save());
    auto doc = saved();
    doc.document_element().select_node("controls/control").node().attribute("id").set_value("D40");
    for (auto p : doc.document_element().select_nodes("controls/control/controls/control/properties/property[@id='containerId']"))
        p.node().attribute("value").set_value("D40");
    write(text(doc));
    clsUtilities::release();
    ASSERT_TRUE(load());
    EXPECT_GT(clsUtilities::instance()->generateUniqueId(1).mid(1).toInt(), 40);

    doc.document_element().select_node("controls/control").node().remove_child("properties");
    write(text(doc));
    clsUtilities::release();
    EXPECT_EQ(loadError().number, interfaceError(5002));
    EXPECT_EQ(clsUtilities::instance()->generateUniqueId(1).mid(1).toInt(), page->getExpressions()->item(3)->getId().mid(1).toInt() + 1)
        << "expression ids were read before the controls failed";
}

TEST_F(ReaderTest, TheIntegrityAttributeNeedsTheOptionsWordEight)
{
    buildPage();
    ASSERT_TRUE(save(8));
    EXPECT_TRUE(load(8));
    for (const qint32 options : {0, 9, 12}) {
        const RaisedError e = loadError(options);
        EXPECT_EQ(e.number, interfaceError(5514)) << options;
        EXPECT_EQ(e.source, "Designer.clsTemplateParser");
    }
    auto doc = saved();
    doc.document_element().attribute("temporaryOptions").set_value("12345");
    write(text(doc));
    EXPECT_TRUE(load(8)) << "any numeric value is accepted";
    doc.document_element().select_node("controls/control").node().attribute("type").set_value("1");
    write(text(doc));
    EXPECT_EQ(loadError(0).number, interfaceError(5002)) << "a failing body never reaches the options test";
    ASSERT_TRUE(save(0));
    EXPECT_TRUE(load(0));
    EXPECT_TRUE(load(8));
}

TEST_F(ReaderTest, AMissingFileIs5503AndIsTraced)
{
    const RaisedError e = loadError();
    EXPECT_EQ(e.number, interfaceError(5503));
    EXPECT_EQ(e.source, "Designer.clsTemplateParser.parse()");
    EXPECT_EQ(e.description, QString());
    const QString trace = frmLog::instance().rtbLog()->toPlainText();
    EXPECT_TRUE(trace.contains("ERROR:clsTemplateParser.parse():"));
    EXPECT_TRUE(trace.contains("VbObjectError=-2147221504Number=5503 Source=Designer.clsTemplateParser.parse()"));
    for (const char* broken : {"<template units='4' documentType='1'><controls>", "", "<template units='4'/><template/>"}) {
        write(broken);
        EXPECT_EQ(loadError().number, interfaceError(5503)) << "not well-formed: " << broken;
    }
}

// A file without a declared encoding is UTF-8: one whose text is not (written in Latin-1, say)
// does not load, read by the scanner or by pugixml, instead of opening with its accented
// letters turned into replacement characters that the next save would keep. A declared
// encoding is read as declared.
TEST_F(ReaderTest, AFileThatIsNotTheUtf8ItClaimsIs5503)
{
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    put(label->getProperty("value"), QStringLiteral("PRE\u00c7O"));
    ASSERT_TRUE(save());
    const QByteArray written = bytes();
    ASSERT_TRUE(written.contains("PRE\xc3\x87O"));
    const QByteArray latin1 = QByteArray(written).replace("PRE\xc3\x87O", "PRE\xc7O");
    const qsizetype afterDeclaration = written.indexOf("?>") + 2;
    const struct {
        const char* what;
        QByteArray text;
    } refused[] = {
        {"Latin-1 text", latin1},
        {"Latin-1 text pugixml reads", QByteArray(latin1).insert(afterDeclaration, "<!DOCTYPE template>")},
        {"a surrogate's code in UTF-8", QByteArray(written).replace("PRE\xc3\x87O", "PRE\xed\xa0\x80O")},
        {"a reference to a surrogate", QByteArray(written).replace("PRE\xc3\x87O", "PRE&#xD800;O")},
    };
    for (const auto& c : refused) {
        write(c.text);
        EXPECT_EQ(loadError().number, interfaceError(5503)) << c.what;
    }
    write(QByteArray(latin1).replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    page = load();
    ASSERT_TRUE(page);
    EXPECT_EQ(control(page->getControls()->item(label->getId())->getData())->getProperty("value")->getValue().toString(),
              QStringLiteral("PRE\u00c7O"));
}

// pugixml takes some text that is no XML: it keeps the first of a repeated attribute, and an
// entity it does not know (one a document type declares, say) as its text. Such a file does
// not load, rather than opening with other values than it holds.
TEST_F(ReaderTest, AFileThatIsNoXmlIs5503WhereverItIsRead)
{
    root();
    auto label = leaf(2, 3);
    ASSERT_TRUE(label);
    put(label->getProperty("value"), QStringLiteral("NAME"));
    ASSERT_TRUE(save());
    const QByteArray written = bytes();
    ASSERT_TRUE(written.contains("value=\"NAME\""));
    const qsizetype afterDeclaration = written.indexOf("?>") + 2;
    const auto withValue = [&](const QByteArray& value) {
        return QByteArray(written).replace("value=\"NAME\"", value);
    };
    const auto withDoctype = [&](const QByteArray& doctype, const QByteArray& value) {
        return withValue(value).insert(afterDeclaration, doctype);
    };
    const struct {
        const char* what;
        QByteArray text;
    } refused[] = {
        {"a repeated attribute", withValue("value=\"NAME\" value=\"X\"")},
        {"a repeated root attribute", QByteArray(written).replace("units=\"4\"", "units=\"4\" units=\"5\"")},
        {"an undeclared entity", withValue("value=\"A&foo;B\"")},
        {"a bare ampersand", withValue("value=\"A & B\"")},
        {"a \"<\" in a value", withValue("value=\"A<B\"")},
        {"a reference to NUL", withValue("value=\"A&#0;B\"")},
        {"a repeated attribute, read by pugixml", withDoctype("<!DOCTYPE template>", "value=\"NAME\" value=\"X\"")},
        {"a declared entity", withDoctype("<!DOCTYPE template [<!ENTITY e \"xyz\">]>", "value=\"&e;\"")},
        {"nested entities", withDoctype("<!DOCTYPE template [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>",
                                        "value=\"&b;\"")},
        {"an entity in a text", QByteArray(written).replace("<controls>", "<controls>&e;")},
    };
    for (const auto& c : refused) {
        write(c.text);
        EXPECT_EQ(loadError().number, interfaceError(5503)) << c.what;
    }
    // A document type that only names the root, or declares what is never used, is XML.
    for (const QByteArray& doctype : {QByteArray("<!DOCTYPE template>"),
                                      QByteArray("<!DOCTYPE template [<!ENTITY e \"xyz\">]>")}) {
        write(withDoctype(doctype, "value=\"A&amp;&#x42;&lt;\""));
        page = load();
        ASSERT_TRUE(page) << doctype.constData();
        EXPECT_EQ(control(page->getControls()->item(label->getId())->getData())->getProperty("value")->getValue().toString(),
                  QStringLiteral("A&B<"));
    }
}

TEST_F(ReaderTest, APathThatNamesNoRegularFileIs5503WithoutReadingIt)
{
    // A pipe would block the read (and a device like /dev/zero never end it); this one is
    // opened for writing here, so a reader that waits on it is let go after a while.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    const int writer = ::open(QFile::encodeName(path()).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    std::atomic<bool> done{false}, hadToLetGo{false};
    std::thread guard([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hadToLetGo = !done;
        ::close(writer);
    });
    EXPECT_EQ(loadError().number, interfaceError(5503));
    done = true;
    guard.join();
    EXPECT_FALSE(hadToLetGo) << "the reader waited on a pipe";
    ASSERT_TRUE(QFile::remove(path()));

    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(loadError().number, interfaceError(5503)) << "a folder";
}

TEST_F(ReaderTest, WithoutAnEvaluatorTheLoadFails)
{
    buildPage();
    ASSERT_TRUE(save());
    clsTemplateParser reader;
    try {
        reader.parse(path(), false, nullptr, 0);
        FAIL() << "loaded";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5002));
        EXPECT_EQ(e.source, "Designer.clsTemplateParser.parse()");
        EXPECT_FALSE(e.description.isEmpty());
    }
}

TEST_F(ReaderTest, TheListenerMeasuresInThePageUnit)
{
    buildPage();
    page->setUnit(5);
    ASSERT_TRUE(save());
    FixedCellMeasurer measurer;
    load(0, false, &measurer);
    EXPECT_EQ(measurer.unit, 5);
}

TEST_F(ReaderTest, APrintJobGetsEvaluationReadyTexts)
{
    buildPage();
    ASSERT_TRUE(save());
    auto loaded = load(0, true);
    auto sum = loaded->getExpressions()->item(aggregation->getProperty("value")->getExpressionId());
    EXPECT_EQ(sum->getValue(), "Sum(0,oDf.item(\"Total\").getValue) + Max(1,oDf.item(\"Total\").getValue) - "
                               "Min(2,oDf.item(\"Total\").getValue)");
    EXPECT_EQ(sum->getNumOfAggregationFunctions(), 3);
}

TEST_F(ReaderTest, DataFieldsAndExpressionsComeOnlyFromTemplateElements)
{
    buildPage();
    ASSERT_TRUE(save());
    auto doc = saved();
    // A root of another name keeps its controls; without expressions they load.
    auto tpl = doc.document_element();
    tpl.set_name("other");
    for (auto p : tpl.select_nodes("//property"))
        p.node().attribute("expressionId").set_value("");
    auto aggregationElement = tpl.select_node("//control[@type='3']").node();
    aggregationElement.parent().remove_child(aggregationElement);
    write(text(doc));
    auto loaded = load();
    EXPECT_EQ(loaded->getDataFields()->getCount(), 0);
    EXPECT_EQ(loaded->getExpressions()->getCount(), 0);
    EXPECT_EQ(loaded->getControls()->getCount(), 5);
}

TEST_F(ReaderTest, AFileInFormsTheScannerDeclinesReadsThroughPugixmlAlike)
{
    buildPage();
    ASSERT_TRUE(save());
    const QStringList plain = describe(load());
    const QStringList plainExpressions = describeExpressions(load());
    const QByteArray written = bytes();
    const qsizetype afterDeclaration = written.indexOf("?>") + 2;
    ASSERT_GT(afterDeclaration, 1);
    // A document type, a byte order mark, blanks around "=": pugixml's to read.
    for (const QByteArray& changed :
         {QByteArray(written).insert(afterDeclaration, "<!DOCTYPE template>"), "\xEF\xBB\xBF" + written,
          QByteArray(written).replace("units=", "units = ")}) {
        write(changed);
        EXPECT_EQ(describe(load()), plain) << changed.left(80).constData();
        EXPECT_EQ(describeExpressions(load()), plainExpressions);
    }
    // Broken after the first control: no page, as ever.
    write(written.left(written.indexOf("</control>") + 3));
    EXPECT_EQ(loadError().number, interfaceError(5503));
}

TEST_F(ReaderTest, AReadThatFreesTheDocumentAsItGoesReadsTheSamePage)
{
    buildPage();
    ASSERT_TRUE(save());
    const QStringList plain = describe(load());
    const QStringList plainExpressions = describeExpressions(load());
    auto doc = saved();
    // A comment after the root makes the file large enough to be freed as it is read.
    const QByteArray padding =
        "<!--" + QByteArray(qsizetype(TemplateParserInside::freedAsReadFrom()), 'x') + "-->";
    write(text(doc) + padding);
    EXPECT_EQ(describe(load()), plain);
    EXPECT_EQ(describeExpressions(load()), plainExpressions);

    // The expression elements go once read: a template inside one is read before.
    auto nested = doc.document_element().child("expressions").first_child().append_child("template");
    auto field = nested.append_child("dataFields").append_child("dataField");
    field.append_attribute("suppliedName").set_value("Nested");
    field.append_attribute("type").set_value("5");
    field.append_attribute("size").set_value("4");
    nested.append_child("expressions");
    for (const QByteArray& after : {QByteArray(), padding}) {
        write(text(doc) + after);
        auto loaded = load();
        EXPECT_TRUE(loaded->getDataFields()->item(QStringLiteral("Nested"))) << after.size();
        EXPECT_EQ(describe(loaded), plain) << after.size();
    }
}

TEST_F(ReaderTest, ALaterDataFieldOfTheSameNameReplacesTheEarlier)
{
    write("<?xml version='1.0'?><template units='4' documentType='1'><dataFields>"
          "<dataField id='a' suppliedName='Price' type='5' size='4'/>"
          "<dataField id='b' suppliedName='PRICE' type='8' size='-3'/></dataFields>"
          "<controls><control id='D1' name='r' subType='0' type='0'><properties>"
          "<property id='width' value='60' expressionId=''/><property id='height' value='90' expressionId=''/>"
          "<property id='posLeft' value='3' expressionId=''/><property id='runtimeUse' value='False' expressionId=''/>"
          "<property id='visible' value='0' expressionId=''/><property id='containerId' value='' expressionId=''/>"
          "</properties><controls/></control></controls></template>");
    auto loaded = load();
    ASSERT_EQ(loaded->getDataFields()->getCount(), 1);
    auto field = loaded->getDataFields()->item(1);
    EXPECT_EQ(field->getSuppliedName(), "PRICE");
    EXPECT_EQ(field->getType(), 8);
    EXPECT_GE(field->getSize(), 0) << "a negative size is ignored";
    EXPECT_EQ(loaded->getWidth(), 60.0f);
    EXPECT_EQ(loaded->getHeight(), 90.0f);
    auto rootSection = control(loaded->getControls()->item(1)->getData());
    EXPECT_TRUE(boolean(rootSection->getRuntimeUse()));
    EXPECT_TRUE(boolean(rootSection->getVisible()));
    EXPECT_EQ(ControlValues::left(rootSection), 0.0f);
}

TEST_F(ReaderTest, OpeningAndSavingKeepsTheOrderOfTheDataFields)
{
    const QStringList order = {"Alpha", "Beta", "Gamma"};
    for (const QString& name : order)
        page->getDataFields()->add(name, 5, Variant::null(), 4);
    root();
    auto first = leaf(1, 1);
    auto second = leaf(8, 1);
    ASSERT_TRUE(first && second);
    // One expression reads all three fields, a later one one of them again.
    auto all = page->createExpression(first, first->getVisible(), QStringLiteral("Alpha > 0 AND Beta > 0 AND Gamma > 0"), 1);
    for (const QString& name : order)
        all->getDataFieldsUsed()->add(name);
    page->createExpression(second, second->getVisible(), QStringLiteral("Beta > 1"), 1)
        ->getDataFieldsUsed()
        ->add(QStringLiteral("Beta"));
    ASSERT_TRUE(save());
    // The file declares them in this order, whatever order the first save chose.
    {
        auto doc = saved();
        auto fields = doc.document_element().child("dataFields");
        ASSERT_TRUE(fields);
        for (const QString& name : order) {
            const std::string path = "dataField[@suppliedName='" + name.toStdString() + "']";
            fields.append_move(fields.select_node(path.c_str()).node());
        }
        write(text(doc));
    }
    const auto declared = [&] {
        QStringList names;
        auto doc = saved();
        for (const auto& field : doc.document_element().select_nodes("dataFields/dataField"))
            names << attr(field.node(), "suppliedName");
        return names;
    };
    ASSERT_EQ(declared(), order);
    for (int round = 1; round <= 2; ++round) {
        page = load();
        ASSERT_TRUE(page);
        QStringList loaded;
        for (qint32 i = 1; i <= page->getDataFields()->getCount(); ++i)
            loaded << page->getDataFields()->item(i)->getSuppliedName();
        EXPECT_EQ(loaded, order) << "opened " << round << " times";
        ASSERT_TRUE(save());
        EXPECT_EQ(declared(), order) << "saved " << round << " times";
    }
}

TEST_F(ReaderTest, SectionsSpanTheirParentAndStartAtItsLeft)
{
    buildPage();
    ASSERT_TRUE(save());
    auto doc = saved();
    for (auto p : doc.select_nodes(("/template/controls//control[@id='" + first->getId().toStdString() + "']/properties/property").c_str()))
        if (attr(p.node(), "id") == "width")
            p.node().attribute("value").set_value("25");
        else if (attr(p.node(), "id") == "posLeft")
            p.node().attribute("value").set_value("3");
    write(text(doc));
    auto loaded = load();
    auto loadedFirst = control(loaded->getControls()->item(first->getId())->getData());
    EXPECT_EQ(width(loadedFirst), loaded->getWidth());
    EXPECT_EQ(ControlValues::left(loadedFirst), 0.0f);
}

// Each leaf read stands in the row at its page top, its sections' tops added, for leaves of
// nested sections and of sections side by side, whether the listener makes values relative
// to the page or leaves that to the page.
TEST_F(ReaderTest, EveryLeafReadStandsInTheRowAtItsPageTop)
{
    root();
    // A section reaches down to the next one: the lower made first.
    ASSERT_TRUE(section(20) && section(2));
    ASSERT_TRUE(page->CreateContainer(0, 4, 0, QString()));
    const std::shared_ptr<IGeneralControl> leaves[] = {leaf(1, 5), leaf(6, 5), leaf(1, 7), leaf(1, 21), leaf(2, 23)};
    for (const auto& l : leaves)
        ASSERT_TRUE(l);
    ASSERT_TRUE(save());
    for (const qint32 mask : {2, 15}) {
        SCOPED_TRACE(mask);
        FixedCellMeasurer measurer(mask);
        auto loaded = load(0, false, &measurer);
        ASSERT_TRUE(loaded);
        std::vector<float> tops;
        for (const auto& l : leaves) {
            auto read = control(loaded->getControls()->item(l->getId())->getData());
            float x = left(read);
            float y = top(read);
            loaded->calculateAbsolutePosition(read, x, y);
            auto row = loaded->getLines()->findLineWhichOwnsControl(read);
            ASSERT_TRUE(row) << l->getId().toStdString();
            EXPECT_EQ(row->getLinePosTop(), y) << l->getId().toStdString();
            tops.push_back(row->getLinePosTop());
        }
        EXPECT_EQ(tops, (std::vector<float>{5, 5, 7, 21, 23}));
        EXPECT_EQ(loaded->getLines()->getCount(), 4) << "the first two leaves share their row";
    }
}

TEST_F(ReaderTest, ALoopSectionAndALoopRowKeepTheirTypes)
{
    buildPage();
    ASSERT_TRUE(save());
    auto doc = saved();
    doc.select_node(("/template/controls//control[@id='" + second->getId().toStdString() + "']").c_str()).node().attribute("subType").set_value("2");
    write(text(doc));
    auto loaded = load();
    EXPECT_EQ(ControlValues::section(control(loaded->getControls()->item(second->getId())->getData()))->getType(), IContainer::TypeLoopRow);
}

TEST_F(ReaderTest, AReplacingSectionIsReadAfterThePlainOnesAndKeepsItsLinks)
{
    root();
    auto replaced = section(2);
    put(replaced->getHeight(), 5.0f);
    auto replacing = section(10);
    ControlValues::section(replacing)->setReplacesContainerId(replaced->getId());
    ControlValues::section(replaced)->setReplacingContainerId(replacing->getId());
    page->createExpression(replacing, replacing->getRuntimeUse(), QStringLiteral("1 = 1"), 1);
    ASSERT_TRUE(save());
    // The replacing section first in the file: it is still created after the plain one.
    auto doc = saved();
    auto parent = doc.select_node(("/template/controls//control[@id='" + replaced->getId().toStdString() + "']/..").c_str()).node();
    auto replacingElement = doc.select_node(("/template/controls//control[@id='" + replacing->getId().toStdString() + "']").c_str()).node();
    parent.prepend_copy(replacingElement);
    parent.remove_child(replacingElement);
    write(text(doc));
    auto loaded = load();
    auto tree = loaded->getControls();
    const auto children = childrenOf(*tree, tree->getRootNodeKey());
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(ControlValues::section(control(tree->item(replacing->getId())->getData()))->getReplacesContainerId(),
              replaced->getId());
    EXPECT_EQ(ControlValues::section(control(tree->item(replaced->getId())->getData()))->getReplacingContainerId(),
              replacing->getId());
}

// Each case breaks a valid file in one place; the load fails with 5002 and the description.
TEST_F(ReaderTest, EveryRuleOfTheFormatIsEnforced)
{
    buildPage();
    ASSERT_TRUE(save());
    const QByteArray good = bytes();
    const std::string labelPath = "/template/controls//control[@id='" + label->getId().toStdString() + "']";
    const std::string boxPath = "/template/controls//control[@id='" + box->getId().toStdString() + "']";
    const std::string firstPath = "/template/controls//control[@id='" + first->getId().toStdString() + "']";
    struct Case {
        const char* what;
        std::function<void(pugi::xml_node)> breakIt;
        QString description;
    };
    auto at = [](pugi::xml_node n, const std::string& xpath) { return n.select_node(xpath.c_str()).node(); };
    auto setAttr = [&](const std::string& xpath, const char* name, const char* value) {
        return [=](pugi::xml_node t) {
            auto n = at(t, xpath);
            ASSERT_TRUE(n) << xpath;
            if (!n.attribute(name))
                n.append_attribute(name);
            n.attribute(name).set_value(value);
        };
    };
    auto drop = [&](const std::string& xpath, const char* name) {
        return [=](pugi::xml_node t) {
            auto n = at(t, xpath);
            ASSERT_TRUE(n) << xpath;
            n.remove_attribute(name);
        };
    };
    auto remove = [&](const std::string& xpath) {
        return [=](pugi::xml_node t) {
            auto n = at(t, xpath);
            ASSERT_TRUE(n) << xpath;
            n.parent().remove_child(n);
        };
    };
    auto property = [&](const std::string& control, const char* id) {
        return control + "/properties/property[@id='" + id + "']";
    };
    const QString noProperties = QStringLiteral("parseProperties_noPropertyTagsDefined");
    const std::vector<Case> cases = {
        {"root without attributes",
         [](pugi::xml_node t) {
             while (t.first_attribute())
                 t.remove_attribute(t.first_attribute());
         },
         ""},
        {"units 3", setAttr("/template", "units", "3"), ""},
        {"documentType 3", setAttr("/template", "documentType", "3"), ""},
        {"units missing", drop("/template", "units"), "Object variable not set"},
        {"units not a number", setAttr("/template", "units", "four"), "Type mismatch"},
        {"data field of type 6", setAttr("/template/dataFields/dataField", "type", "6"), ""},
        {"data field named badly", setAttr("/template/dataFields/dataField", "suppliedName", "1x"), ""},
        {"data field size beyond 16 bits", setAttr("/template/dataFields/dataField", "size", "40000"), ""},
        {"data field without size", drop("/template/dataFields/dataField", "size"), ""},
        {"expression id without a number", setAttr("/template/expressions/expression", "id", "Dx"), ""},
        {"expression without value", remove("/template/expressions/expression/value"), ""},
        {"expression with a blank value",
         [&](pugi::xml_node t) { at(t, "/template/expressions/expression/value").text().set("  "); }, ""},
        {"expression without controls", remove("/template/expressions/expression/controls"), ""},
        {"expression binding without propertyId", drop("/template/expressions/expression/controls/control", "propertyId"), ""},
        {"two expressions bind one property",
         [&](pugi::xml_node t) {
             auto bindings = t.select_nodes("/template/expressions/expression/controls/control");
             bindings[1].node().attribute("id").set_value(bindings[0].node().attribute("id").value());
             bindings[1].node().attribute("propertyId").set_value(bindings[0].node().attribute("propertyId").value());
         },
         ""},
        {"expression listing an undeclared data field",
         setAttr("/template/expressions/expression/dataFields/dataField", "id", "Nowhere"), ""},
        {"top-level control of type 1", setAttr("/template/controls/control", "type", "1"), ""},
        {"two plain top-level sections",
         [&](pugi::xml_node t) { at(t, "/template/controls").append_copy(at(t, "/template/controls/control")); }, ""},
        {"root without subType", drop("/template/controls/control", "subType"), ""},
        {"section with a blank id", setAttr(firstPath, "id", " "), ""},
        {"section under the wrong parent", setAttr(property(firstPath, "containerId"), "value", "D77"), ""},
        {"section holding a label and a section",
         [&](pugi::xml_node t) { at(t, firstPath + "/controls").append_copy(at(t, firstPath)); }, ""},
        {"loop section holding a label", setAttr(firstPath, "subType", "1"), ""},
        {"leaf of type 5", setAttr(labelPath, "type", "5"), ""},
        {"leaf of a non-numeric type", setAttr(labelPath, "type", "x"), ""},
        {"leaf with a blank id", setAttr(labelPath, "id", ""), ""},
        {"leaf claiming another section", setAttr(property(labelPath, "containerId"), "value", "D77"), ""},
        {"repeated control id", setAttr(boxPath, "id", label->getId().toStdString().c_str()), ""},
        {"control without properties", remove(labelPath + "/properties"), noProperties},
        {"property naming an unknown expression", setAttr(property(labelPath, "fontColor"), "expressionId", "D999"),
         "parseProperties_expressionIdUnknown"},
        {"property unknown to the control", setAttr(property(labelPath, "fontColor"), "id", "colour"),
         "parseProperties_settingProperties"},
        {"property without expressionId", drop(property(labelPath, "fontColor"), "expressionId"), "parseProperties"},
        {"property without id", drop(property(labelPath, "fontColor"), "id"), "parseProperties"},
        {"data box showing an aggregation",
         [&](pugi::xml_node t) {
             at(t, property(boxPath, "value")).attribute("expressionId").set_value(
                 aggregation->getProperty("value")->getExpressionId().toStdString().c_str());
         },
         ""},
        {"aggregation box without aggregation", setAttr(property("//control[@type='3']", "value"), "expressionId",
                                                        box->getProperty("value")->getExpressionId().toStdString().c_str()),
         ""},
        {"aggregation driving fontSize",
         [&](pugi::xml_node t) {
             auto binding = at(t, "/template/expressions/expression[value='Sum(Total) + Max(Total) - Min(Total)']/controls/control");
             binding.attribute("propertyId").set_value("fontSize");
         },
         ""},
        {"aggregation driving a label's value",
         [&](pugi::xml_node t) {
             auto binding = at(t, "/template/expressions/expression[value='Sum(Total) + Max(Total) - Min(Total)']/controls");
             auto extra = binding.append_child("control");
             extra.append_attribute("id") = label->getId().toStdString().c_str();
             extra.append_attribute("propertyId") = "value";
         },
         "Type mismatch"},
        {"aggregation driving a missing control",
         [&](pugi::xml_node t) {
             auto binding = at(t, "/template/expressions/expression[value='Sum(Total) + Max(Total) - Min(Total)']/controls");
             auto extra = binding.append_child("control");
             extra.append_attribute("id") = "D999";
             extra.append_attribute("propertyId") = "value";
         },
         "Object variable not set"},
        {"control without a type, named as a leaf",
         [&](pugi::xml_node t) {
             // Beside the sections, holding a section of its own: read under the leaf, it
             // would be left out of every save.
             const std::string leafId = label->getId().toStdString();
             auto untyped = at(t, "/template/controls/control/controls").append_copy(at(t, firstPath));
             untyped.remove_attribute("type");
             untyped.attribute("id").set_value(leafId.c_str());
             auto children = untyped.child("controls");
             while (children.first_child())
                 children.remove_child(children.first_child());
             auto inner = children.append_copy(at(t, firstPath));
             inner.attribute("id").set_value("D900");
             inner.child("properties").find_child_by_attribute("property", "id", "containerId").attribute("value").set_value(leafId.c_str());
             auto innerChildren = inner.child("controls");
             while (innerChildren.first_child())
                 innerChildren.remove_child(innerChildren.first_child());
         },
         ""},
        {"replacing section beside no plain one",
         [&](pugi::xml_node t) {
             auto s = at(t, firstPath);
             s.append_child("replaces").append_child("containers").append_child("expression").append_child("container");
             at(t, "/template/controls//control[@id='" + second->getId().toStdString() + "']").parent().remove_child(
                 at(t, "/template/controls//control[@id='" + second->getId().toStdString() + "']"));
         },
         ""},
        {"replacing section with two records",
         [&](pugi::xml_node t) {
             auto e = at(t, "/template/controls//control[@id='" + second->getId().toStdString() + "']")
                          .append_child("replaces").append_child("containers").append_child("expression");
             e.append_attribute("id") = "D3";
             e.append_child("container").append_attribute("id") = "D1";
             e.append_child("container").append_attribute("id") = "D2";
         },
         ""},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(good.constData(), size_t(good.size())));
        c.breakIt(doc.document_element());
        write(text(doc));
        const RaisedError e = loadError();
        EXPECT_EQ(e.number, interfaceError(5002)) << c.what;
        EXPECT_EQ(e.source, "Designer.clsTemplateParser.parse()") << c.what;
        EXPECT_EQ(e.description, c.description) << c.what;
    }
}

TEST_F(ReaderTest, AnUndeclaredListedDataFieldIsTracedWith5508)
{
    buildPage();
    ASSERT_TRUE(save());
    auto doc = saved();
    doc.select_node("/template/expressions/expression/dataFields/dataField").node().attribute("id").set_value("Nowhere");
    write(text(doc));
    loadError();
    const QString trace = frmLog::instance().rtbLog()->toPlainText();
    EXPECT_TRUE(trace.contains("error:clsTemplateParser.parseExpressionDataFields():"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Error.Number=%1 Error.Source=Designer.clsTemplateParser.parseExpressionDataFields()")
                                   .arg(interfaceError(5508))));
}

TEST_F(ReaderTest, ExpressionsListingManyFieldsInTurnKeepTheirOwnAndAnUndeclaredOneStillFails)
{
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("Field%1").arg(i);
        page->getDataFields()->add(names.back(), 5, Variant::null(), 4);
    }
    auto fixed = section(2);
    ASSERT_TRUE(fixed);
    put(fixed->getHeight(), 30.0f);
    // Each expression reads three fields, the next one the three after them, around again.
    for (int e = 0; e < 8; ++e) {
        auto box = leaf(float((e * 7) % 5) * 4, float(e));
        ASSERT_TRUE(box) << e;
        const QStringList used = {names[(3 * e) % 12], names[(3 * e + 1) % 12], names[(3 * e + 2) % 12]};
        auto expression = page->createExpression(box, box->getVisible(), used.join(QStringLiteral(" > 0 AND ")) + " > 0", 1);
        for (const QString& name : used)
            expression->getDataFieldsUsed()->add(name);
    }
    ASSERT_TRUE(save());
    const QStringList expected = describeExpressions(page);
    auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(describeExpressions(loaded), expected);

    // A field that no declaration names, listed after the known ones were read.
    auto doc = saved();
    auto listed = doc.select_nodes("/template/expressions/expression/dataFields/dataField");
    ASSERT_EQ(listed.size(), 24u);
    listed[listed.size() - 1].node().attribute("id").set_value("Nowhere");
    write(text(doc));
    loadError();
    EXPECT_TRUE(frmLog::instance().rtbLog()->toPlainText().contains(
        QStringLiteral("Error.Number=%1 Error.Source=Designer.clsTemplateParser.parseExpressionDataFields()")
            .arg(interfaceError(5508))));
}

TEST_F(ReaderTest, SectionsNestedBeyondAnyTemplateFailTheLoad)
{
    auto sectionXml = [](int id, int parent) {
        return QStringLiteral("<control id='D%1' name='s' subType='0' type='0'><properties>"
                              "<property id='containerId' value='%2' expressionId=''/><property id='width' value='40' expressionId=''/>"
                              "<property id='height' value='30' expressionId=''/></properties><controls>")
            .arg(id)
            .arg(parent ? QStringLiteral("D%1").arg(parent) : QString());
    };
    auto nested = [&](int depth) {
        QString body;
        for (int i = 1; i <= depth; ++i)
            body += sectionXml(i, i - 1);
        for (int i = 1; i <= depth; ++i)
            body += QStringLiteral("</controls></control>");
        return (QStringLiteral("<template units='4' documentType='1'><controls>") + body +
                QStringLiteral("</controls></template>"))
            .toUtf8();
    };
    write(nested(20));
    EXPECT_EQ(load()->getControls()->getCount(), 20);
    write(nested(20000));
    const RaisedError e = loadError();
    EXPECT_EQ(e.number, interfaceError(5002));
    EXPECT_EQ(e.description, QString());
}

