#include "TemplateFixture.h"

#include "IContainer.h"
#include "clsExpressionsEvaluator.h"
#include "clsTreeNode.h"
#include "frmLog.h"

using namespace ControlValues;

namespace {
const QString crlf = QStringLiteral("\r\n");

// Two sections of the root, the lower one's runtimeUse driven by an expression, and a
// section inside the upper one.
class ReplacementsTest : public TemplateTest {
protected:
    void SetUp() override
    {
        TemplateTest::SetUp();
        frmLog::instance().clearLog();
        root();
        replaced = section(2);
        put(replaced->getHeight(), 5.0f);
        replacing = section(10);
        ASSERT_TRUE(replaced && replacing);
        put(replacing->getHeight(), 5.0f);
        nested = section(3);
        ASSERT_TRUE(nested);
        ASSERT_EQ(nested->getContainerId(), replaced->getId());
        condition = page->createExpression(replacing, replacing->getRuntimeUse(), QStringLiteral("1 = 1"), 1);
        ASSERT_TRUE(condition);
        reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    }
    std::shared_ptr<IContainer> asSection(const std::shared_ptr<clsTemplatePage>& in, const QString& id) const
    {
        return ControlValues::section(control(in->getControls()->item(id)->getData()));
    }
    RaisedError linkError(const QString& replacingId, const QString& replacedId, const QString& expressionId)
    {
        try {
            TemplateParserInside::link(reader, replacingId, replacedId, expressionId, true);
        } catch (const RaisedError& e) {
            return e;
        }
        ADD_FAILURE() << "linked";
        return RaisedError(0, QString());
    }

    clsTemplateParser reader;
    std::shared_ptr<IGeneralControl> replaced, replacing, nested;
    std::shared_ptr<clsExpression> condition;
};
}

TEST_F(ReplacementsTest, ALoadQueuesTheRecordsAndTheEndPassLinksThem)
{
    ControlValues::section(replacing)->setReplacesContainerId(replaced->getId());
    ControlValues::section(replaced)->setReplacingContainerId(replacing->getId());
    ASSERT_TRUE(save());
    auto loaded = reader.parse(path(), false, &listener, 0);
    ASSERT_TRUE(loaded);
    const auto containers = TemplateParserInside::pendingContainers(reader);
    const auto expressions = TemplateParserInside::pendingExpressions(reader);
    ASSERT_EQ(containers->getCount(), 1) << "the replacing section was not in the tree while its record was read";
    EXPECT_EQ(containers->keyAt(0), replacing->getId());
    EXPECT_EQ(containers->valueAt(0), replaced->getId());
    ASSERT_EQ(expressions->getCount(), 1);
    EXPECT_EQ(expressions->item(0), condition->getId());

    asSection(loaded, replaced->getId())->setReplacingContainerId(QString());
    TemplateParserInside::setPage(reader, loaded);
    TemplateParserInside::linkAtTheEnd(reader);
    EXPECT_EQ(asSection(loaded, replaced->getId())->getReplacingContainerId(), replacing->getId());
    EXPECT_EQ(containers->getCount(), 1) << "the records stay queued";

    ASSERT_TRUE(loaded->deleteControl(replaced->getId()));
    try {
        TemplateParserInside::linkAtTheEnd(reader);
        ADD_FAILURE() << "linked a section that is gone";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5002));
        EXPECT_EQ(e.description, "ContainerReplaced/ContainerReplacing doesn't exist!" + crlf +
                                     " ContainerReplaced.Id=" + replaced->getId() + crlf +
                                     " ContainerReplacing.Id=" + replacing->getId());
    }
    EXPECT_TRUE(frmLog::instance().rtbLog()->toPlainText().contains("ERROR:clsTemplateParser.parseReplacesAtTheEnd()"));
}

TEST_F(ReplacementsTest, ALinkChecksTheRecordAgainstThePage)
{
    TemplateParserInside::setPage(reader, page);
    EXPECT_EQ(linkError(replacing->getId(), replaced->getId(), QStringLiteral("D999")).description,
              "ContainerReplacing Runtime Expression doesn't exist!" + crlf + " ContainerReplacing.Id=" +
                  replacing->getId() + crlf + " ExpressionId=D999");
    EXPECT_EQ(linkError(nested->getId(), replacing->getId(), condition->getId()).description,
              "Different Parent=>ContainerReplaced.Id=" + replacing->getId() + crlf + "ContainerReplacing.Id=" +
                  nested->getId());
    ControlValues::section(replaced)->setReplacingContainerId(QStringLiteral("D77"));
    EXPECT_EQ(linkError(replacing->getId(), replaced->getId(), condition->getId()).description,
              "ContainerReplaced is already being replaced!" + crlf + "ContainerReplaced.Id=" + replaced->getId());
    ControlValues::section(replaced)->setReplacingContainerId(QString());
    auto own = page->createExpression(replaced, replaced->getRuntimeUse(), QStringLiteral("2 > 1"), 1);
    const RaisedError e = linkError(replacing->getId(), replaced->getId(), condition->getId());
    EXPECT_EQ(e.number, interfaceError(5002));
    EXPECT_EQ(e.description, "ContainerReplaced RuntimeUse property already has an expression!" + crlf +
                                 "ContainerReplaced.Id=" + replaced->getId() + crlf + "Expression.Value=" + own->getId());
    EXPECT_EQ(ControlValues::section(replaced)->getReplacingContainerId(), QString()) << "no failed link is made";

    // Not final, a section that is not in the tree queues the record.
    TemplateParserInside::link(reader, QStringLiteral("D500"), replaced->getId(), condition->getId(), false);
    EXPECT_EQ(TemplateParserInside::pendingContainers(reader)->getCount(), 1);
}

TEST_F(ReplacementsTest, ForPrintingTheReplacedSectionGetsTheInverseCondition)
{
    TemplateParserInside::setPage(reader, page, true);
    TemplateParserInside::link(reader, replacing->getId(), replaced->getId(), condition->getId(), true);
    EXPECT_EQ(ControlValues::section(replaced)->getReplacingContainerId(), replacing->getId());
    const QString inverseId = replaced->getRuntimeUse()->getExpressionId();
    ASSERT_TRUE(inverseId.startsWith('R'));
    EXPECT_EQ(page->getExpressions()->item(inverseId)->getValue(), QStringLiteral("NOT 1 = 1"));

    // A replaced section that replaces another itself keeps its own condition, joined.
    auto lower = section(20);
    ASSERT_TRUE(lower);
    auto lowerCondition = page->createExpression(lower, lower->getRuntimeUse(), QStringLiteral("x > 0"), 1);
    ControlValues::section(replacing)->setReplacesContainerId(replaced->getId());
    TemplateParserInside::link(reader, lower->getId(), replacing->getId(), lowerCondition->getId(), true);
    EXPECT_EQ(condition->getValue(), QStringLiteral("(1 = 1) AND (NOT x > 0)"));
}

TEST_F(ReplacementsTest, TheImmediateFormLinksAtOnce)
{
    TemplateParserInside::setPage(reader, page, true);
    pugi::xml_document doc;
    const std::string record = "<control><replaces><containers><expression id='" + condition->getId().toStdString() +
                               "'><container id='" + replaced->getId().toStdString() +
                               "'/></expression></containers></replaces></control>";
    ASSERT_TRUE(doc.load_string(record.c_str()));
    TemplateParserInside::linkImmediately(reader, doc.document_element(), replacing);
    EXPECT_EQ(ControlValues::section(replaced)->getReplacingContainerId(), replacing->getId());
    EXPECT_EQ(page->getExpressions()->item(replaced->getRuntimeUse()->getExpressionId())->getValue(),
              QStringLiteral("NOT 1 = 1"));
    EXPECT_EQ(TemplateParserInside::pendingContainers(reader)->getCount(), 0);

    // Now the replaced section's runtimeUse has an expression: refused.
    EXPECT_EQ(errorOf([&] { TemplateParserInside::linkImmediately(reader, doc.document_element(), replacing); }),
              interfaceError(5002));
    pugi::xml_document two;
    ASSERT_TRUE(two.load_string("<control><replaces><containers><expression id='D1'><container id='D2'/>"
                                "<container id='D3'/></expression></containers></replaces></control>"));
    EXPECT_EQ(errorOf([&] { TemplateParserInside::linkImmediately(reader, two.document_element(), replacing); }),
              interfaceError(5002));
}

TEST_F(ReplacementsTest, EveryDeclaredDataFieldCanBeWritten)
{
    page->getDataFields()->add(QStringLiteral("Total"), 5, Variant::null(), 10);
    page->getDataFields()->add(QStringLiteral("Name"), 8, Variant::null(), 30);
    TemplateParserInside::setPage(reader, page);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("template");
    TemplateParserInside::saveAllDataFields(reader, root);
    const auto fields = root.select_nodes("dataFields/dataField");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(attr(fields[0].node(), "suppliedName"), "Total");
    EXPECT_EQ(attr(fields[0].node(), "type"), "5");
    EXPECT_EQ(attr(fields[1].node(), "id"), "Name");
    EXPECT_EQ(attr(fields[1].node(), "size"), "30");
}
