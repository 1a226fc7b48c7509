#include "ITreeForwardIterator.h"
#include "ITreeRandomIterator.h"
#include "ITreeStuckIterator.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<FakeControl> dataOf(const clsTree& tree, const QString& key)
{
    return std::dynamic_pointer_cast<FakeControl>(tree.item(key)->getData());
}

TEST(TreeIteratorCreation, OneKindPerTypeAndNoneForAnEmptyTree)
{
    auto tree = makeTree({"R"});
    EXPECT_TRUE(std::dynamic_pointer_cast<ITreeForwardIterator>(tree->newTreeIterator(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ITreeRandomIterator>(tree->newTreeIterator(1)));
    const auto stuck = std::dynamic_pointer_cast<ITreeStuckIterator>(tree->newTreeIterator(2));
    ASSERT_TRUE(stuck);
    EXPECT_EQ(idOf(stuck->getNextChild()), "R");
    EXPECT_EQ(tree->newTreeIterator(5), nullptr);
    EXPECT_EQ(tree->newTreeIterator(-1), nullptr);
    auto empty = std::make_shared<clsTree>();
    for (qint32 type : {0, 1, 2})
        EXPECT_EQ(empty->newTreeIterator(type), nullptr) << type;
}

class TreeSubtreeCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = makeTree({"R", "S:R", "L1:S", "L2:S", "T:R"});
        original->item("L1")->setUseNode(false);
        original->addListenerTree(&listener);
    }

    QStringList journal;
    RecordingListener listener{journal, "1"};
    std::shared_ptr<clsTree> original;
    std::shared_ptr<clsTree> copy = makeTree({"old"});
};

TEST_F(TreeSubtreeCopy, CopiesOrReferencesTheSectionWithEverythingBelowIt)
{
    struct Case {
        bool references;
        bool copyOriginalUse;
        const char* useFlags; // S, L1, L2
    };
    const Case cases[] = {{false, false, "111"}, {false, true, "101"}, {true, false, "111"}, {true, true, "101"}};
    for (const Case& c : cases) {
        const auto top = dataOf(*original, "S");
        const bool built = c.references ? copy->buildTreeOfReferences(original, top, c.copyOriginalUse, true)
                                        : copy->buildTreeOfCopies(original, top, c.copyOriginalUse, true);
        ASSERT_TRUE(built);
        EXPECT_EQ(copy->getCount(), 3);
        EXPECT_EQ(copy->getRootNodeKey(), "S");
        EXPECT_EQ(shape(*copy), "S(L1,L2)");
        QString flags;
        for (const char* key : {"S", "L1", "L2"}) {
            flags += copy->item(key)->getUseNode() ? '1' : '0';
            const auto data = dataOf(*copy, key);
            const auto old = dataOf(*original, key);
            if (c.references)
                EXPECT_EQ(data, old) << key;
            else
                EXPECT_EQ(data->copiedFrom, old) << key;
        }
        EXPECT_EQ(flags.toStdString(), c.useFlags);
        // The top node keeps its links into the original tree.
        EXPECT_EQ(copy->item("S")->getParentKey(), "R");
        EXPECT_EQ(copy->item("S")->getNextSiblingKey(), "T");
    }
    EXPECT_TRUE(copy->removeNode("L1"));
    EXPECT_TRUE(journal.isEmpty()); // copied nodes have no listener
    EXPECT_EQ(original->getCount(), 5);
}

TEST_F(TreeSubtreeCopy, AFailedBuildLeavesAnEmptyTree)
{
    dataOf(*original, "L2")->failCopy = true;
    EXPECT_FALSE(copy->buildTreeOfCopies(original, dataOf(*original, "S"), false, true));
    EXPECT_EQ(copy->getCount(), 0);
    EXPECT_FALSE(copy->buildTreeOfReferences(original, control("Q"), false, true)); // not in the tree
    EXPECT_EQ(copy->getCount(), 0);
    EXPECT_FALSE(copy->buildTreeOfReferences(std::make_shared<clsTree>(), control("S"), false, true));
    EXPECT_FALSE(copy->buildTreeOfCopies(nullptr, control("S"), false, true));
    EXPECT_EQ(copy->getCount(), 0);
}

TEST_F(TreeSubtreeCopy, ANewTopDataObjectReplacesTheCopyOfTheOldOne)
{
    const auto newTop = control("S");
    ASSERT_TRUE(copy->copySubTreeWithNewTopNodeData(original, dataOf(*original, "S"), newTop));
    EXPECT_EQ(shape(*copy), "S(L1,L2)");
    EXPECT_EQ(dataOf(*copy, "S"), newTop);
    EXPECT_EQ(dataOf(*copy, "L2")->copiedFrom, dataOf(*original, "L2"));
    EXPECT_FALSE(copy->item("L1")->getUseNode()); // the old flags

    try {
        copy->copySubTreeWithNewTopNodeData(original, dataOf(*original, "S"), control("other"));
        ADD_FAILURE();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, VbError::ObjectVariableNotSet);
    }
    EXPECT_EQ(copy->getCount(), 0);
}

TEST(TreeCopyAll, CopiesEveryNodeWithItsLinksAndFlags)
{
    auto original = makeTree({"R", "A:R", "A1:A", "A2:A", "B:R"});
    original->item("A2")->setUseNode(false);
    auto copy = makeTree({"old", "x:old"});
    ASSERT_TRUE(copy->copyAllTree(original));
    EXPECT_EQ(shape(*copy), "R(A(A1,A2),B)");
    EXPECT_EQ(copy->getCount(), 5);
    EXPECT_FALSE(copy->item("A2")->getUseNode());
    EXPECT_EQ(dataOf(*copy, "A1")->copiedFrom, dataOf(*original, "A1"));
    EXPECT_EQ(copy->item(3)->getKey(), "A1"); // in the order of the store
}

TEST(TreeCopyAll, AFailedCopyEmptiesTheTreeAndRaisesTheFailure)
{
    auto original = exampleTree();
    dataOf(*original, "A2")->failCopy = true;
    auto copy = exampleTree();
    try {
        copy->copyAllTree(original);
        ADD_FAILURE();
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5003));
        EXPECT_EQ(e.source, "Designer.clsPropertySingle.getValue()");
    }
    EXPECT_EQ(copy->getCount(), 0);
    EXPECT_THROW(copy->copyAllTree(nullptr), RaisedError);
}

} // namespace
