#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Nodes reachable from a key through the child chains, the node itself included.
int reachable(const clsTree& tree, const QString& key, int depth = 0)
{
    const auto node = tree.item(key);
    if (!node || depth > 200)
        return 0;
    int count = 1;
    QString childKey = node->getFirstChildKey();
    for (qint32 i = 0; i < node->getChildrenCount(); ++i) {
        const auto child = tree.item(childKey);
        if (!child)
            break;
        count += reachable(tree, childKey, depth + 1);
        childKey = child->getNextSiblingKey();
    }
    return count;
}

// Any sequence of adds (every relationship, keys in either letter case, relatives that may be
// missing), removals and moves leaves a tree whose links agree both ways, where every node in
// the store is reachable from the root, a refused add changes nothing, and a removal takes out
// and reports exactly the removed node's subtree.
TEST(TreeConsistency, LinksHoldThroughAnySequenceOfAddsRemovalsAndMoves)
{
    for (unsigned seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto tree = makeTree({"R"});
        QStringList journal;
        RecordingListener listener(journal, "1");
        tree->addListenerTree(&listener);
        QStringList keys{"R", "missing"};
        int made = 0;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(step);
            const QString any = keys[pick(keys.size())];
            const qint32 before = tree->getCount();
            switch (pick(4)) {
            case 0:
            case 1: {
                QString key = QStringLiteral("N%1").arg(++made);
                if (pick(5) == 0)
                    key = key.toLower();
                if (tree->addNode(control(key), key, keys[pick(keys.size())], pick(6))) {
                    ASSERT_EQ(tree->getCount(), before + 1);
                    keys << key;
                } else {
                    ASSERT_EQ(tree->getCount(), before);
                    ASSERT_EQ(tree->item(key), nullptr);
                }
                break;
            }
            case 2: {
                if (any == QLatin1String("R"))
                    break;
                journal.clear();
                const int subtree = reachable(*tree, any);
                if (tree->removeNode(any)) {
                    ASSERT_EQ(tree->getCount(), before - subtree);
                    ASSERT_EQ(journal.size(), subtree);
                    ASSERT_EQ(journal.last(), "1:" + tree->trimBlanks(any)) << "the removed node is reported last";
                }
                break;
            }
            case 3:
                journal.clear();
                tree->changeNodeParentTo(any, keys[pick(keys.size())]);
                ASSERT_EQ(tree->getCount(), before);
                ASSERT_TRUE(journal.isEmpty());
                break;
            }
            const std::string links = shape(*tree);
            ASSERT_EQ(links.find('!'), std::string::npos) << links;
            ASSERT_EQ(reachable(*tree, "R"), tree->getCount()) << links;
        }
    }
}

} // namespace
