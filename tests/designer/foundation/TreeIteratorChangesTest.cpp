#include "ITreeForwardIterator.h"
#include "ITreeRandomIterator.h"
#include "ITreeStuckIterator.h"
#include "TreeFixture.h"
#include "TreeWalks.h"
#include "clsTreeForwardIterator.h"
#include "clsTreeRandomIterator.h"
#include "clsTreeStuckIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// The iterators keep their positions under node keys; these cases change the tree while an
// iterator is held, as the page's re-ordering does, or as a careless caller might.

namespace {

// One iterator of each kind, stepped through its own interface.
struct Kind {
    const char* name;
    qint32 type;
    std::function<std::shared_ptr<IObject>(IObject&)> step;
    std::function<void(IObject&)> reset;
    std::function<bool(IObject&)> parsed; // false where the kind keeps no such flag
};

const Kind kinds[] = {
    {"forward", 0, [](IObject& it) { return dynamic_cast<ITreeForwardIterator&>(it).getNextNode(); },
     [](IObject& it) { dynamic_cast<ITreeForwardIterator&>(it).resetIterator(); },
     [](IObject& it) { return dynamic_cast<ITreeForwardIterator&>(it).getTreeHasBeenParsed(); }},
    {"random", 1, [](IObject& it) { return dynamic_cast<ITreeRandomIterator&>(it).getNextChild(); },
     [](IObject& it) { dynamic_cast<ITreeRandomIterator&>(it).resetIterator(); }, [](IObject&) { return false; }},
    {"stuck", 2, [](IObject& it) { return dynamic_cast<ITreeStuckIterator&>(it).getNextChild(); },
     [](IObject& it) { dynamic_cast<ITreeStuckIterator&>(it).resetIterator(); },
     [](IObject& it) { return dynamic_cast<ITreeStuckIterator&>(it).getTreeHasBeenParsed(); }},
};

TEST(TreeIteratorChanges, AResetOfATreeEmptiedUnderTheIteratorRaises5601)
{
    for (const Kind& kind : kinds) {
        auto tree = exampleTree();
        const auto it = tree->newTreeIterator(kind.type);
        ASSERT_TRUE(it) << kind.name;
        tree->removeAllNodes();
        try {
            kind.reset(*it);
            ADD_FAILURE() << kind.name << ": no error";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, interfaceError(5601)) << kind.name;
            EXPECT_EQ(e.source, QStringLiteral("Designer.clsTreeIterator.setRootNodeKey()")) << kind.name;
            EXPECT_TRUE(e.description.isEmpty()) << kind.name;
        }
        // Steps on the empty tree answer nothing, and raise nothing.
        EXPECT_EQ(kind.step(*it), nullptr) << kind.name;
        EXPECT_EQ(kind.step(*it), nullptr) << kind.name;
        if (kind.type == 2) {
            EXPECT_TRUE(dynamic_cast<ITreeStuckIterator&>(*it).getStuck()) << "set before the root key is taken";
        }

        // Filled again, with another root, a reset walks the new tree.
        ASSERT_TRUE(tree->addNode(control("X"), "X", QString(), 0));
        ASSERT_TRUE(tree->addNode(control("Y"), "Y", "X", 4));
        kind.reset(*it);
        EXPECT_EQ(answers(3, [&] { return kind.step(*it); }), "X Y -") << kind.name;
    }
    auto tree = exampleTree();
    const auto forward = iterator<clsTreeForwardIterator>(tree, 0);
    tree->removeAllNodes();
    tree->addNode(control("X"), "X", QString(), 0);
    forward->resetIterator();
    EXPECT_EQ(forward->getRootNodeKey(), "X");
    EXPECT_EQ(forward->getCurrentStopNodeKey(), "X");
    EXPECT_EQ(forward->getCount(), 1);
}

// The page re-orders a list it has read (first, last and sibling keys rewritten) and makes the
// new first child current; the walk goes on from there over the lists still to come.
TEST(TreeIteratorChanges, AWalkGoesOnFromTheNewFirstChildOfARelinkedList)
{
    struct Case {
        const char* order;
        const char* lists; // read after the relink
    };
    const Case cases[] = {
        {"C B A", "B:B1 | A:A1"},
        {"B C A", "B:B1 | A:A1"},
        {"A C B", "A:A1 | B:B1"},
        {"A B C", "A:A1 | B:B1"},
    };
    for (const Case& c : cases) {
        auto tree = makeTree({"R", "A:R", "A1:A", "B:R", "B1:B", "C:R"});
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setCurrentNodeKeyToRootNode();
        ASSERT_EQ(answers(4, [&] { return it->getNextChild(); }), "A B C -");

        const QStringList ids = QString::fromLatin1(c.order).split(' ');
        auto parent = tree->item("R");
        parent->setFirstChildKey(ids.first());
        parent->setLastChildKey(ids.last());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            tree->item(ids[i])->setPreviousSiblingKey(i > 0 ? ids[i - 1] : QString());
            tree->item(ids[i])->setNextSiblingKey(i + 1 < ids.size() ? ids[i + 1] : QString());
        }
        ASSERT_EQ(shape(*tree), (QStringLiteral("R(") + QString(c.order).replace("A", "A(A1)").replace("B", "B(B1)")
                                 .replace(' ', ',') + ")").toStdString());
        ASSERT_TRUE(it->setCurrentNode(ids.first(), false));
        // The current node is where the page put it, the list of its own not begun.
        EXPECT_EQ(lists(*it), c.lists) << c.order;
        EXPECT_TRUE(it->getTreeHasBeenParsed()) << c.order;

        // A fresh walk follows the new order too.
        auto forward = iterator<ITreeForwardIterator>(tree, 0);
        QString expected = QStringLiteral("R ") + QString(c.order).replace("A", "A A1").replace("B", "B B1");
        EXPECT_EQ(forwardWalk(*forward), expected.toStdString()) << c.order;
    }
}

// Nodes added or removed where the walk has not been yet: the walk hands out the tree as it
// then stands, each node once, and ends.
TEST(TreeIteratorChanges, ChangesAheadOfTheWalkAreSeenWhenTheWalkGetsThere)
{
    struct Case {
        const char* name;
        std::function<void(clsTree&)> change;
        const char* forward;     // the whole walk, the first step (R) taken before the change
        const char* stuckLists;  // the lists of a walk that had read the root's list before it
    };
    const Case cases[] = {
        {"leaf added to A", [](clsTree& t) { t.addNode(control("A3"), "A3", "A", 4); }, "R A A1 A2 A3 B",
         "A:A1,A2,A3"},
        {"section added last", [](clsTree& t) { t.addNode(control("C"), "C", "R", 4); t.addNode(control("C1"), "C1", "C", 4); },
         "R A A1 A2 B C C1", "A:A1,A2 | C:C1"},
        {"first leaf of A removed", [](clsTree& t) { t.removeNode("A1"); }, "R A A2 B", "A:A2"},
        {"B removed", [](clsTree& t) { t.removeNode("B"); }, "R A A1 A2", "A:A1,A2"},
        {"both leaves of A removed", [](clsTree& t) { t.removeNode("A1"); t.removeNode("A2"); }, "R A B", ""},
        {"leaf moved from A to B", [](clsTree& t) { t.changeNodeParentTo("A1", "B"); }, "R A A2 B A1", "A:A2 | B:A1"},
    };
    for (const Case& c : cases) {
        {
            auto tree = exampleTree();
            auto it = iterator<ITreeForwardIterator>(tree, 0);
            ASSERT_EQ(idOf(it->getNextNode()), "R");
            c.change(*tree);
            EXPECT_EQ("R " + forwardWalk(*it), c.forward) << c.name;
        }
        {
            auto tree = exampleTree();
            auto it = iterator<ITreeStuckIterator>(tree, 2);
            it->setStuck(false);
            it->setCurrentNodeKeyToRootNode();
            ASSERT_EQ(idOf(it->getNextChild()), "A");
            ASSERT_EQ(idOf(it->getNextChild()), "B");
            c.change(*tree);
            // The root's list ends where it stands (B was the last child read), and the walk
            // goes down into the lists below it.
            while (it->getNextChild())
                ;
            EXPECT_EQ(lists(*it), c.stuckLists) << c.name;
            EXPECT_TRUE(it->getTreeHasBeenParsed()) << c.name;
        }
    }
}

// Removing nodes under an iterator is outside what callers do; whatever the iterator then
// answers, it hands out no removed node, raises nothing on a step, and its walks end.
TEST(TreeIteratorChanges, NodesRemovedUnderAnIteratorAreNeverHandedOut)
{
    const char* const removed[] = {"A", "A1", "A2", "B"};
    for (const Kind& kind : kinds) {
        for (const char* key : removed) {
            for (int before = 1; before <= 4; ++before) {
                SCOPED_TRACE(testing::Message() << kind.name << " " << key << " after " << before << " steps");
                auto tree = exampleTree();
                auto it = tree->newTreeIterator(kind.type);
                if (kind.type == 2)
                    dynamic_cast<ITreeStuckIterator&>(*it).setStuck(false);
                for (int i = 0; i < before; ++i)
                    kind.step(*it);
                std::shared_ptr<clsTreeNode> gone;
                ASSERT_TRUE(tree->removeNode(key, &gone));
                QStringList goneKeys{key};
                if (gone->getChildrenCount() > 0)
                    goneKeys << QString(key) + "1" << QString(key) + "2";
                int steps = 0;
                for (; steps < 40 && !kind.parsed(*it); ++steps) {
                    std::shared_ptr<IObject> data;
                    ASSERT_NO_THROW(data = kind.step(*it));
                    EXPECT_FALSE(goneKeys.contains(idOf(data))) << idOf(data).toStdString();
                }
                EXPECT_TRUE(kind.type == 1 || kind.parsed(*it)) << "the walk did not end";
            }
        }
    }
}

// Random changes of the tree between random steps of all three iterators: nothing crashes,
// every step either answers or raises a designer error, and a walk always ends.
TEST(TreeIteratorChanges, WalksEndWhateverIsChangedBetweenSteps)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto tree = makeTree({"R"});
        QStringList keys{"R"};
        int made = 0;
        const auto addOne = [&] {
            const QString key = QStringLiteral("N%1").arg(++made);
            if (tree->addNode(control(key), key, keys[pick(keys.size())], pick(5)))
                keys << key;
        };
        for (int i = 0; i < 10; ++i)
            addOne();
        auto forward = iterator<ITreeForwardIterator>(tree, 0);
        auto stuck = iterator<ITreeStuckIterator>(tree, 2);
        auto randomIt = iterator<ITreeRandomIterator>(tree, 1);
        for (int round = 0; round < 60; ++round) {
            const QString any = keys[pick(keys.size())];
            try {
                switch (pick(14)) {
                case 0: tree->removeNode(any); break;
                case 1: addOne(); break;
                case 2: tree->changeNodeParentTo(any, keys[pick(keys.size())]); break;
                case 3: {
                    // A re-ordering as the page writes it: the list reversed.
                    auto parent = tree->item(any);
                    QStringList ids;
                    for (auto child = parent ? tree->item(parent->getFirstChildKey()) : nullptr; child && ids.size() < 50;
                         child = tree->item(child->getNextSiblingKey()))
                        ids.prepend(child->getKey());
                    if (ids.size() < 2)
                        break;
                    parent->setFirstChildKey(ids.first());
                    parent->setLastChildKey(ids.last());
                    for (qsizetype i = 0; i < ids.size(); ++i) {
                        tree->item(ids[i])->setPreviousSiblingKey(i > 0 ? ids[i - 1] : QString());
                        tree->item(ids[i])->setNextSiblingKey(i + 1 < ids.size() ? ids[i + 1] : QString());
                    }
                    break;
                }
                case 4: forward->setCurrentNode(any); forward->setUseStopNode(pick(2), pick(2)); break;
                case 5: forward->setMoveSideways(true); forward->getNextNode(); break;
                case 6: stuck->setCurrentNode(any, pick(2)); break;
                case 7: stuck->setUseStopNode(pick(2)); stuck->setStuck(pick(2)); break;
                case 8: stuck->setCurrentNodeCurrentChildAsNextSibling(any); break;
                case 9: stuck->setCurrentNodeNextSiblingAsCurrentNode(); stuck->getPreviousChild(); break;
                case 10: stuck->getNextStraightUpChild(); stuck->setChildParentAsCurrentNode(any); break;
                case 11: randomIt->setCurrentNode(any); randomIt->getPreviousChild(); break;
                case 12: randomIt->getNextChild(); stuck->getNextChild(); forward->getNextNode(); break;
                case 13:
                    if (pick(8) == 0) {
                        forward->resetIterator();
                        stuck->resetIterator();
                    }
                    break;
                }
            } catch (const RaisedError&) {
                // a reset of a tree whose root went, a current node that went
            }
            int steps = 0;
            for (; steps < 500 && !forward->getTreeHasBeenParsed(); ++steps)
                forward->getNextNode();
            ASSERT_LT(steps, 500) << "forward walk";
            const bool wasStuck = stuck->getStuck();
            stuck->setStuck(false);
            for (steps = 0; steps < 500 && !stuck->getTreeHasBeenParsed(); ++steps)
                stuck->getNextChild();
            ASSERT_LT(steps, 500) << "stuck walk";
            stuck->setStuck(wasStuck);
            if (const auto up = std::dynamic_pointer_cast<ITreeStuckIterator>(tree->newTreeIterator(2))) {
                up->setCurrentNode(keys[pick(keys.size())], false);
                for (steps = 0; steps < 500 && !up->getTreeHasBeenParsed(); ++steps)
                    up->getNextStraightUpNode();
                ASSERT_LT(steps, 500) << "climb";
            }
        }
    }
}

} // namespace

namespace {

// A node made current again whose list was left part-way goes on with the child last handed
// out for it, which comes once more; its other children follow as in any walk.
TEST(ForwardIteratorPositions, AListLeftPartWayHandsItsLastChildOutAgain)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeForwardIterator>(tree, 0);
    ASSERT_EQ(answers(3, [&] { return it->getNextNode(); }), "R A A1");
    ASSERT_TRUE(it->setCurrentNode("A"));
    EXPECT_EQ(forwardWalk(*it), "A1 A2 B");

    // Each iterator keeps its own positions: another walk of the same tree is not moved on.
    auto other = iterator<ITreeForwardIterator>(tree, 0);
    ASSERT_TRUE(other->setCurrentNode("A"));
    EXPECT_EQ(forwardWalk(*other), "A1 A2 B");
}

} // namespace
