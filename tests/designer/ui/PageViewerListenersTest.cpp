#include "PageViewerTestSupport.h"

#include "IObject.h"
#include "IProperty.h"
#include "clsEventControlPosition.h"
#include "clsEventObjectBrowser.h"
#include "clsEventPage.h"
#include "clsEventProperty.h"
#include "clsEventTemplate.h"
#include "clsGrid.h"
#include "frmPropertiesPage.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class ListenersTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lower = addSection(14);
        upper = addSection(2);
        label = addLeaf(4, topOf(control(upper)) + 1);
        neighbour = addLeaf(20, topOf(control(upper)) + 1);
        ASSERT_FALSE(neighbour.isEmpty()) << messages().join(",").toStdString();
    }
    // The properties pane's request to change a property of a control.
    std::shared_ptr<clsEventProperty> propose(const QString& id, const QString& property, const Variant& value)
    {
        auto event = std::make_shared<clsEventProperty>();
        event->init(std::dynamic_pointer_cast<IObject>(control(id)->getProperty(property)), value, id);
        event->setEventType(1);
        viewer()->valueBeforeChange(event);
        return event;
    }
    QString lower, upper, label, neighbour;
};

} // namespace

TEST_F(ListenersTest, ATypedPositionIsSnappedAndTheObjectFollows)
{
    const auto event = propose(label, QStringLiteral("posLeft"), Variant(9.6f));
    EXPECT_TRUE(event->getAcceptNewValue());
    EXPECT_FLOAT_EQ(event->getNewValue().toSingle(), 9.0f);
    EXPECT_FLOAT_EQ(visual(label)->getLeft(), visual(upper)->getLeft() + 9.0f);
    EXPECT_EQ(editor->getSizingHandle()->getAttached(), visual(label));
}

// The pane may show a control the canvas has not selected: behind the preview the canvas
// hears nothing of a choice in the browser. A change that puts the handle on the control
// outlines its sections too, as a choice does.
TEST_F(ListenersTest, AChangeThatPlacesTheHandleOutlinesTheChangedControlsSections)
{
    const auto border = [this](const QString& id) {
        return qobject_cast<SectionFrame*>(visual(id))->getBorderStyle();
    };
    const struct {
        const char* property;
        QString changed, selectedBefore, outlined, plain;
        Variant value;
    } cases[] = {
        {"posLeft", label, lower, upper, lower, Variant(9.0f)},
        {"posTop", upper, lower, upper, lower, Variant(topOf(control(upper)) - 1)},
        {"fontSize", label, lower, upper, lower, Variant(qint32(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        editor->selectVisualObject(c.selectedBefore);
        ASSERT_EQ(border(c.outlined), 0);
        const auto event = propose(c.changed, QString::fromLatin1(c.property), c.value);
        ASSERT_TRUE(event->getAcceptNewValue()) << messages().join(",").toStdString();
        EXPECT_EQ(editor->getSizingHandle()->getAttached(), visual(c.changed));
        EXPECT_EQ(border(c.outlined), 1);
        EXPECT_EQ(border(c.plain), 0);
    }
}

TEST_F(ListenersTest, ARefusedSizeLeavesValueAndCanvasAndTellsTheUserOnce)
{
    const QRectF before = visual(label)->getTwipsRect();
    const auto event = propose(label, QStringLiteral("width"), Variant(70.0f));
    EXPECT_FALSE(event->getAcceptNewValue());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t69")});
    EXPECT_FLOAT_EQ(widthOf(control(label)), 10.0f);
    EXPECT_EQ(visual(label)->getTwipsRect(), before);
}

TEST_F(ListenersTest, APicturesValueIsTakenOnlyWhenItLoads)
{
    const QString section = addSection(24);
    const QString picture = addLeaf(2, visual(section)->getTop() - pageTop() + 1, 4);
    ASSERT_FALSE(picture.isEmpty()) << messages().join(",").toStdString();
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.filePath("logo.png")));

    EXPECT_FALSE(propose(picture, QStringLiteral("value"), Variant(dir.filePath("none.png")))->getAcceptNewValue());
    EXPECT_TRUE(propose(picture, QStringLiteral("value"), Variant(dir.filePath("logo.png")))->getAcceptNewValue());
    EXPECT_TRUE(qobject_cast<PictureBox*>(visual(picture))->hasPicture());
}

TEST_F(ListenersTest, ALabelsValueBecomesItsCaption)
{
    const auto event = propose(label, QStringLiteral("value"), Variant(QStringLiteral("Total")));
    EXPECT_TRUE(event->getAcceptNewValue());
    EXPECT_EQ(qobject_cast<LabelBox*>(visual(label))->getCaption(), QStringLiteral("Total"));
}

TEST_F(ListenersTest, FontChangesOfASectionLeaveThePanesVerdict)
{
    for (const char* property : {"fontColor", "fontSize"}) {
        auto event = std::make_shared<clsEventProperty>();
        event->init(std::dynamic_pointer_cast<IObject>(control(upper)->getProperty(property)), Variant(qint32(1)),
                    upper);
        event->setAcceptNewValue(true);
        viewer()->valueBeforeChange(event);
        EXPECT_TRUE(event->getAcceptNewValue()) << property;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ListenersTest, AFontColourRecoloursTheWholeRow)
{
    ASSERT_FLOAT_EQ(topOf(control(label)), topOf(control(neighbour)));
    const auto event = propose(label, QStringLiteral("fontColor"), Variant(qint32(0xFF)));
    EXPECT_TRUE(event->getAcceptNewValue());
    EXPECT_EQ(qobject_cast<LabelBox*>(visual(neighbour))->getForeColor(), 0xFF);
    EXPECT_EQ(qobject_cast<LabelBox*>(visual(label))->getForeColor(), 0xFF);
}

TEST_F(ListenersTest, AChangeForAControlWithoutVisualObjectIsRefused)
{
    auto event = std::make_shared<clsEventProperty>();
    event->init(std::dynamic_pointer_cast<IObject>(control(label)->getProperty("posLeft")), Variant(2.0f),
                QStringLiteral("D999"));
    viewer()->valueBeforeChange(event);
    EXPECT_FALSE(event->getAcceptNewValue());
    auto sourceless = std::make_shared<clsEventProperty>();
    sourceless->init(nullptr, Variant(2.0f), label);
    viewer()->valueBeforeChange(sourceless);
    EXPECT_FALSE(sourceless->getAcceptNewValue());
}

TEST_F(ListenersTest, AValueThatDoesNotConvertIsRefusedAndChangesNothing)
{
    const QRectF before = visual(label)->getTwipsRect();
    const qint32 colour = qobject_cast<LabelBox*>(visual(neighbour))->getForeColor();
    for (const char* property : {"posLeft", "posTop", "height", "width", "fontColor", "fontSize"}) {
        const auto event = propose(label, QString::fromLatin1(property), Variant(QStringLiteral("abc")));
        EXPECT_FALSE(event->getAcceptNewValue()) << property;
    }
    EXPECT_EQ(visual(label)->getTwipsRect(), before);
    EXPECT_EQ(qobject_cast<LabelBox*>(visual(neighbour))->getForeColor(), colour);
    EXPECT_FLOAT_EQ(widthOf(control(label)), 10.0f);
}

TEST_F(ListenersTest, DeletingFromTheBrowserHidesTheSubtreeAndRefusesTheRoot)
{
    auto root = std::make_shared<clsEventObjectBrowser>();
    root->init(rootId());
    viewer()->selectionDelete(root);
    EXPECT_TRUE(root->getCancelEvent());

    PlacedWidget* labelObject = visual(label);
    PlacedWidget* sectionObject = visual(upper);
    auto request = std::make_shared<clsEventObjectBrowser>();
    request->init(upper);
    viewer()->selectionDelete(request);
    EXPECT_FALSE(request->getCancelEvent());
    EXPECT_EQ(visual(upper), nullptr);
    EXPECT_EQ(visual(label), nullptr);
    EXPECT_FALSE(labelObject->getVisible());
    EXPECT_FALSE(sectionObject->getVisible());
    EXPECT_NE(visual(lower), nullptr);
}

TEST_F(ListenersTest, PageSetupNeedsAKnownDocumentTypeAndAnAcceptedSize)
{
    viewerListener.ids.clear();
    auto refused = std::make_shared<clsEventPage>();
    refused->init(nullptr, 44.0f, 32.0f, 3);
    viewer()->resizePage(refused);
    EXPECT_FALSE(refused->getAcceptNewValue());
    EXPECT_FLOAT_EQ(viewer()->getPageWidth(), 44.0f) << "the size change itself went through";

    auto accepted = std::make_shared<clsEventPage>();
    accepted->init(nullptr, 48.0f, 34.0f, 2);
    viewer()->resizePage(accepted);
    EXPECT_TRUE(accepted->getAcceptNewValue());
    EXPECT_EQ(page->getDocumentType(), 2);
    EXPECT_FLOAT_EQ(page->getHeight(), 34.0f);

    auto smaller = std::make_shared<clsEventPage>();
    smaller->init(nullptr, 20.0f, 20.0f, 0);
    viewer()->resizePage(smaller);
    EXPECT_FALSE(smaller->getAcceptNewValue());
    EXPECT_EQ(page->getDocumentType(), 0) << "the type stays set";
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t69")});
    EXPECT_EQ(viewerListener.ids, (QStringList{rootId(), rootId()})) << "each new size is reported as a move";
}

TEST_F(ListenersTest, APageSetupReportsTheSelectionAgainRatherThanTheRoot)
{
    editor->selectVisualObject(label);
    viewerListener.ids.clear();
    auto setup = std::make_shared<clsEventPage>();
    setup->init(nullptr, 48.0f, 34.0f, 1);
    viewer()->resizePage(setup);
    ASSERT_TRUE(setup->getAcceptNewValue());
    EXPECT_EQ(viewerListener.ids, QStringList{label});
    EXPECT_EQ(editor->getSelectedVisualObject(), visual(label));
}

namespace {

// The main window's part of a reported move: the moved control is shown in the pane again.
class PaneFollowingMoves : public IListenerVisualObject {
public:
    PaneFollowingMoves(frmPropertiesPage& pane, clsTemplatePage& page) : pane(pane), page(page) {}
    void objectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent) override
    {
        const QString id = voEvent->getSourceId();
        ids << id;
        pane.showTheseProperties(id, ControlValues::inTree(*page.getControls(), id)->getProperties());
    }
    frmPropertiesPage& pane;
    clsTemplatePage& page;
    QStringList ids;
};

// A properties pane wired to the page viewer as the main window wires it, showing one
// control, with its rows found by property id.
class PaneOnViewer {
public:
    PaneOnViewer(clsPageViewer& viewer, clsTemplatePage& page, const QString& id)
        : mainWindow(pane, page), properties(ControlValues::inTree(*page.getControls(), id)->getProperties())
    {
        pane.resize(400, 600);
        pane.show();
        pane.addListenerProperty(&viewer);
        viewer.addListenerVisualObject(&mainWindow);
        pane.showTheseProperties(id, properties);
    }
    int rowOf(const QString& id) const
    {
        QTableWidget* grid = pane.msfgGrid();
        for (int r = 0; r < grid->rowCount(); ++r) {
            const int position = grid->item(r, 0)->data(Qt::UserRole).toInt();
            if (std::dynamic_pointer_cast<IProperty>(properties->item(position))->getId() == id)
                return r;
        }
        return -1;
    }
    QString cell(const QString& id) const { return pane.msfgGrid()->item(rowOf(id), 1)->text(); }
    void click(const QString& id)
    {
        QTableWidget* grid = pane.msfgGrid();
        const QRect rect = grid->visualRect(grid->model()->index(rowOf(id), 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void enter(const QString& text)
    {
        pane.txtEditValue()->setText(text);
        QTest::keyClick(pane.txtEditValue(), Qt::Key_Return);
    }

    frmPropertiesPage pane;
    PaneFollowingMoves mainWindow;
    std::shared_ptr<clsObjectList> properties;
};

// A page of the root section alone, free to shrink and grow.
using PageSetupPaneTest = EditorTest;

} // namespace

TEST_F(PageSetupPaneTest, APageSetupShowsTheNewSizeSoTheOldOneIsNotWrittenBack)
{
    PaneOnViewer shown(*viewer(), *page, rootId());
    ASSERT_GE(shown.rowOf(QStringLiteral("height")), 0);
    ASSERT_GE(shown.rowOf(QStringLiteral("width")), 0);
    shown.click(QStringLiteral("height"));
    ASSERT_EQ(shown.pane.txtEditValue()->text(), QStringLiteral("30"));

    auto setup = std::make_shared<clsEventPage>();
    setup->init(nullptr, 48.0f, 34.0f, 1);
    viewer()->resizePage(setup);
    ASSERT_TRUE(setup->getAcceptNewValue());
    EXPECT_EQ(shown.cell(QStringLiteral("height")), QStringLiteral("34"));

    // Going on to another row commits whatever editor is still open.
    shown.click(QStringLiteral("width"));
    QTest::keyClick(shown.pane.txtEditValue(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(page->getHeight(), 34.0f);
    EXPECT_FLOAT_EQ(viewer()->getPageHeight(), 34.0f);
    EXPECT_FLOAT_EQ(page->getWidth(), 48.0f);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(ListenersTest, PageRelativeValuesNeedTheParentsVisualObject)
{
    auto request = std::make_shared<clsEventTemplate>();
    request->init(clsEventTemplate::MakeValueRelativeToPage, nullptr);
    request->setControl(control(label));
    request->setX(1);
    request->setY(1);
    viewer()->makeValueRelativeToPage(request);
    EXPECT_TRUE(request->getRequestWasSatisfied());
    EXPECT_FLOAT_EQ(request->getY(), visual(upper)->getTop() - pageTop() + 1);

    auto forRoot = std::make_shared<clsEventTemplate>();
    forRoot->init(clsEventTemplate::MakeValueRelativeToPage, nullptr);
    forRoot->setControl(control(rootId()));
    viewer()->makeValueRelativeToPage(forRoot);
    EXPECT_FALSE(forRoot->getRequestWasSatisfied());
}

TEST_F(ListenersTest, MeasuringAndSnappingAnswerInTheCanvasUnit)
{
    auto measure = std::make_shared<clsEventTemplate>();
    measure->init(clsEventTemplate::RequestingTextDimensions, nullptr);
    measure->setText(QStringLiteral("ABCD"));
    measure->setFontSize(1);
    measure->setRoundValues(1);
    viewer()->requestingTextDimensions(measure);
    EXPECT_FLOAT_EQ(measure->getX(), 8.0f);
    EXPECT_FLOAT_EQ(measure->getCharacterWidth(), 2.0f);
    EXPECT_FALSE(measure->getRequestWasSatisfied()) << "left as it was";

    // One character of the font across, the normal step down.
    auto snap = std::make_shared<clsEventControlPosition>();
    snap->init(clsEventControlPosition::SnapToGrid);
    snap->setFontSize(1);
    snap->setPosLeft(5.0f);
    snap->setPosTop(3.0f);
    snap->setHeight(1.0f);
    snap->setWidth(3.0f);
    viewer()->controlSnapToGrid(snap);
    const float v = viewer()->getGrid()->getVerticalSpacing();
    EXPECT_FLOAT_EQ(snap->getPosLeft(), 4.0f);
    EXPECT_FLOAT_EQ(snap->getWidth(), 4.0f);
    EXPECT_FLOAT_EQ(snap->getPosTop(), v * std::floor(3.0f / v));
    EXPECT_FLOAT_EQ(snap->getHeight(), v);
    EXPECT_FALSE(viewer()->getGrid()->getUseTempSpacingOnSnapToGrid());
}

TEST_F(ListenersTest, ATypedTopIntoAnotherSectionIsReportedAsAMoveAndThePaneShowsItsNewParent)
{
    PaneOnViewer shown(*viewer(), *page, label);
    ASSERT_GE(shown.rowOf(QStringLiteral("containerId")), 0);

    // A move within the section is the pane's own business.
    shown.click(QStringLiteral("posTop"));
    shown.enter(QStringLiteral("2"));
    ASSERT_EQ(control(label)->getContainerId(), upper) << messages().join(",").toStdString();
    EXPECT_TRUE(shown.mainWindow.ids.isEmpty());

    const float intoLower = topOf(control(lower)) - topOf(control(upper)) + 1;
    shown.click(QStringLiteral("posTop"));
    shown.enter(QString::number(intoLower));
    ASSERT_EQ(control(label)->getContainerId(), lower) << messages().join(",").toStdString();
    EXPECT_EQ(shown.mainWindow.ids, QStringList{label});
    EXPECT_EQ(shown.cell(QStringLiteral("containerId")), lower);
    EXPECT_EQ(shown.cell(QStringLiteral("posTop")), QStringLiteral("1"));
    EXPECT_EQ(messages(), QStringList());
}
