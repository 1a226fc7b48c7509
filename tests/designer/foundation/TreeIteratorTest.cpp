#include "ITreeForwardIterator.h"
#include "ITreeRandomIterator.h"
#include "ITreeStuckIterator.h"
#include "TreeFixture.h"
#include "TreeWalks.h"
#include "clsTreeForwardIterator.h"
#include "clsTreeRandomIterator.h"
#include "clsTreeStuckIterator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ForwardCase {
    const char* name;
    std::function<void(ITreeForwardIterator&)> prepare;
    std::function<void(ITreeForwardIterator&, const QString&)> steer;
    const char* expected;
};

TEST(ForwardIterator, WalkOrders)
{
    const ForwardCase cases[] = {
        {"whole tree", {}, {}, "R A A1 A2 B"},
        {"sideways after A", {}, [](auto& it, const QString& id) { if (id == "A") it.setMoveSideways(true); },
         "R A B"},
        {"sideways after R", {}, [](auto& it, const QString& id) { if (id == "R") it.setMoveSideways(true); }, "R"},
        {"A and below", [](auto& it) { it.setCurrentNode("a"); it.setUseStopNode(true, true); }, {}, "A A1 A2"},
        {"below A", [](auto& it) { it.setCurrentNode("A"); it.setUseStopNode(true, false); }, {}, "A1 A2"},
        {"below the root", [](auto& it) { it.setCurrentNodeKeyToRootNode(); }, {}, "A A1 A2 B"},
        {"stop node back at the root",
         [](auto& it) { it.setCurrentNode("A"); it.setUseStopNode(true, false); it.setUseStopNode(false, false); }, {},
         "A1 A2 B"},
        {"steered descent",
         {},
         [](auto& it, const QString& id) {
             if (id == "R" || id == "A")
                 it.setUseStopNode(true, false);
             else
                 it.setMoveSideways(true);
         },
         "R A A1 A2"},
    };
    for (const ForwardCase& c : cases) {
        auto tree = exampleTree();
        auto it = iterator<ITreeForwardIterator>(tree, 0);
        if (c.prepare)
            c.prepare(*it);
        const std::string walk = forwardWalk(*it, c.steer ? [&](const QString& id) { c.steer(*it, id); }
                                                      : std::function<void(const QString&)>());
        EXPECT_EQ(walk, c.expected) << c.name;
        EXPECT_EQ(it->getNextNode(), nullptr) << c.name; // and stays ended
        EXPECT_TRUE(it->getTreeHasBeenParsed()) << c.name;
    }
}

TEST(ForwardIterator, StopNodeAndCurrentNode)
{
    auto tree = exampleTree();
    auto it = iterator<clsTreeForwardIterator>(tree, 0);
    EXPECT_EQ(it->getCount(), 5);
    EXPECT_EQ(it->getRootNodeKey(), "R");
    EXPECT_EQ(it->getCurrentNode(), nullptr); // quietly, unlike the stuck iterator
    EXPECT_FALSE(it->getUseNodeForCurrentNode());
    EXPECT_FALSE(it->setCurrentNode("Q"));
    EXPECT_TRUE(it->setCurrentNode(" a1 "));
    EXPECT_EQ(idOf(it->getCurrentNode()), "A1");
    it->setUseNodeForCurrentNode(false);
    EXPECT_FALSE(tree->item("A1")->getUseNode());
    it->setUseStopNode(true, false);
    EXPECT_EQ(it->getCurrentStopNodeKey(), "A1");
    EXPECT_TRUE(it->getUseStopNode());
    it->setUseStopNode(false, true);
    EXPECT_EQ(it->getCurrentStopNodeKey(), "R");
    EXPECT_EQ(it->getCurrentNode(), nullptr);
}

TEST(ForwardIterator, OneNodeTreeAndReset)
{
    auto tree = makeTree({"R"});
    auto it = iterator<ITreeForwardIterator>(tree, 0);
    EXPECT_EQ(answers(3, [&] { return it->getNextNode(); }), "R - -");
    EXPECT_TRUE(it->getTreeHasBeenParsed());
    it->resetIterator();
    EXPECT_FALSE(it->getTreeHasBeenParsed());
    EXPECT_EQ(idOf(it->getNextNode()), "R");
}

TEST(ForwardIterator, IteratorsOnOneTreeDoNotDisturbEachOther)
{
    auto tree = exampleTree();
    auto one = iterator<ITreeForwardIterator>(tree, 0);
    auto two = iterator<ITreeForwardIterator>(tree, 0);
    QStringList a, b;
    for (int i = 0; i < 6; ++i) {
        a << idOf(one->getNextNode());
        b << idOf(two->getNextNode());
        b << idOf(two->getNextNode());
    }
    EXPECT_EQ(a.join(' ').toStdString(), "R A A1 A2 B -");
    EXPECT_EQ(b.mid(0, 6).join(' ').toStdString(), "R A A1 A2 B -");
}

TEST(RandomIterator, StepsThroughOneNodesChildren)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeRandomIterator>(tree, 1);
    EXPECT_EQ(answers(5, [&] { return it->getNextChild(); }), "R A B - -");
    it->resetCurrentNodeCurrentChild();
    EXPECT_EQ(idOf(it->getNextChild()), "A");
    EXPECT_TRUE(it->setCurrentNode("A"));
    EXPECT_EQ(answers(3, [&] { return it->getPreviousChild(); }), "A2 A1 -");
    it->resetCurrentNodeCurrentChild();
    EXPECT_EQ(answers(3, [&] { return it->getNextChild(); }), "A1 A2 -");
    EXPECT_EQ(idOf(it->getPreviousChild()), "A1"); // the one before the last handed out
    EXPECT_FALSE(it->setCurrentNode("Q"));
    it->setCurrentNodeKeyToRootNode();
    EXPECT_EQ(answers(2, [&] { return it->getNextChild(); }), "B -"); // the root's list went on
}

struct StuckCase {
    const char* name;
    std::function<void(ITreeStuckIterator&)> prepare;
    int calls;
    const char* expected;
    bool parsedAtEnd;
};

TEST(StuckIterator, ListsOfTheWorkedExample)
{
    const auto walking = [](ITreeStuckIterator& it) { it.setStuck(false); };
    const StuckCase cases[] = {
        {"walking, root as a list of its own",
         [](auto& it) { it.setStuck(false); it.setRetrieveRootNodeAsChild(true); }, 11,
         "R - A B - A1 A2 - - - -", true},
        {"walking", walking, 10, "R A B - A1 A2 - - - -", true},
        {"stuck on A", [](auto& it) { it.setCurrentNode("A", false); }, 6, "A1 A2 - A1 A2 -", false},
        {"walking below A", [](auto& it) { it.setStuck(false); it.setCurrentNode("A", false); it.setUseStopNode(true); },
         5, "A1 A2 - - -", true},
        {"stuck on a leaf moves on", [](auto& it) { it.setCurrentNode("A2", false); }, 2, "- -", true},
        {"stuck on the last leaf ends", [](auto& it) { it.setCurrentNode("B", false); }, 1, "-", true},
    };
    for (const StuckCase& c : cases) {
        auto tree = exampleTree();
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        c.prepare(*it);
        EXPECT_EQ(answers(c.calls - 1, [&] { return it->getNextChild(); }), QString(c.expected).section(' ', 0, -2).toStdString())
            << c.name;
        EXPECT_FALSE(c.parsedAtEnd && it->getTreeHasBeenParsed()) << c.name << ": ended early";
        EXPECT_EQ(idOf(it->getNextChild()).toStdString(), QString(c.expected).section(' ', -1).toStdString()) << c.name;
        EXPECT_EQ(it->getTreeHasBeenParsed(), c.parsedAtEnd) << c.name;
    }
}

TEST(StuckIterator, AnEmptyListOfALeafMovesTheCurrentNodeOn)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    it->setCurrentNode("A2", false);
    EXPECT_EQ(it->getNextChild(), nullptr);
    EXPECT_EQ(idOf(it->getCurrentNode()), "B");
}

TEST(StuckIterator, WalkingListsAsTheWriterAndThePageReadThem)
{
    auto tree = makeTree({"R", "A:R", "A1:A", "A2:A", "B:R", "B1:B"});
    {
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setRetrieveRootNodeAsChild(true);
        EXPECT_EQ(lists(*it), "R:R | R:A,B | A:A1,A2 | B:B1");
    }
    {
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setCurrentNodeKeyToRootNode();
        EXPECT_EQ(lists(*it), "R:A,B | A:A1,A2 | B:B1");
    }
    {
        tree->item("A")->setUseNode(false); // the page skips the subtree of a node not in use
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setCurrentNodeKeyToRootNode();
        EXPECT_EQ(lists(*it, [&](ITreeStuckIterator& i) { return !tree->item(idOf(i.getCurrentNode()))->getUseNode(); }),
                  "R:A,B | B:B1");
    }
    {
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setCurrentNode("B", false);
        it->setUseStopNode(true);
        EXPECT_EQ(lists(*it), "B:B1");
    }
}

TEST(StuckIterator, EveryPairOfSiblings)
{
    auto tree = makeTree({"R", "A:R", "B:R", "C:R"});
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    it->setCurrentNode("R", false);
    it->resetCurrentNodeCurrentChild();
    EXPECT_EQ(it->getCurrentNodeNumberOfChildren(), 3);
    QStringList pairs;
    std::shared_ptr<IObject> outer = it->getNextChild();
    for (int guard = 0; outer && guard < 10; ++guard) {
        const QString id = idOf(outer);
        while (const auto inner = it->getNextChild())
            pairs << id + idOf(inner);
        outer = it->setCurrentNodeCurrentChildAsNextSibling(id);
    }
    EXPECT_EQ(pairs.join(' ').toStdString(), "AB AC BC");
}

TEST(StuckIterator, ClimbingMembers)
{
    auto tree = exampleTree();
    auto fresh = [&] {
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        return it;
    };
    auto it = fresh();
    it->setCurrentNode("A1", false);
    EXPECT_EQ(answers(3, [&] { return it->getNextStraightUpNode(); }), "A R -");
    EXPECT_TRUE(it->getTreeHasBeenParsed());
    it = fresh();
    EXPECT_EQ(answers(2, [&] { return it->getNextStraightUpNode(); }), "R -");

    const std::pair<const char*, const char*> siblings[] = {{"A1", "A2"}, {"A2", "B"}, {"B", "R"}};
    for (const auto& [from, to] : siblings) {
        it = fresh();
        it->setCurrentNode(from, false);
        it->setCurrentNodeNextSiblingAsCurrentNode();
        EXPECT_EQ(idOf(it->getCurrentNode()), to) << from;
        EXPECT_EQ(it->getTreeHasBeenParsed(), QString(to) == "R") << from;
    }

    it = fresh();
    EXPECT_FALSE(it->setChildParentAsCurrentNode("R"));
    EXPECT_TRUE(it->setChildParentAsCurrentNode("a1"));
    EXPECT_EQ(idOf(it->getCurrentNode()), "A");
    EXPECT_TRUE(it->setCurrentChild("A1"));
    EXPECT_EQ(idOf(it->getCurrentNodeCurrentChild()), "A1");
    EXPECT_EQ(idOf(it->getNextChild()), "A2");
    EXPECT_TRUE(it->setCurrentChild("Q")); // true whatever happened
}

TEST(StuckIterator, ClimbingContainersEndsAtTheTop)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    it->setStuck(false);
    it->setCurrentNode("A1", false);
    QStringList seen;
    for (int guard = 0; guard < 10 && !it->getTreeHasBeenParsed(); ++guard) {
        const QString id = idOf(it->getCurrentNode());
        seen << id;
        it->setCurrentNode(tree->item(id)->getParentKey(), true);
    }
    EXPECT_EQ(seen.join(' ').toStdString(), "A1 A R");
    EXPECT_FALSE(it->setCurrentNode("Q", false));
}

TEST(StuckIterator, PositioningAListOnAChild)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    it->setCurrentNode("R", false);
    EXPECT_EQ(idOf(it->getNextChild()), "A");
    EXPECT_EQ(idOf(it->setCurrentNodeCurrentChildAsNextSibling("A")), "B");
    EXPECT_EQ(it->setCurrentNodeCurrentChildAsNextSibling("A1"), nullptr); // not a child of R
    EXPECT_EQ(it->setCurrentNodeCurrentChildAsNextSibling("B"), nullptr); // B is the last
    it->setCurrentNode("Q", true);
    EXPECT_TRUE(it->getTreeHasBeenParsed());
    EXPECT_TRUE(it->setCurrentNodeCurrentChild("A"));
    EXPECT_FALSE(it->getTreeHasBeenParsed());
}

TEST(StuckIterator, UseFlagsOfChildAndParent)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    it->setCurrentNode("A", false);
    EXPECT_FALSE(it->getUseNodeForCurrentChild()); // none handed out yet
    it->getNextChild();
    EXPECT_TRUE(it->getUseNodeForCurrentChild());
    it->setUseNodeForCurrentChild(false);
    EXPECT_FALSE(tree->item("A1")->getUseNode());
    it->setUseNodeForCurrentParent(false);
    EXPECT_FALSE(tree->item("A")->getUseNode());
}

TEST(StuckIterator, NoCurrentNodeRaisesInsteadOfFailingSilently)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    EXPECT_EQ(it->getCurrentNodeNumberOfChildren(), 0);
    EXPECT_EQ(it->getCurrentNodeCurrentChild(), nullptr);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { it->getCurrentNode(); }, [&] { it->setUseNodeForCurrentParent(true); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, VbError::ObjectVariableNotSet);
            EXPECT_TRUE(e.source.startsWith("Designer.clsTreeStuckIterator."));
        }
    }
}

TEST(StuckIterator, AClimbFromOutsideTheStopSubtreeEndsTheWalk)
{
    struct Case {
        const char* name;
        const char* stop;
        const char* current; // outside the stop node's subtree, with no sibling on the way up
        std::function<std::shared_ptr<IObject>(ITreeStuckIterator&)> call;
    };
    const Case cases[] = {
        {"getNextChild", "A", "B", [](auto& it) { return it.getNextChild(); }},
        {"getPreviousChild", "B", "A1", [](auto& it) { return it.getPreviousChild(); }},
        {"setCurrentNodeNextSiblingAsCurrentNode", "A", "B",
         [](auto& it) { it.setCurrentNodeNextSiblingAsCurrentNode(); return nullptr; }},
    };
    for (const Case& c : cases) {
        auto tree = makeTree({"R", "A:R", "A1:A", "B:R"});
        auto it = iterator<ITreeStuckIterator>(tree, 2);
        it->setStuck(false);
        it->setCurrentNode(c.stop, false);
        it->setUseStopNode(true);
        it->setCurrentNode(c.current, false);
        EXPECT_EQ(c.call(*it), nullptr) << c.name;
        EXPECT_TRUE(it->getTreeHasBeenParsed()) << c.name;
    }
}

TEST(StuckIterator, ANodeAddedAfterTheResetHasAnEmptyPosition)
{
    auto tree = exampleTree();
    auto it = iterator<ITreeStuckIterator>(tree, 2);
    ASSERT_TRUE(tree->addNode(control("A3"), "A3", "A", 4));
    ASSERT_TRUE(tree->addNode(control("N"), "N", "A3", 4));
    it->setCurrentNode("A", false);
    EXPECT_EQ(answers(4, [&] { return it->getNextChild(); }), "A1 A2 A3 -");
    it->setCurrentNode("A3", false);
    EXPECT_EQ(it->getCurrentNodeCurrentChild(), nullptr);
    EXPECT_EQ(answers(3, [&] { return it->getNextChild(); }), "N - N");
}

TEST(TreeIteratorInit, WithoutATreeRaises5600)
{
    const std::pair<std::shared_ptr<ITreeIterator>, bool> cases[] = {
        {std::make_shared<clsTreeForwardIterator>(), true},
        {std::make_shared<clsTreeRandomIterator>(), false},
        {std::make_shared<clsTreeStuckIterator>(), false},
    };
    for (const auto& [it, described] : cases) {
        try {
            it->init(nullptr);
            ADD_FAILURE();
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, interfaceError(5600));
            EXPECT_EQ(e.source, "Designer.clsTreeIterator.init()");
            EXPECT_EQ(e.description, described ? e.source : QString());
        }
    }
    auto empty = std::make_shared<clsTree>();
    EXPECT_FALSE(std::make_shared<clsTreeStuckIterator>()->init(empty));
}

} // namespace
