#include "TreeFixture.h"
#include "frmLog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AddCase {
    const char* relative;
    qint32 relationship;
    const char* expected;
};

TEST(TreeAdd, RelationshipsPlaceTheNodeAmongTheRelativesSiblings)
{
    const AddCase cases[] = {
        {"C", 2, "R(P(A,B,C,N))"}, // next to the last: as last
        {"A", 3, "R(P(N,A,B,C))"}, // previous to the first: as first
        {"A", 2, "R(P(A,N,B,C))"},
        {"C", 3, "R(P(A,B,N,C))"},
        {"C", 0, "R(P(N,A,B,C))"},
        {"A", 1, "R(P(A,B,C,N))"},
        {"B", 4, "R(P(A,B(N),C))"},
        {"R", 2, "R(P(A,B,C),N)"}, // the root's key: always its last child
    };
    for (const AddCase& c : cases) {
        auto tree = makeTree({"R", "P:R", "A:P", "B:P", "C:P"});
        EXPECT_TRUE(tree->addNode(control("N"), "N", c.relative, c.relationship)) << c.relative;
        EXPECT_EQ(shape(*tree), c.expected) << c.relative << " " << c.relationship;
        EXPECT_EQ(tree->getCount(), 6);
        EXPECT_EQ(tree->item("P")->getCurrentChildKey(), "A"); // only a first child sets it
    }
}

TEST(TreeAdd, FirstNodeIsTheRootWhateverItsRelative)
{
    auto tree = std::make_shared<clsTree>();
    EXPECT_TRUE(tree->addNode(control("S"), "S", "-1", 2));
    EXPECT_EQ(tree->getRootNodeKey(), "S");
    EXPECT_EQ(tree->getRootNode()->getKey(), "S");
    EXPECT_TRUE(tree->addNode(control("A"), "A", "S", 4));
    EXPECT_EQ(tree->item("S")->getCurrentChildKey(), "A"); // set by the first child
}

TEST(TreeAdd, KeysAreTrimmedAndFoundInAnyLetterCase)
{
    auto tree = makeTree({"R"});
    EXPECT_TRUE(tree->addNode(control("D5"), "  D5 ", "R", 4));
    ASSERT_TRUE(tree->item("D5"));
    EXPECT_EQ(tree->item("D5")->getKey(), "D5");
    EXPECT_EQ(tree->item(" d5  "), tree->item("D5"));
    EXPECT_EQ(tree->item(2), tree->item("D5"));
    EXPECT_EQ(tree->item(3), nullptr);
    EXPECT_EQ(tree->item(0), nullptr);
    EXPECT_FALSE(tree->addNode(control("d5"), "d5", "R", 4));
    EXPECT_EQ(tree->getCount(), 2);
}

struct FailedAdd {
    const char* name;
    bool withData;
    const char* relative;
    qint32 relationship;
};

struct LookupCase {
    const char* key;
    bool contained;
    bool heldExactly;
};

TEST(TreeLookup, ContainsAnswersAsItemAndANodeIsHeldOnlyUnderItsExactKey)
{
    auto tree = makeTree({"R", "D5:R"});
    const auto d5 = tree->item("D5");
    ASSERT_TRUE(d5);
    const LookupCase cases[] = {
        {"D5", true, true},
        {"d5", true, false},    // found in any letter case, held under one
        {" D5  ", true, false}, // trimmed by the lookup
        {"D6", false, false},
        {"", false, false},
        {"   ", false, false},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(tree->contains(c.key), tree->item(c.key) != nullptr) << c.key;
        EXPECT_EQ(tree->contains(c.key), c.contained) << c.key;
        EXPECT_EQ(tree->holdsUnder(*d5, c.key), c.heldExactly) << c.key;
    }
    ASSERT_TRUE(tree->removeNode("D5"));
    EXPECT_FALSE(tree->contains("D5"));
    EXPECT_FALSE(tree->holdsUnder(*d5, "D5"));
}

TEST(TreeAdd, AFailedAddLeavesTheTreeAsItWas)
{
    const FailedAdd cases[] = {
        {"missing relative", true, "X", 4},
        {"root key in other case", true, "r", 2},
        {"no data", false, "R", 4},
        {"empty relative", true, "", 4},
        {"blank relative", true, "   ", 2},
        {"unknown relationship", true, "A", 9},
        {"own key as relative", true, "N", 4},
    };
    for (const FailedAdd& c : cases) {
        auto tree = makeTree({"R", "A:R"});
        EXPECT_FALSE(tree->addNode(c.withData ? control("N") : nullptr, "N", c.relative, c.relationship)) << c.name;
        EXPECT_EQ(tree->getCount(), 2) << c.name;
        EXPECT_EQ(tree->item("N"), nullptr) << c.name;
        EXPECT_EQ(shape(*tree), "R(A)") << c.name;
        EXPECT_TRUE(tree->addNode(control("N"), "N", "A", 2)) << c.name; // the key is free
        EXPECT_EQ(shape(*tree), "R(A,N)") << c.name;
    }
}

class TreeRemove : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = makeTree({"R", "X:R", "A:X", "A1:A", "A2:A", "B:X", "Y:R"});
        tree->addListenerTree(&first);
        tree->addListenerTree2(&second);
    }

    QStringList journal;
    RecordingListener first{journal, "1"};
    RecordingListener second{journal, "2"};
    std::shared_ptr<clsTree> tree;
};

TEST_F(TreeRemove, ReportsEveryNodeChildrenFirstToBothListenersInTurn)
{
    std::shared_ptr<clsTreeNode> erased;
    ASSERT_TRUE(tree->removeNode("X", &erased));
    EXPECT_EQ(journal.join(' '), "1:A1 2:A1 1:A2 2:A2 1:A 2:A 1:B 2:B 1:X 2:X");
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased->getKey(), "X");
    EXPECT_EQ(idOf(erased->getData()), "X");
    EXPECT_EQ(shape(*tree), "R(Y)");
    EXPECT_EQ(tree->getCount(), 2);
    EXPECT_EQ(tree->item("A1"), nullptr);
}

TEST_F(TreeRemove, AMissingKeyAnswersFalseWithoutEvents)
{
    EXPECT_FALSE(tree->removeNode("Q"));
    EXPECT_FALSE(tree->removeNode(" X")); // looked up as given
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(tree->getCount(), 7);
}

TEST_F(TreeRemove, AFailingListenerNeitherStopsTheRemovalNorSilencesTheOther)
{
    first.failOn = "A1";
    second.failOn = "A";
    frmLog::instance().clearLog();
    EXPECT_TRUE(tree->removeNode("X"));
    EXPECT_EQ(journal.join(' '), "1:A1 2:A1 1:A2 2:A2 1:A 2:A 1:B 2:B 1:X 2:X");
    EXPECT_EQ(shape(*tree), "R(Y)");
    EXPECT_EQ(tree->getCount(), 2);
    const QString trace = frmLog::instance().rtbLog()->toPlainText();
    EXPECT_EQ(trace.count("Designer.clsTree.dispatchNodeDeleted()"), 2) << trace.toStdString();
    EXPECT_TRUE(trace.contains("Listener")) << trace.toStdString();
}

TEST_F(TreeRemove, WithoutDispatchTheSameNodesGoSilently)
{
    tree->setDispatchEvents(false);
    EXPECT_TRUE(tree->removeNode("X"));
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(shape(*tree), "R(Y)");
    EXPECT_EQ(tree->getCount(), 2);
}

TEST_F(TreeRemove, RemovingTheRootEmptiesTheStoreButKeepsTheRootKey)
{
    EXPECT_TRUE(tree->removeNode("R"));
    EXPECT_EQ(journal.size(), 14);
    EXPECT_EQ(journal.last(), "2:R");
    EXPECT_EQ(tree->getCount(), 0);
    EXPECT_EQ(tree->getRootNodeKey(), "R");
    EXPECT_EQ(tree->getRootNode(), nullptr);
}

TEST_F(TreeRemove, RemoveAllNodesSendsNothingAndTheNextNodeIsTheRoot)
{
    tree->removeAllNodes();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(tree->getCount(), 0);
    EXPECT_EQ(tree->getRootNodeKey(), "R");
    EXPECT_EQ(tree->getRootNode(), nullptr);
    EXPECT_TRUE(tree->addNode(control("S"), "S", "R", 4));
    EXPECT_EQ(tree->getRootNodeKey(), "S");
}

TEST(TreeRemoveLinks, TheRemainingSiblingsAreRelinked)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A", "R(P(B,C))"}, {"B", "R(P(A,C))"}, {"C", "R(P(A,B))"}};
    for (const auto& [key, expected] : cases) {
        auto tree = makeTree({"R", "P:R", "A:P", "B:P", "C:P"});
        EXPECT_TRUE(tree->removeNode(key));
        EXPECT_EQ(shape(*tree), expected);
        EXPECT_EQ(tree->item("P")->getChildrenCount(), 2);
    }
}

TEST(TreeRemoveLinks, RemovingTheOnlyChildClearsTheParentsChildKeys)
{
    auto tree = makeTree({"R", "P:R", "A:P"});
    EXPECT_TRUE(tree->removeNode("A"));
    const auto p = tree->item("P");
    EXPECT_EQ(p->getChildrenCount(), 0);
    EXPECT_TRUE(p->getFirstChildKey().isEmpty());
    EXPECT_TRUE(p->getLastChildKey().isEmpty());
    EXPECT_TRUE(p->getCurrentChildKey().isEmpty());
    EXPECT_TRUE(tree->addNode(control("N"), "N", "P", 4));
    EXPECT_EQ(shape(*tree), "R(P(N))");
}

TEST(TreeRemoveLinks, LongChainsAndDeepNestingAreRemovedWithoutRecursion)
{
    constexpr int n = 100000;
    auto wide = makeTree({"R"});
    for (int i = 0; i < n; ++i)
        wide->addNode(control(QString::number(i)), QString::number(i), "R", 4);
    QStringList journal;
    RecordingListener listener(journal, "");
    wide->addListenerTree(&listener);
    EXPECT_TRUE(wide->removeNode("R"));
    ASSERT_EQ(journal.size(), n + 1);
    EXPECT_EQ(journal.first(), ":0");
    EXPECT_EQ(journal.at(n - 1), ":" + QString::number(n - 1));
    EXPECT_EQ(journal.last(), ":R");

    auto deep = makeTree({"0"});
    for (int i = 1; i < n; ++i)
        deep->addNode(control(QString::number(i)), QString::number(i), QString::number(i - 1), 4);
    EXPECT_TRUE(deep->removeNode("1"));
    EXPECT_EQ(deep->getCount(), 1);
    EXPECT_EQ(deep->item("0")->getChildrenCount(), 0);
}

TEST(TreeMove, ALeafMovesSilentlyToTheEndOfItsNewParent)
{
    auto tree = makeTree({"R", "S:R", "A:S", "B:S", "C:S", "T:R", "D:T"});
    QStringList journal;
    RecordingListener listener(journal, "1");
    tree->addListenerTree(&listener);
    tree->item("B")->setUseNode(false);
    EXPECT_TRUE(tree->changeNodeParentTo("B", "T"));
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(shape(*tree), "R(S(A,C),T(D,B))");
    EXPECT_TRUE(tree->item("B")->getUseNode());
    EXPECT_TRUE(tree->getDispatchEvents());
    EXPECT_EQ(tree->getCount(), 7);
}

TEST(TreeMove, ANodeMovesWithItsWholeSubtree)
{
    auto tree = exampleTree();
    EXPECT_TRUE(tree->changeNodeParentTo("A", "B"));
    EXPECT_EQ(shape(*tree), "R(B(A(A1,A2)))");
    EXPECT_EQ(tree->getCount(), 5);
    EXPECT_TRUE(tree->changeNodeParentTo("A1", "A")); // within the same parent: to the end
    EXPECT_EQ(shape(*tree), "R(B(A(A2,A1)))");
}

TEST(TreeMove, RefusedMovesChangeNothing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A", "A"}, {"A", "A2"}, {"R", "B"}, {"Q", "B"}, {"A", "Q"}};
    for (const auto& [node, parent] : cases) {
        auto tree = exampleTree();
        tree->setDispatchEvents(false);
        EXPECT_FALSE(tree->changeNodeParentTo(node, parent)) << node << " to " << parent;
        EXPECT_EQ(shape(*tree), "R(A(A1,A2),B)");
        EXPECT_FALSE(tree->getDispatchEvents());
    }
}

TEST(TreeNode, ANodeNeverNamesItselfAsItsSibling)
{
    auto tree = makeTree({"R", "D5:R"});
    const auto node = tree->item("D5");
    node->setNextSiblingKey("X");
    for (const QString& own : {QString("D5"), QString("d5")}) {
        try {
            node->setNextSiblingKey(own);
            ADD_FAILURE() << "accepted " << own.toStdString();
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, interfaceError(1000));
            EXPECT_EQ(e.source, "Designer.clsTreeNode");
            EXPECT_TRUE(e.description.isEmpty());
        }
        EXPECT_THROW(node->setPreviousSiblingKey(own), RaisedError);
    }
    EXPECT_EQ(node->getNextSiblingKey(), "X");
    EXPECT_TRUE(node->getPreviousSiblingKey().isEmpty());
}

TEST(TreeNode, ChildrenCountRefusesNegativeAndZeroClearsTheChildKeys)
{
    auto tree = exampleTree();
    const auto a = tree->item("A");
    try {
        a->setChildrenCount(-1);
        ADD_FAILURE();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(1000));
        EXPECT_EQ(e.source, "Designer.clsTreeNode.setChildrenCount()");
        EXPECT_EQ(e.description, "Designer.clsTreeNode.setChildrenCount()");
    }
    EXPECT_EQ(a->getChildrenCount(), 2);
    a->setChildrenCount(0);
    EXPECT_TRUE(a->getFirstChildKey().isEmpty());
    EXPECT_TRUE(a->getLastChildKey().isEmpty());
    EXPECT_TRUE(a->getCurrentChildKey().isEmpty());
}

TEST(TreeObject, ATreeAnswersItsClassNumberAndMakesNoCopyOfItself)
{
    auto tree = exampleTree();
    EXPECT_EQ(tree->getClassIdAsString(), "23");
    EXPECT_EQ(tree->generateCopy(-1), nullptr);
}

} // namespace

// What the page's section index relies on: any change of a node's children gives the node a
// new revision, and a change further down leaves it.
TEST(TreeRevision, EveryChangeOfTheChildrenAndNoOtherGivesANewRevision)
{
    struct Case {
        const char* change;
        std::function<bool(clsTree&)> apply;
        bool changesP;
    };
    const Case cases[] = {
        {"child added", [](clsTree& t) { return t.addNode(control("N"), "N", "P", 4); }, true},
        {"sibling added", [](clsTree& t) { return t.addNode(control("N"), "N", "A", 2); }, true},
        {"child removed", [](clsTree& t) { return t.removeNode("B"); }, true},
        {"child moved away", [](clsTree& t) { return t.changeNodeParentTo("B", "Q"); }, true},
        {"child moved in", [](clsTree& t) { return t.changeNodeParentTo("X", "P"); }, true},
        {"siblings relinked", [](clsTree& t) { t.item("P")->setFirstChildKey("A"); return true; }, true},
        {"grandchild added", [](clsTree& t) { return t.addNode(control("N"), "N", "A", 4); }, false},
        {"node moved elsewhere", [](clsTree& t) { return t.changeNodeParentTo("X", "R"); }, false},
    };
    for (const Case& c : cases) {
        auto tree = makeTree({"R", "P:R", "A:P", "B:P", "C:P", "Q:R", "X:Q"});
        const quint64 before = tree->item("P")->getChildrenRevision();
        ASSERT_TRUE(c.apply(*tree)) << c.change;
        EXPECT_EQ(tree->item("P")->getChildrenRevision() != before, c.changesP) << c.change;
    }
    // A node made again under the same key never answers an old revision.
    auto tree = makeTree({"R", "P:R"});
    const quint64 old = tree->item("P")->getChildrenRevision();
    tree->removeAllNodes();
    tree = makeTree({"R", "P:R"});
    EXPECT_NE(tree->item("P")->getChildrenRevision(), old);
}
