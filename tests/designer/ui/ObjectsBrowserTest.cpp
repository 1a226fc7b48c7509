#include "IListenerObjectBrowser.h"
#include "IListenerObjectsBrowserTree.h"
#include "Notifier.h"
#include "PaneTestSupport.h"
#include "clsTreeNode.h"
#include "frmObjectsBrowserTree.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

// The host and the page viewer as the browser sees them: they record what they hear.
class BrowserListeners : public IListenerObjectsBrowserTree, public IListenerObjectBrowser {
public:
    void selectionChanged(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) override
    {
        selections << (vsObjectId.isEmpty() && !voProperties ? QStringLiteral("-") : vsObjectId);
        if (!vsObjectId.isEmpty() && (!voProperties || voProperties->getCount() == 0))
            selections << QStringLiteral("no properties");
    }
    void requestToCreateContainerReplacement(const QString& vsObjectId) override { replacements << vsObjectId; }
    void selectionDelete(const std::shared_ptr<clsEventObjectBrowser>& voEvent) override
    {
        deletions << voEvent->getSourceId();
        voEvent->setCancelEvent(refuse);
    }

    QStringList selections, replacements, deletions;
    bool refuse = false;
};

class ObjectsBrowserTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        pane = std::make_unique<frmObjectsBrowserTree>();
        pane->addListenerObjectsBrowserTree(&listeners);
        pane->addListenerObjectBrowser(&listeners);
        pane->resize(300, 400);
        pane->show();
    }

    void load(const QStringList& entries)
    {
        tree = makeControlTree(entries);
        pane->setObjectsTree(tree);
    }

    // The entries as "text(children...)" from the top level down.
    QString shown() const
    {
        QStringList top;
        for (int i = 0; i < pane->tvTree()->topLevelItemCount(); ++i)
            top << shape(pane->tvTree()->topLevelItem(i));
        return top.join(QLatin1Char(','));
    }
    static QString shape(QTreeWidgetItem* entry)
    {
        QString out = entry->text(0);
        if (entry->childCount() == 0)
            return out;
        QStringList children;
        for (int i = 0; i < entry->childCount(); ++i)
            children << shape(entry->child(i));
        return out + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QTreeWidgetItem* entry(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(pane->tvTree()); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    QString current() const
    {
        const auto* item = pane->tvTree()->currentItem();
        return item ? item->text(0) : QStringLiteral("-");
    }
    void click(const QString& text, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidgetItem* item = entry(text);
        ASSERT_NE(item, nullptr);
        pane->tvTree()->scrollToItem(item);
        const QPoint at = pane->tvTree()->visualItemRect(item).center();
        QTest::mouseClick(pane->tvTree()->viewport(), button, {}, at);
    }
    // Adds a control to the tree as the page would, then to the pane.
    void addControl(const QString& id, const QString& relative, qint32 relationship)
    {
        auto control = makeControl(id, id.startsWith(QLatin1Char('S')), id.toLower());
        ASSERT_TRUE(tree->addNode(std::dynamic_pointer_cast<IObject>(control), id, relative, relationship));
        pane->addObject(id);
    }

    ScopedRecordingNotifier notifier;
    BrowserListeners listeners;
    std::unique_ptr<frmObjectsBrowserTree> pane;
    std::shared_ptr<clsTree> tree;
};

const QStringList sample{"R", "S1:R", "A:S1", "B:S1", "S2:R", "C:S2"};

TEST_F(ObjectsBrowserTest, LoadingShowsTheTreeAndReportsTheRoot)
{
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("t27"));
    load(sample);
    EXPECT_EQ(shown(), QStringLiteral("r(s1(a,b),s2(c))"));
    EXPECT_EQ(current(), QStringLiteral("r"));
    EXPECT_EQ(listeners.selections, QStringList{"R"});
    EXPECT_EQ(entry(QStringLiteral("b"))->data(0, Qt::UserRole + 1).toString(), QStringLiteral("B"));
}

TEST_F(ObjectsBrowserTest, ClicksAndKeysReportTheChosenControlAndTheRightButtonChoosesNothing)
{
    load(sample);
    listeners.selections.clear();
    click(QStringLiteral("b"));
    EXPECT_EQ(listeners.selections, QStringList{"B"});
    QTest::keyClick(pane->tvTree(), Qt::Key_Up);
    EXPECT_EQ(listeners.selections, (QStringList{"B", "A"}));
    click(QStringLiteral("c"), Qt::RightButton);
    EXPECT_EQ(current(), QStringLiteral("a"));
    EXPECT_TRUE(notifier->shown.isEmpty()); // a label: no question
}

TEST_F(ObjectsBrowserTest, AddedControlsStandBesideTheirSiblings)
{
    load(sample);
    addControl(QStringLiteral("D"), QStringLiteral("A"), 2); // between A and B
    EXPECT_EQ(shown(), QStringLiteral("r(s1(a,d,b),s2(c))"));
    EXPECT_EQ(current(), QStringLiteral("d"));
    EXPECT_EQ(listeners.selections.last(), QStringLiteral("D"));

    addControl(QStringLiteral("E"), QStringLiteral("A"), 3); // before A, the first child
    EXPECT_EQ(shown(), QStringLiteral("r(s1(e,a,d,b),s2(c))"));

    addControl(QStringLiteral("S3"), QStringLiteral("R"), 4);
    addControl(QStringLiteral("F"), QStringLiteral("S3"), 4); // a section's only child
    EXPECT_EQ(shown(), QStringLiteral("r(s1(e,a,d,b),s2(c),s3(f))"));

    const int before = pane->tvTree()->topLevelItemCount();
    pane->addObject(QStringLiteral("nothing"));
    EXPECT_EQ(pane->tvTree()->topLevelItemCount(), before);
}

TEST_F(ObjectsBrowserTest, AnEntryThatIsShownAlreadyReachesTheCaller)
{
    load(sample);
    EXPECT_THROW(pane->addObject(QStringLiteral("A")), RaisedError);
    EXPECT_EQ(shown(), QStringLiteral("r(s1(a,b),s2(c))"));
}

struct DeleteCase {
    const char* name;
    const char* chosen;
    QList<Notifier::Answer> answers;
    bool refuse;
    const char* shapeAfter;
    const char* chosenAfter;
    const char* reported; // "" when nothing is reported
};

class DeleteCases : public ObjectsBrowserTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCases, DeleteKey)
{
    const DeleteCase& c = GetParam();
    load(sample);
    click(QString::fromLatin1(c.chosen));
    listeners.selections.clear();
    notifier->answers = c.answers;
    listeners.refuse = c.refuse;
    QTest::keyClick(pane->tvTree(), Qt::Key_Delete);

    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("t71"));
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("t28"));
    EXPECT_EQ(notifier->shown[0].buttons, Notifier::Buttons::YesNo);
    EXPECT_EQ(shown(), QString::fromLatin1(c.shapeAfter));
    EXPECT_EQ(current(), QString::fromLatin1(c.chosenAfter));
    EXPECT_EQ(listeners.selections.join(QLatin1Char(',')), QString::fromLatin1(c.reported));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteCases,
    ::testing::Values(DeleteCase{"NextSibling", "a", {Notifier::Answer::Yes}, false, "r(s1(b),s2(c))", "b", "B"},
                      DeleteCase{"LastGoesToParent", "b", {Notifier::Answer::Yes}, false, "r(s1(a),s2(c))", "s1", "S1"},
                      DeleteCase{"WithChildren", "s1", {Notifier::Answer::Yes}, false, "r(s2(c))", "s2", "S2"},
                      DeleteCase{"AnsweredNo", "a", {Notifier::Answer::No}, false, "r(s1(a,b),s2(c))", "a", ""},
                      DeleteCase{"Refused", "a", {Notifier::Answer::Yes}, true, "r(s1(a,b),s2(c))", "a", ""},
                      DeleteCase{"RootLeavesAnEmptyChoice", "r", {Notifier::Answer::Yes}, false, "", "-", "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsBrowserTest, DeleteAsksEvenWithoutAChosenEntryAndThenDoesNothing)
{
    notifier->answers = {Notifier::Answer::Yes};
    pane->deleteObject();
    EXPECT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(listeners.deletions.isEmpty());
    EXPECT_TRUE(listeners.selections.isEmpty());
}

TEST_F(ObjectsBrowserTest, DeleteSendsTheChosenIdToTheListener)
{
    load(sample);
    click(QStringLiteral("c"));
    notifier->answers = {Notifier::Answer::Yes};
    pane->deleteObject();
    EXPECT_EQ(listeners.deletions, QStringList{"C"});
}

TEST_F(ObjectsBrowserTest, RightButtonOnASectionAsksForAReplacement)
{
    load(sample);
    click(QStringLiteral("s2"));
    notifier->answers = {Notifier::Answer::No, Notifier::Answer::Yes};
    // Wherever the pointer is, the chosen entry counts.
    click(QStringLiteral("a"), Qt::RightButton);
    EXPECT_TRUE(listeners.replacements.isEmpty());
    click(QStringLiteral("a"), Qt::RightButton);
    EXPECT_EQ(listeners.replacements, QStringList{"S2"});
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("t70"));
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("t28"));
}

TEST_F(ObjectsBrowserTest, SelectingFromTheEditorReportsAgainOnlyWhenTold)
{
    load(sample);
    listeners.selections.clear();
    pane->selectObject(QStringLiteral("B"), false);
    pane->selectObject(QStringLiteral("B"), false);
    EXPECT_EQ(listeners.selections, QStringList{"B"});
    pane->selectObject(QStringLiteral("B"), true);
    EXPECT_EQ(listeners.selections, (QStringList{"B", "B"}));
    EXPECT_EQ(current(), QStringLiteral("b"));
    pane->selectObject(QStringLiteral("unknown"), true);
    EXPECT_EQ(current(), QStringLiteral("b"));
}

TEST_F(ObjectsBrowserTest, AControlMovedToAnotherSectionIsPlacedAgain)
{
    load(sample);
    ASSERT_TRUE(tree->changeNodeParentTo(QStringLiteral("A"), QStringLiteral("S2")));
    listeners.selections.clear();
    pane->selectObject(QStringLiteral("A"), true);
    EXPECT_EQ(shown(), QStringLiteral("r(s1(b),s2(c,a))"));
    EXPECT_EQ(current(), QStringLiteral("a"));
    EXPECT_EQ(listeners.selections, QStringList{"A"});
}

// Relinks a parent's children in the given order, as the page does after a move.
void relink(clsTree& tree, const QString& parent, const QStringList& order)
{
    for (qsizetype i = 0; i < order.size(); ++i) {
        auto node = tree.item(order[i]);
        node->setPreviousSiblingKey(i > 0 ? order[i - 1] : QString());
        node->setNextSiblingKey(i + 1 < order.size() ? order[i + 1] : QString());
    }
    tree.item(parent)->setFirstChildKey(order.first());
    tree.item(parent)->setLastChildKey(order.last());
}

struct OrderCase {
    const char* name;
    std::function<bool(clsTree&)> change;
    const char* moved;
    const char* shapeAfter;
};

class OrderCases : public ObjectsBrowserTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderCases, AMoveShowsTheTreesOrderAtOnce)
{
    const OrderCase& c = GetParam();
    load(sample);
    for (const char* open : {"r", "s1", "s2"})
        entry(QString::fromLatin1(open))->setExpanded(true);
    click(QStringLiteral("b"));
    ASSERT_TRUE(c.change(*tree));
    listeners.selections.clear();
    pane->selectObject(QString::fromLatin1(c.moved), true);
    EXPECT_EQ(shown(), QString::fromLatin1(c.shapeAfter));
    EXPECT_EQ(current(), QString::fromLatin1(c.moved).toLower());
    EXPECT_EQ(listeners.selections, QStringList{QString::fromLatin1(c.moved)});
    for (const char* open : {"r", "s1", "s2"})
        EXPECT_TRUE(entry(QString::fromLatin1(open))->isExpanded()) << open;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderCases,
    ::testing::Values(
        OrderCase{"SiblingsSwapped", [](clsTree& t) { relink(t, "S1", {"B", "A"}); return true; }, "A",
                  "r(s1(b,a),s2(c))"},
        OrderCase{"SectionsSwappedWithTheirControls", [](clsTree& t) { relink(t, "R", {"S2", "S1"}); return true; },
                  "S2", "r(s2(c),s1(a,b))"},
        OrderCase{"ASectionIntoAnotherKeepsItsControls",
                  [](clsTree& t) { return t.changeNodeParentTo("S2", "S1"); }, "S2", "r(s1(a,b,s2(c)))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectsBrowserTest, RenamingChangesOnlyTheChosenEntry)
{
    load(sample);
    click(QStringLiteral("a"));
    pane->nameChangedForCurrentNode(QStringLiteral("Total"));
    EXPECT_EQ(shown(), QStringLiteral("r(s1(Total,b),s2(c))"));
}

TEST_F(ObjectsBrowserTest, WithoutATreeThePaneIsEmpty)
{
    pane->refreshBrowser();
    pane->selectObject(QStringLiteral("A"), true);
    EXPECT_EQ(pane->tvTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(listeners.selections.isEmpty());
}

TEST_F(ObjectsBrowserTest, ClosingReleasesTheTreeAndTheListeners)
{
    load(sample);
    pane->close();
    EXPECT_EQ(pane->getObjectsTree(), nullptr);
    listeners.selections.clear();
    notifier->answers = {Notifier::Answer::Yes};
    pane->deleteObject();
    EXPECT_TRUE(listeners.deletions.isEmpty());
}

} // namespace
