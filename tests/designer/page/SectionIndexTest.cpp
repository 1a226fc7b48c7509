#include "PageTestSupport.h"

#include "PropertyBase.h"
#include "RaisedError.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsContainer.h"
#include "clsTree.h"

#include <optional>

using ControlValues::put;

namespace {

// What the page answered before it had an index: at each level the first child section in
// sibling order that holds the point, up to the first leaf control.
std::optional<std::string> walkedSection(clsTree& tree, float x, float y)
{
    auto holds = [](const std::shared_ptr<IGeneralControl>& s, float px, float py) {
        return !(py < topOf(s) || py >= topOf(s) + heightOf(s)) && !(px < leftOf(s) || px >= leftOf(s) + widthOf(s));
    };
    auto current = ControlValues::inTree(tree, tree.getRootNodeKey());
    if (!current || !holds(current, x, y))
        return std::nullopt;
    x -= leftOf(current);
    y -= topOf(current);
    for (bool descended = true; descended;) {
        descended = false;
        for (const auto& child : childrenOf(tree, current->getId())) {
            if (!ControlValues::isSection(child))
                break;
            if (holds(child, x, y)) {
                x -= leftOf(child);
                y -= topOf(child);
                current = child;
                descended = true;
                break;
            }
        }
    }
    return current->getId().toStdString();
}

class SectionIndexTest : public PageTest {
protected:
    // Every point of the page on a grid of half cells, and a few beyond it, answers as the
    // walk answers.
    void expectAsWalked(const char* after)
    {
        for (float y = -1.0f; y <= 32.0f; y += 0.5f)
            for (float x = -1.0f; x <= 41.0f; x += 6.5f) {
                float fx = x, fy = y;
                auto found = std::dynamic_pointer_cast<IGeneralControl>(page->findContainerForPosition(fx, fy));
                const auto expected = walkedSection(*page->getControls(), x, y);
                ASSERT_EQ(found ? std::optional<std::string>(found->getId().toStdString()) : std::nullopt, expected)
                    << after << " at " << x << "," << y;
            }
    }
};

} // namespace

TEST_F(SectionIndexTest, FollowsEveryChangeOfTheSectionsAndTheirTree)
{
    root();
    auto a = section(2);
    ASSERT_TRUE(a);
    put(a->getHeight(), 8.0f);
    auto b = section(10);
    ASSERT_TRUE(b);
    put(b->getHeight(), 10.0f);
    auto c = section(20);
    ASSERT_TRUE(c && c->getContainerId() == a->getContainerId());
    auto inner = page->CreateContainer(0, 12, 0, QString());
    ASSERT_TRUE(inner && inner->getContainerId() == b->getId());
    expectAsWalked("creation");
    float h = 6, w = 40, x = 0, y = 22;
    bool raise = false;
    ASSERT_TRUE(page->moveContainer(c, x, y, h, w, raise));
    expectAsWalked("c moved by the page");

    put(a->getHeight(), 12.0f); // now overlapping b: a comes first among the siblings
    expectAsWalked("a height set directly");
    put(c->getPosTop(), 1.0f);
    expectAsWalked("c moved above a, out of sibling order");
    page->orderControls();
    expectAsWalked("siblings put in reading order");

    UndoJournal::emptyStores();
    UndoJournal::backupControlData(b, UndoJournal::positioningStore());
    put(b->getPosTop(), 25.0f);
    put(b->getHeight(), 3.0f);
    expectAsWalked("b moved");
    UndoJournal::restoreOldPositioningValues(page->getControls(), UndoJournal::positioningStore());
    UndoJournal::emptyStores();
    expectAsWalked("b's move undone");

    auto replacing = page->CreateContainer(0, 0, 0, a->getId());
    ASSERT_TRUE(replacing);
    put(replacing->getPosTop(), 14.0f);
    expectAsWalked("a replaced");

    ASSERT_TRUE(page->deleteControl(b->getId()));
    expectAsWalked("b deleted with its inner section");

    // As a template is read: a node added to the tree directly.
    auto read = std::make_shared<clsContainer>();
    read->setId(QStringLiteral("read"));
    read->setContainerId(page->getControls()->getRootNodeKey());
    setRect(read, 0, 0.5f, 1, 40);
    ASSERT_TRUE(page->getControls()->addNode(read, read->getId(), page->getControls()->getRootNodeKey(), 0));
    expectAsWalked("a section read into the tree first");

    page->getControls()->removeAllNodes();
    expectAsWalked("the tree emptied");
}

TEST_F(SectionIndexTest, AGeometryWithoutAValueRaisesWhereTheWalkReachesIt)
{
    root();
    auto a = section(2);
    ASSERT_TRUE(a);
    put(a->getHeight(), 8.0f);
    auto b = section(10);
    ASSERT_TRUE(b && b->getContainerId() == a->getContainerId());
    float x = 1, y = 3;
    ASSERT_TRUE(page->findContainerForPosition(x, y));
    b->getHeight()->setValueState(PropertyBase::StateNoValue);
    // a holds the point before the walk reaches b; past a, b is read and raises.
    x = 1;
    y = 3;
    EXPECT_EQ(std::dynamic_pointer_cast<IGeneralControl>(page->findContainerForPosition(x, y)), a);
    x = 1;
    y = 12;
    try {
        page->findContainerForPosition(x, y);
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, PropertyBase::NoValueError);
        EXPECT_TRUE(error.source.endsWith(QStringLiteral(".fincContainerAndAvailableSpaceForPosition()")))
            << error.source.toStdString();
    }
    put(b->getHeight(), 5.0f);
    expectAsWalked("b's height given again");
}
