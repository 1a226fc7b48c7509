#include "PageTestSupport.h"

#include "Notifier.h"
#include "clsContainer.h"
#include "clsIPage.h"
#include "clsLabelControl.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsTree.h"

namespace {
// Builds trees by hand, so every rectangle is exactly what the case needs.
class PositioningTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        tree = page->getControls();
    }
    std::shared_ptr<IGeneralControl> add(std::shared_ptr<IGeneralControl> c, const QString& id, const QString& parent,
                                         float top, float height, float width = 40, float left = 0)
    {
        c->setId(id);
        c->setContainerId(parent, parent.isEmpty());
        setRect(c, left, top, height, width);
        ControlValues::put(c->getName(), "n" + id);
        ControlValues::put(c->getVisible(), true);
        ControlValues::put(c->getRuntimeUse(), true);
        EXPECT_TRUE(tree->addNode(ControlValues::object(c), id, parent, 4));
        return c;
    }
    std::shared_ptr<IGeneralControl> sectionAt(const QString& id, const QString& parent, float top, float height,
                                               bool mayGrow = false)
    {
        auto s = add(std::make_shared<clsContainer>(), id, parent, top, height);
        ControlValues::put(s->getMayGrowVertically(), mayGrow);
        return s;
    }
    std::shared_ptr<IGeneralControl> labelAt(const QString& id, const QString& parent, float top, float height,
                                             float width = 3, float left = 0)
    {
        return add(std::make_shared<clsLabelControl>(), id, parent, top, height, width, left);
    }

    std::shared_ptr<clsTree> tree;
    clsIPage service;
    QString name;
};
}

TEST_F(PositioningTest, InsideTestMeasuresTheOverflow)
{
    auto s = sectionAt("S", "", 0, 10);
    struct Case {
        float top, left;
        bool inside;
        float vDif;
    } cases[] = {{8, 0, true, 0}, {9, 0, false, 1}, {-3, -2, true, 0}};
    for (const Case& c : cases) {
        auto l = labelAt("L" + QString::number(c.top), "S", c.top, 2, 3, c.left);
        float vDif = -1, hDif = -1;
        EXPECT_EQ(service.isControlInsideItsContainer(l, s, vDif, hDif), c.inside) << c.top;
        EXPECT_FLOAT_EQ(vDif, c.vDif);
        EXPECT_FLOAT_EQ(hDif, 0);
    }
}

TEST_F(PositioningTest, TouchingOrOneWayIntersectingSiblingsDoNotOverlap)
{
    auto s = sectionAt("S", "", 0, 20);
    labelAt("A", "S", 0, 2, 3, 0);
    labelAt("B", "S", 2, 2, 3, 0);  // touches A's bottom
    labelAt("C", "S", 0, 2, 3, 10); // beside A
    EXPECT_EQ(service.isControlOverlappingAnySibling(nullptr, s, true, tree, false, name), clsIPage::NoOverlap);
}

TEST_F(PositioningTest, AllChildrenCheckNamesTheLastIntersectingSibling)
{
    auto s = sectionAt("S", "", 0, 20);
    labelAt("A", "S", 0, 2);
    labelAt("B", "S", 1, 2);
    labelAt("C", "S", 2, 2);
    EXPECT_EQ(service.isControlOverlappingAnySibling(nullptr, s, true, tree, false, name), clsIPage::Overlap);
    EXPECT_EQ(name, "nC");
}

TEST_F(PositioningTest, ReplacementOverlapIsExcusedOnlyWhenCheckingTheTemplate)
{
    auto root = sectionAt("R", "", 0, 30);
    auto a = sectionAt("A", "R", 0, 5);
    auto b = sectionAt("B", "R", 0, 5);
    ControlValues::section(b)->setReplacesContainerId("A");
    ControlValues::section(a)->setReplacingContainerId("B");
    EXPECT_EQ(service.isControlOverlappingAnySibling(b, root, false, tree, true, name), clsIPage::NoOverlap);
    EXPECT_EQ(service.isControlOverlappingAnySibling(b, root, false, tree, false, name), clsIPage::Overlap);
    ControlValues::put(a->getVisible(), false);
    EXPECT_EQ(service.isControlOverlappingAnySibling(b, root, false, tree, false, name), clsIPage::NoOverlap);
}

TEST_F(PositioningTest, ResizingTheRootAnswers4)
{
    auto root = sectionAt("R", "", 0, 30);
    EXPECT_EQ(service.resizeControl2(tree, root, true, 0, 0, 50, 40, true), clsIPage::ContainerNotCurrent);
    EXPECT_FLOAT_EQ(heightOf(root), 30);
}

TEST_F(PositioningTest, GrowingALeafGrowsItsSectionAndPushesTheSectionsBelow)
{
    sectionAt("R", "", 0, 30);
    auto s = sectionAt("S", "R", 0, 5, true);
    auto t = sectionAt("T", "R", 5, 5);
    auto u = sectionAt("U", "R", 10, 5);
    auto l = labelAt("L", "S", 0, 1);
    EXPECT_EQ(service.resizeControl2(tree, l, true, 0, 0, 7, 3, true), clsIPage::FitsAfterMovingOthers);
    EXPECT_FLOAT_EQ(heightOf(s), 7);
    EXPECT_FLOAT_EQ(topOf(t), 7);
    EXPECT_FLOAT_EQ(topOf(u), 12);
}

TEST_F(PositioningTest, ImpossibleOrTrialResizesLeaveEverythingAsItWas)
{
    sectionAt("R", "", 0, 30);
    auto s = sectionAt("S", "R", 0, 5, true);
    auto t = sectionAt("T", "R", 5, 5);
    auto l = labelAt("L", "S", 0, 1);
    EXPECT_EQ(service.resizeControl2(tree, l, false, 0, 0, 7, 3, true), clsIPage::FitsAfterMovingOthers);
    EXPECT_FLOAT_EQ(heightOf(l), 1);
    EXPECT_FLOAT_EQ(heightOf(s), 5);
    EXPECT_FLOAT_EQ(topOf(t), 5);

    ControlValues::put(s->getMayGrowVertically(), false);
    EXPECT_EQ(service.resizeControl2(tree, l, true, 0, 0, 7, 3, true), clsIPage::Impossible);
    EXPECT_FLOAT_EQ(heightOf(l), 1);
    EXPECT_FLOAT_EQ(heightOf(s), 5);
    EXPECT_FLOAT_EQ(topOf(t), 5);
}

TEST_F(PositioningTest, ShrinkingASectionBelowItsChildrenIsImpossible)
{
    sectionAt("R", "", 0, 30);
    auto s = sectionAt("S", "R", 0, 5);
    labelAt("L", "S", 3, 1);
    EXPECT_EQ(service.resizeControl2(tree, s, true, 0, 0, 2, 40, true), clsIPage::Impossible);
    EXPECT_FLOAT_EQ(heightOf(s), 5);
}

TEST_F(PositioningTest, ASectionPushedByTheSiblingAboveMovesToItsBottom)
{
    sectionAt("R", "", 0, 30);
    sectionAt("A", "R", 0, 5);
    auto b = sectionAt("B", "R", 8, 5);
    auto c = sectionAt("C", "R", 20, 5);
    EXPECT_EQ(service.resizeControl2(tree, b, true, 0, 3, 5, 40, true), clsIPage::Fits);
    EXPECT_FLOAT_EQ(topOf(b), 5);
    EXPECT_FLOAT_EQ(topOf(c), 20);
}

TEST_F(PositioningTest, ValidationFindsTheControlOutsideItsSection)
{
    auto root = sectionAt("R", "", 0, 30);
    auto s = sectionAt("S", "R", 0, 5);
    EXPECT_EQ(service.validateControlsPositioning(s, tree, true, false, false, name, nullptr), clsIPage::Valid);
    labelAt("L", "S", 4, 2);
    EXPECT_EQ(service.validateControlsPositioning(root, tree, true, false, false, name, nullptr), clsIPage::NotInside);
    EXPECT_EQ(name, "nL");
}

TEST_F(PositioningTest, MultiLineLabelOverRowsOfAnotherFontWarnsUntilCancelled)
{
    auto root = sectionAt("R", "", 0, 30);
    auto l = labelAt("L", "R", 0, 3);
    ControlValues::put(ControlValues::leaf(l)->getLineBreak(), true);
    auto lines = page->getLines();
    bool isNew = false;
    auto own = lines->addLineIfNecessaryForPosition(0, isNew, l);
    own->setLineHeight(1);
    own->addControl(l);
    for (float top : {1.0f, 2.0f}) {
        auto other = labelAt("O" + QString::number(top), "R", top, 1, 3, 10);
        auto row = lines->addLineIfNecessaryForPosition(top, isNew, other);
        row->setLineHeight(1);
        row->addControl(other);
        row->setFontSize(2);
        row->setFontColor(5);
    }
    {
        ScopedRecordingNotifier shown;
        EXPECT_EQ(service.validateControlsPositioning(root, tree, true, false, false, name, nullptr), clsIPage::Valid);
        EXPECT_TRUE(shown->shown.isEmpty()) << "no page, no warnings";
        EXPECT_EQ(service.validateControlsPositioning(root, tree, true, false, false, name, page.get()), clsIPage::Valid);
        ASSERT_EQ(shown->shown.size(), 4);
        EXPECT_EQ(shown->shown[0].text, "t67Lt82\r\nt84\r\nt85t87t86");
        EXPECT_EQ(shown->shown[1].text, "t67Lt83\r\nt84\r\nt85t87t86");
    }
    ScopedRecordingNotifier cancelled;
    cancelled->answers = {Notifier::Answer::Cancel};
    service.validateControlsPositioning(root, tree, true, false, false, name, page.get());
    EXPECT_EQ(cancelled->shown.size(), 1);
}
