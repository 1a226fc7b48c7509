#include "PageViewerTestSupport.h"

#include "ScrollBarsLayout.h"
#include "clsViewport.h"

#include <QScrollBar>

#include <functional>

namespace {

// Two static sections, the upper one holding a label.
class EditorWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lower = addSection(14);
        upper = addSection(2);
        label = addLeaf(4, topOf(control(upper)) + 1);
        other = addLeaf(4, topOf(control(lower)) + 1);
        ASSERT_FALSE(other.isEmpty()) << messages().join(",").toStdString();
    }
    qint32 border(const QString& id) { return qobject_cast<SectionFrame*>(visual(id))->getBorderStyle(); }
    QString lower, upper, label, other;
};

} // namespace

TEST_F(EditorWindowTest, KeysNeverReachTheCanvas)
{
    const qint32 before = page->getControls()->getCount();
    editor->selectVisualObject(label);
    QTest::keyClick(editor.get(), Qt::Key_Delete);
    QTest::keyClick(editor.get(), Qt::Key_A);
    EXPECT_EQ(page->getControls()->getCount(), before);
    EXPECT_NE(visual(label), nullptr);
}

TEST_F(EditorWindowTest, OnlyTheMainWindowsUnloadClosesTheEditor)
{
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    editor->unloadWindow();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditorWindowTest, ARefusedCreationLeavesTheArraysAsTheyWere)
{
    const qsizetype labels = editor->getLabelCount();
    // Below the page: refused.
    editor->createNonContainerAt(pageTop() + 31, pageLeft() + 2, 1, QString(), false);
    EXPECT_EQ(editor->getLabelCount(), labels);
    EXPECT_EQ(messages().last(), QStringLiteral("t63"));
    const QString next = addLeaf(20, topOf(control(upper)) + 1);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(editor->getLabelCount(), labels + 1);
}

// Counts, at each box, the visual objects shown on the canvas that no control stands behind.
class GhostWatch : public RecordingNotifier {
public:
    explicit GhostWatch(std::function<qsizetype()> count) : m_count(std::move(count)) {}
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        ghosts << m_count();
        return RecordingNotifier::messageBox(text, buttons, icon, title);
    }
    QList<qsizetype> ghosts;

private:
    std::function<qsizetype()> m_count;
};

TEST_F(EditorWindowTest, ARefusedCreationTakesItsObjectAwayBeforeTheBox)
{
    const auto shown = [this] {
        qsizetype count = 0;
        for (PlacedWidget* w : editor->findChildren<PlacedWidget*>())
            count += w->isVisible() && (qobject_cast<LabelBox*>(w) || qobject_cast<SectionFrame*>(w)) ? 1 : 0;
        return count;
    };
    const qsizetype before = shown();
    auto watch = std::make_shared<GhostWatch>(shown);
    Notifier::install(watch);
    // Below the page: refused.
    editor->createNonContainerAt(pageTop() + 31, pageLeft() + 2, 1, QString(), false);
    editor->CreateContainer(pageTop() + 31, pageLeft() + 2, 0, false, QString());
    EXPECT_EQ(watch->ghosts, QList<qsizetype>({before, before}));
    EXPECT_EQ(shown(), before);
}

TEST_F(EditorWindowTest, SelectingOutlinesTheSectionsAroundTheObject)
{
    editor->selectVisualObject(label);
    EXPECT_EQ(border(upper), 1);
    EXPECT_EQ(border(lower), 0);
    EXPECT_EQ(border(rootId()), 0);
    EXPECT_EQ(editor->getSelectedVisualObject(), visual(label));
    EXPECT_TRUE(editorListener.ids.isEmpty()) << "a selection from the browser is not told back";

    // A section: itself and its parent, the root.
    editor->selectVisualObject(lower);
    EXPECT_EQ(border(upper), 0);
    EXPECT_EQ(border(lower), 1);
    EXPECT_EQ(border(rootId()), 1);

    editor->selectVisualObject(rootId());
    EXPECT_EQ(border(lower), 0);
    EXPECT_EQ(border(rootId()), 1);

    // The same object again keeps its outline and handle.
    editor->selectVisualObject(other);
    editor->selectVisualObject(other);
    EXPECT_EQ(border(lower), 1);
    EXPECT_EQ(editor->getSelectedVisualObject(), visual(other));
}

TEST_F(EditorWindowTest, WithSectionsShownOutlinesStay)
{
    editor->setShowSections(true);
    for (const QString& id : {rootId(), upper, lower})
        EXPECT_EQ(border(id), 1);
    editor->selectVisualObject(label);
    editor->selectVisualObject(other);
    for (const QString& id : {rootId(), upper, lower})
        EXPECT_EQ(border(id), 1);
    editor->setShowSections(false);
    EXPECT_EQ(border(upper), 0);
    EXPECT_FALSE(editor->getShowSections());
}

// The root section alone: room for new sections.
using EditorSectionsShownTest = EditorTest;

TEST_F(EditorSectionsShownTest, ASectionMadeOrPastedWhileSectionsAreShownIsOutlinedToo)
{
    editor->setShowSections(true);
    const QString added = addSection(2);
    ASSERT_FALSE(added.isEmpty()) << messages().join(",").toStdString();
    EXPECT_EQ(qobject_cast<SectionFrame*>(visual(added))->getBorderStyle(), 1);

    // Pasted: the page viewer loads the frame.
    ASSERT_TRUE(viewer()->copyControl(added));
    viewer()->pasteControls(0.0f, 20.0f);
    const VisualObjectRefs& refs = viewer()->getReferencesToDisplayControls();
    ASSERT_EQ(refs.getCount(), 3) << messages().join(",").toStdString();
    for (qint32 i = 1; i <= refs.getCount(); ++i) {
        const auto* frame = qobject_cast<SectionFrame*>(refs.item(i));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getBorderStyle(), 1) << frame->getTag().toStdString();
    }
}

TEST_F(EditorWindowTest, TheHandleEnclosesTheObjectByOneGripOnEverySide)
{
    editor->selectVisualObject(label);
    const SizingHandle* handle = editor->getSizingHandle();
    const PlacedWidget* object = visual(label);
    // One grip in characters: across by the cell's width, down by its height.
    const float gx = SizingHandle::GripTwips / clsUtilities::instance()->getCharacterWidth();
    const float gy = SizingHandle::GripTwips / clsUtilities::instance()->getCharacterHeight();
    EXPECT_TRUE(handle->getActive());
    EXPECT_TRUE(handle->getVisible());
    EXPECT_EQ(handle->getAttached(), object);
    EXPECT_FLOAT_EQ(handle->getLeft(), object->getLeft() - gx);
    EXPECT_FLOAT_EQ(handle->getTop(), object->getTop() - gy);
    EXPECT_FLOAT_EQ(handle->getWidth(), object->getWidth() + 2 * gx);
    EXPECT_FLOAT_EQ(handle->getHeight(), object->getHeight() + 2 * gy);
}

TEST_F(EditorWindowTest, AnUnknownIdSelectsNothing)
{
    editor->selectVisualObject(label);
    editor->selectVisualObject(QStringLiteral("D999"));
    EXPECT_EQ(editor->getSelectedVisualObject(), visual(label));
}

TEST_F(EditorWindowTest, TheToolboxChecksTheCurrentToolOnly)
{
    editor->selectTool(2);
    editor->refreshToolButtons();
    for (qint32 id : {103, 105, 106, 107, 108, 109})
        EXPECT_FALSE(bars[id].checked) << id;
    EXPECT_TRUE(bars[104].checked);
    addLeaf(20, topOf(control(upper)) + 1);
    EXPECT_EQ(viewer()->getToolCurrent(), 1);
    EXPECT_TRUE(bars[103].checked);
    EXPECT_FALSE(bars[104].checked);
}

TEST_F(EditorWindowTest, InitDocTellsWhetherItGotCommandBars)
{
    frmPageViewer another;
    EXPECT_FALSE(another.initDoc(&host, nullptr, QStringLiteral("a.xml"), false));
    EXPECT_EQ(another.windowTitle(), QStringLiteral("a.xml"));
    EXPECT_EQ(another.getMdiFormMain(), &host);
    // An existing template opens as read: no section of its own.
    EXPECT_EQ(another.getPageViewer()->getReferencesToDisplayControls().getCount(), 0);
}

TEST_F(EditorWindowTest, ResizingTheWindowLaysOutBarsAndViewport)
{
    editor->resize(600, 400);
    QScrollBar* v = editor->getVerticalBar();
    QScrollBar* h = editor->getHorizontalBar();
    expectBarsOnTheEdgesAroundTheViewport(editor->rect(), v->geometry(), h->geometry(),
                                          editor->getViewportBox()->geometry());
    EXPECT_TRUE(v->isVisible());
}
