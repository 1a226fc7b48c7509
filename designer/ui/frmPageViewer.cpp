#include "frmPageViewer.h"

#include "ErrorHandling.h"
#include "ICommandBarControl.h"
#include "ICommandBars.h"
#include "IEditorHost.h"
#include "IListenerVisualObject.h"
#include "LabelBox.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PageCanvas.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "ScaleUnits.h"
#include "SectionFrame.h"
#include "SizingHandle.h"
#include "TextMeasure.h"
#include "UnhandledError.h"
#include "WindowFonts.h"
#include "clsEventVisualObject.h"
#include "clsMultiLanguageSupport.h"
#include "clsPageViewer.h"
#include "clsUtilities.h"
#include "clsViewport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <utility>

namespace {

constexpr qint32 deskBackground = 0x808080; // grey, in the controls' colour numbers
constexpr qint32 pageShadowColour = 0x505050;
constexpr float pageShadowTwips = 45.0f; // 3 pixels
constexpr qint16 TextCannotCreateHere = 63;
constexpr qint16 TextDesignerName = 28;
constexpr qint32 PopupMenuControlId = 1001;

// Tool of each toolbox command, in the order the buttons are refreshed.
constexpr std::pair<qint32, qint32> ToolButtons[] = {{107, 6}, {108, 4}, {109, 5}, {105, 7},
                                                     {104, 2}, {106, 8}, {103, 1}};

} // namespace

frmPageViewer::frmPageViewer(QWidget* parent) : QWidget(parent)
{
    setUp();
}

frmPageViewer::~frmPageViewer()
{
    // The page viewer goes first: it still reads this window while it detaches.
    m_pageViewer.reset();
    m_viewport.reset();
}

void frmPageViewer::setUp()
{
    m_showValuesAtStart = true;

    m_picbViewer = new PictureBox(this);
    m_picbContainer = new PictureBox(m_picbViewer);
    m_vsbViewer = new QScrollBar(Qt::Vertical, this);
    m_hsbViewer = new QScrollBar(Qt::Horizontal, this);
    m_viewport = std::make_unique<clsViewport>();
    m_viewport->init(m_picbViewer, m_picbContainer, m_vsbViewer, m_hsbViewer);
    connect(m_hsbViewer, &QScrollBar::valueChanged, this,
            [this](int value) { m_viewport->changedHScrollBarValue(static_cast<qint16>(value)); });
    connect(m_vsbViewer, &QScrollBar::valueChanged, this,
            [this](int value) { m_viewport->changedVScrollBarValue(static_cast<qint16>(value)); });

    setWindowTitle(QStringLiteral("Documento"));
    setCursor(Qt::ArrowCursor);
    m_scaleMode = ScaleUnits::Twips;
    setEnabled(true);
    resize(ScaleUnits::twipsToPixels(6000), ScaleUnits::twipsToPixels(6000));
    setFocusPolicy(Qt::StrongFocus);

    // The templates (element 0) of the three arrays: never shown.
    auto* frameTemplate = new SectionFrame(m_picbContainer);
    frameTemplate->setBorderStyle(0);
    frameTemplate->moveTo(0, 0, 1200, 480);
    frameTemplate->hide();
    m_shpArray.append(frameTemplate);
    auto* labelTemplate = new LabelBox(m_picbContainer);
    labelTemplate->setCaption(QStringLiteral("XXX"));
    labelTemplate->setFontName(WindowFonts::page());
    labelTemplate->setFontSize(10);
    labelTemplate->moveTo(0, 0, 1200, 240);
    labelTemplate->hide();
    m_lblArray.append(labelTemplate);
    auto* pictureTemplate = new PictureBox(m_picbContainer);
    pictureTemplate->moveTo(0, 0, 1200, 480);
    pictureTemplate->hide();
    m_picArray.append(pictureTemplate);

    m_shpResize = new SizingHandle(m_picbContainer);
    m_shpResize->setActive(false);
    m_shpResize->hide();
    connect(m_shpResize, &SizingHandle::resized, this, &frmPageViewer::handleResized);

    for (QScrollBar* bar : {m_vsbViewer, m_hsbViewer}) {
        bar->setEnabled(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->show();
    }
    m_picbViewer->setTop(0);
    m_picbViewer->setLeft(0);

    // The page lies as a white sheet on a grey desk, so its edges show.
    m_picbViewer->setBackColor(deskBackground);
    m_picbContainer->setBackColor(deskBackground);
    m_picbContainer->setBorderStyle(0);
    m_picbContainer->setTop(1500);
    m_picbContainer->setLeft(1500);
    m_picbContainer->setEnabled(true);
    m_picbContainer->show();
    m_picbContainer->setScaleMode(m_scaleMode);

    // A dark sheet under the page, not a graphics effect: an effect renders the whole page,
    // however large, into one picture on every paint.
    m_shpPageShadow = new PictureBox(m_picbContainer);
    m_shpPageShadow->setBorderStyle(0);
    m_shpPageShadow->setBackColor(pageShadowColour);
    m_shpPageShadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shpPageShadow->show();

    m_shpPage = new PageCanvas(m_picbContainer);
    m_shpPage->setBackColor(PictureBox::WindowBackground);
    m_shpPage->setOleDropMode(1);
    m_shpPage->setGridShown(true);
    m_shpPage->show();
    keepPageAtBack();
    connect(m_shpPage, &PlacedWidget::mouseDown, this,
            [this](int button, int, float x, float y) { pagePress(button, x, y); });
    connect(m_shpPage, &PlacedWidget::clicked, this, &frmPageViewer::pageClick);
    connect(m_shpPage, &PlacedWidget::dragDropped, this, &frmPageViewer::dropOnPage);
    connect(m_shpPage, &PageCanvas::oleDragDropped, this,
            [this](const QMimeData* data, int, int, float x, float y) { dataFieldDrop(data, x, y); });

    m_pageViewer = std::make_unique<clsPageViewer>();
    m_pageViewer->init(this);
    m_pageViewer->setShowValueOrExpression(m_showValuesAtStart, false);

    auto utilities = clsUtilities::instance();
    const float characterHeight = static_cast<float>(TextMeasure::heightTwips(WindowFonts::page(), 10, "X"));
    const float characterWidth = static_cast<float>(TextMeasure::widthTwips(WindowFonts::page(), 10, "X"));
    utilities->setCharacterHeight(characterHeight);
    utilities->setCharacterWidth(characterWidth);
    // The dots show the rows and columns controls snap to: the canvas's character cell, which
    // a font whose "X" measures shorter does not change.
    m_shpPage->setGridCellWidth(static_cast<float>(ScaleUnits::twipsPerUnit(ScaleUnits::Characters, true)));
    m_shpPage->setGridCellHeight(static_cast<float>(ScaleUnits::twipsPerUnit(ScaleUnits::Characters, false)));

    m_pageViewer->setPageSize(400, 400);
    m_pageViewer->drawGrid();
    layoutControls();
}

void frmPageViewer::layoutControls()
{
    const int innerWidth = width();
    const int innerHeight = height();
    const int vWidth = m_vsbViewer->sizeHint().width();
    const int hHeight = m_hsbViewer->sizeHint().height();

    QRect vRect = m_vsbViewer->geometry();
    vRect.moveTop(0);
    bool vVisible = false;
    if (innerWidth >= vWidth) {
        vRect = QRect(innerWidth - vWidth, 0, vWidth, vRect.height());
        if (innerHeight >= hHeight) {
            vRect.setHeight(innerHeight - hHeight);
            vVisible = true;
        }
    }
    m_vsbViewer->setGeometry(vRect);
    m_vsbViewer->setVisible(vVisible);

    QRect hRect = m_hsbViewer->geometry();
    hRect.moveLeft(0);
    bool hVisible = false;
    if (innerHeight >= hHeight) {
        hRect = QRect(0, innerHeight - hHeight, hRect.width(), hHeight);
        if (innerWidth >= vWidth) {
            hRect.setWidth(innerWidth - vWidth);
            hVisible = true;
        }
    }
    m_hsbViewer->setGeometry(hRect);
    m_hsbViewer->setVisible(hVisible);

    m_picbViewer->setTwipsRect(QRectF(0, 0, ScaleUnits::pixelsToTwips(m_hsbViewer->width()),
                                      ScaleUnits::pixelsToTwips(m_vsbViewer->height())));
    m_picbViewer->show();
    m_viewport->resizedViewport();
}

void frmPageViewer::resizeEvent(QResizeEvent*)
{
    if (isMinimized())
        return;
    layoutControls();
}

void frmPageViewer::keyPressEvent(QKeyEvent* event)
{
    // No control of the editor takes keys: deleting is a command.
    event->accept();
}

void frmPageViewer::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void frmPageViewer::closeEvent(QCloseEvent* event)
{
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

void frmPageViewer::unloadWindow()
{
    m_unloading = true;
    close();
}

IEditorHost* frmPageViewer::host() const
{
    return dynamic_cast<IEditorHost*>(m_mdiParent.data());
}

bool frmPageViewer::initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool vbNew)
{
    setMdiFormMain(vfrmParent);
    bool result = false;
    if (vabBar) {
        m_commandBars = vabBar;
        result = true;
    }
    setWindowTitle(vsFileName);
    show();
    if (vbNew)
        CreateContainer(m_pageViewer->getDrawingPagePosTop(), m_pageViewer->getDrawingPagePosLeft(), 0, false,
                        QString());
    return result;
}

// ---- Visual-object arrays ----

void frmPageViewer::connectVisualObject(PlacedWidget* voObject, bool vbDropTarget)
{
    connect(voObject, &PlacedWidget::mouseDown, this,
            [this, voObject](int button, int, float x, float y) { pressOnObject(voObject, button, x, y); });
    connect(voObject, &PlacedWidget::mouseMoved, this,
            [this, voObject](int button, int, float, float) { moveOnObject(voObject, button); });
    connect(voObject, &PlacedWidget::mouseUp, this,
            [this, voObject](int button, int, float, float) { releaseOnObject(voObject, button); });
    if (vbDropTarget)
        connect(voObject, &PlacedWidget::dragDropped, this,
                [this, voObject](PlacedWidget* source, float x, float y) { dropOnObject(voObject, source, x, y); });
}

LabelBox* frmPageViewer::loadLabel()
{
    const LabelBox* model = m_lblArray.first();
    auto* label = new LabelBox(m_picbContainer);
    label->setCaption(model->getCaption());
    label->setFontName(model->getFontName());
    label->setFontSize(model->getFontSize());
    label->setTwipsRect(model->getTwipsRect());
    connectVisualObject(label, true);
    m_lblArray.append(label);
    return label;
}

PictureBox* frmPageViewer::loadPicture()
{
    auto* picture = new PictureBox(m_picbContainer);
    picture->setTwipsRect(m_picArray.first()->getTwipsRect());
    picture->setDragDropTarget(true);
    connectVisualObject(picture, true);
    m_picArray.append(picture);
    return picture;
}

SectionFrame* frmPageViewer::loadSectionFrame()
{
    const SectionFrame* model = m_shpArray.first();
    auto* frame = new SectionFrame(m_picbContainer);
    // While sections are shown every frame is outlined, one created or pasted since too.
    frame->setBorderStyle(m_showSections ? 1 : model->getBorderStyle());
    frame->setTwipsRect(model->getTwipsRect());
    connectVisualObject(frame, false);
    m_shpArray.append(frame);
    return frame;
}

SectionFrame* frmPageViewer::justCreateContainer()
{
    // A section read from the template is selected and dragged by its edge as a new one is.
    SectionFrame* frame = loadSectionFrame();
    frame->setMouseEvents(true);
    return frame;
}

PlacedWidget* frmPageViewer::justCreateNonContainer(qint32 vType)
{
    if (vType == 4)
        return loadPicture();
    return loadLabel();
}

void frmPageViewer::unloadLast(PlacedWidget* voObject)
{
    // Only the element just loaded for a refused creation goes: indices stay dense.
    if (auto* frame = qobject_cast<SectionFrame*>(voObject); frame && m_shpArray.last() == frame)
        m_shpArray.removeLast();
    else if (auto* label = qobject_cast<LabelBox*>(voObject); label && m_lblArray.last() == label)
        m_lblArray.removeLast();
    else if (auto* picture = qobject_cast<PictureBox*>(voObject); picture && m_picArray.last() == picture)
        m_picArray.removeLast();
    delete voObject;
}

void frmPageViewer::finishCreation(PlacedWidget* voObject, bool vbCreated, bool vbLabel)
{
    if (vbCreated) {
        // Reached from mouse and drop events: a browser that fails leaves the control made.
        if (IEditorHost* editorHost = host())
            UnhandledError::shownIfRaised([&] { editorHost->addObjectToBrowser(voObject->getTag()); });
        if (vbLabel)
            m_pageViewer->displayExpressionAsValuePub(voObject->getTag());
        voObject->update();
        voObject->bringToFront();
    } else {
        unloadLast(voObject);
    }
    selectPointerTool();
    refreshToolButtons();
}

void frmPageViewer::CreateContainer(float vsngTop, float vsngLeft, qint32 vlContainerType, bool vbConvertUnits,
                                    const QString& vsContainerToReplace)
{
    SectionFrame* frame = loadSectionFrame();
    frame->setLeft(vsngLeft);
    frame->setTop(vsngTop);
    frame->setMouseEvents(true);
    frame->show();
    bool created = false;
    try {
        created = m_pageViewer->CreateContainer(frame, vlContainerType, vbConvertUnits, vsContainerToReplace);
    } catch (...) {
        // The page refused by an error rather than an answer: the user learns it as a refusal.
        frame->hide();
        Notifier::current().messageBox(clsMultiLanguageSupport::text(TextCannotCreateHere), Notifier::Buttons::Ok,
                                       Notifier::Icon::Critical, clsMultiLanguageSupport::text(TextDesignerName));
    }
    finishCreation(frame, created, false);
}

void frmPageViewer::createNonContainerAt(float vsngTop, float vsngLeft, qint32 vlType, const QString& vsDataFieldId,
                                         bool vbConvertUnits)
{
    PlacedWidget* object = justCreateNonContainer(vlType);
    object->setLeft(vsngLeft);
    object->setTop(vsngTop);
    object->setEnabled(true);
    object->show();
    bool created = false;
    try {
        created = m_pageViewer->createNonContainer(object, vlType, vsDataFieldId, vbConvertUnits);
    } catch (...) {
        object->hide();
        Notifier::current().messageBox(clsMultiLanguageSupport::text(TextCannotCreateHere), Notifier::Buttons::Ok,
                                       Notifier::Icon::Critical, clsMultiLanguageSupport::text(TextDesignerName));
    }
    finishCreation(object, created, qobject_cast<LabelBox*>(object) != nullptr);
}

void frmPageViewer::showPage(float vsngLeft, float vsngTop, float vsngWidth, float vsngHeight)
{
    m_shpPage->moveTo(vsngLeft, vsngTop, vsngWidth, vsngHeight);
    m_shpPageShadow->setTwipsRect(m_shpPage->getTwipsRect().translated(pageShadowTwips, pageShadowTwips));
}

void frmPageViewer::keepPageAtBack()
{
    m_shpPage->lower();
    m_shpPageShadow->lower();
}

// ---- Selection ----

PlacedWidget* frmPageViewer::getSelectedVisualObject() const
{
    return m_shpResize->getAttached();
}

void frmPageViewer::setSelectedVisualObject(PlacedWidget* voObject, bool vbRaise)
{
    if (!voObject)
        return;
    // The outlines go as they were put: the previous object's control may have moved into
    // another section, or gone, since.
    for (const QPointer<SectionFrame>& frame : std::exchange(m_outlinedFrames, {}))
        setHighlight(frame, false);
    highlightSections(voObject);
    resizeResizeControl(voObject);
    if (vbRaise) {
        auto event = std::make_shared<clsEventVisualObject>();
        event->init(voObject->getTag(), QString());
        raiseObjectWasMoved(event);
    }
}

void frmPageViewer::highlightSections(PlacedWidget* voObject)
{
    if (!voObject)
        return;
    for (PlacedWidget* object : {m_pageViewer->getVisualObjectParentForId(voObject->getTag()), voObject}) {
        auto* frame = qobject_cast<SectionFrame*>(object);
        if (!frame)
            continue;
        setHighlight(frame, true);
        m_outlinedFrames.append(frame);
    }
}

void frmPageViewer::setHighlight(PlacedWidget* voFrame, bool vbOn)
{
    auto* frame = qobject_cast<SectionFrame*>(voFrame);
    if (!frame)
        return;
    // With sections shown, outlines never go.
    if (m_showSections && !vbOn)
        return;
    if (vbOn) {
        if (frame->getBorderStyle() != 1) {
            frame->setBorderStyle(1);
            frame->bringToFront();
            frame->refresh();
        }
    } else if (frame->getBorderStyle() != 0) {
        frame->setBorderStyle(0);
        frame->sendToBack();
        // The page stays behind every frame.
        keepPageAtBack();
        frame->refresh();
    }
}

void frmPageViewer::selectVisualObject(const QString& vsControlId)
{
    setSelectedVisualObject(m_pageViewer->getReferencesToDisplayControls().item(vsControlId), false);
    m_viewport->showThisRegion(m_shpResize->getLeft(), m_shpResize->getTop(), m_shpResize->getWidth(),
                               m_shpResize->getHeight());
}

void frmPageViewer::resizeResizeControl(PlacedWidget* voVisualObject)
{
    if (!voVisualObject)
        return;
    auto utilities = clsUtilities::instance();
    const qint32 unit = m_pageViewer->getMeasurementsUnit();
    const float gx = utilities->convertValue(m_shpResize->getGripSize(), clsUtilities::UnitTwips, unit, true, false);
    const float gy = utilities->convertValue(m_shpResize->getGripSize(), clsUtilities::UnitTwips, unit, false, false);
    m_shpResize->moveTo(voVisualObject->getLeft() - gx, voVisualObject->getTop() - gy,
                        voVisualObject->getWidth() + 2 * gx, voVisualObject->getHeight() + 2 * gy);
    m_shpResize->setActive(true);
    m_shpResize->show();
    m_shpResize->setMinimumWidthFactor(1.0f);
    m_shpResize->setMinimumHeightFactor(1.25f);
    m_shpResize->attach(voVisualObject);
    m_shpResize->bringToFront();
}

void frmPageViewer::setShowSections(bool vbValue)
{
    try {
        const VisualObjectRefs& refs = m_pageViewer->getReferencesToDisplayControls();
        for (qint32 i = refs.getCount(); i >= 1; --i) {
            auto* frame = qobject_cast<SectionFrame*>(refs.item(i));
            if (!frame)
                continue;
            frame->setBorderStyle(vbValue ? 1 : 0);
            frame->bringToFront();
            frame->refresh();
        }
        m_showSections = vbValue;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPageViewer.setShowSections");
        // The flag stays as it was.
    }
}

void frmPageViewer::raiseObjectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent)
{
    if (m_visualObjectListener)
        m_visualObjectListener->objectWasMoved(voEvent);
}

// ---- Tools ----

void frmPageViewer::selectTool(qint32 vlTool)
{
    m_pageViewer->setToolCurrent(vlTool);
    m_picbViewer->setCursor(Qt::CrossCursor);
}

void frmPageViewer::selectPointerTool()
{
    m_pageViewer->setToolCurrent(1);
    m_picbViewer->setCursor(Qt::ArrowCursor);
}

void frmPageViewer::refreshToolButtons()
{
    if (!m_commandBars)
        return;
    for (const auto& [command, tool] : ToolButtons)
        if (ICommandBarControl* control = m_commandBars->findControl(command))
            control->setChecked(m_pageViewer->getToolCurrent() == tool);
}

// ---- Mouse ----

float frmPageViewer::toPageUnits(float vsngTwips, bool vbHorizontal) const
{
    // In the canvas's own scale, so the point is the one under the mouse: a character row
    // of the canvas is 240 twips whatever height the font measures.
    return static_cast<float>(ScaleUnits::fromTwips(vsngTwips, m_picbContainer->getScaleMode(), vbHorizontal));
}

void frmPageViewer::pressOnObject(PlacedWidget*, int viButton, float vsngX, float vsngY)
{
    if (viButton != PlacedWidget::LeftButton)
        return;
    m_shpResize->hide();
    m_pressOffsetX = toPageUnits(vsngX, true);
    m_pressOffsetY = toPageUnits(vsngY, false);
    m_dragState = DragPressed;
}

void frmPageViewer::moveOnObject(PlacedWidget* voObject, int viButton)
{
    if ((viButton & PlacedWidget::LeftButton) && m_dragState == DragPressed) {
        voObject->beginDrag();
        m_dragState = DragDragging;
    }
}

void frmPageViewer::releaseOnObject(PlacedWidget* voObject, int viButton)
{
    setSelectedVisualObject(voObject, true);
    if (viButton == PlacedWidget::RightButton)
        showPopupMenu();
}

void frmPageViewer::dropOnObject(PlacedWidget* voTarget, PlacedWidget* voSource, float vsngX, float vsngY)
{
    float x = toPageUnits(vsngX, true) - m_pressOffsetX;
    float y = toPageUnits(vsngY, false) - m_pressOffsetY;
    x += voTarget->getLeft();
    y += voTarget->getTop();
    dropVisualObject(voSource, x, y);
}

void frmPageViewer::dropOnPage(PlacedWidget* voSource, float vsngX, float vsngY)
{
    if (m_dragState != DragDragging)
        return;
    float x = toPageUnits(vsngX, true) - m_pressOffsetX;
    float y = toPageUnits(vsngY, false) - m_pressOffsetY;
    m_dragState = DragIdle;
    x += m_shpPage->getLeft();
    y += m_shpPage->getTop();
    dropVisualObject(voSource, x, y);
}

void frmPageViewer::dropVisualObject(PlacedWidget* voSource, float vsngX, float vsngY)
{
    if (!voSource)
        return;
    const bool isLeaf = qobject_cast<LabelBox*>(voSource) || qobject_cast<PictureBox*>(voSource);
    float height = voSource->getHeight();
    float width = voSource->getWidth();
    const QString id = voSource->getTag();
    if (!m_pageViewer->moveObject(isLeaf ? 1 : 0, id, vsngX, vsngY, height, width, false))
        return;
    voSource->moveTo(vsngX, vsngY, width, height);
    if (isLeaf)
        voSource->bringToFront();
    auto event = std::make_shared<clsEventVisualObject>();
    event->init(id, QString());
    raiseObjectWasMoved(event);
}

void frmPageViewer::pagePress(int viButton, float vsngX, float vsngY)
{
    try {
        if (viButton == PlacedWidget::LeftButton) {
            m_creationX = m_shpPage->getLeft() + toPageUnits(vsngX, true);
            m_creationY = m_shpPage->getTop() + toPageUnits(vsngY, false);
            m_pageArmed = true;
        } else {
            m_pageArmed = false;
            m_popupX = toPageUnits(vsngX, true);
            m_popupY = toPageUnits(vsngY, false);
            showPopupMenu();
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPageViewer.pagePress");
        // A press that cannot be placed arms nothing.
    }
}

void frmPageViewer::pageClick()
{
    if (!m_pageArmed)
        return;
    m_pageArmed = false;
    switch (m_pageViewer->getToolCurrent()) {
    case 2:
        createNonContainerAt(m_creationY, m_creationX, 1, QString(), false);
        break;
    case 7:
        createNonContainerAt(m_creationY, m_creationX, 2, QString(), false);
        break;
    case 8:
        createNonContainerAt(m_creationY, m_creationX, 4, QString(), false);
        break;
    case 4:
        CreateContainer(m_creationY, m_creationX, 1, false, QString());
        break;
    case 5:
        CreateContainer(m_creationY, m_creationX, 2, false, QString());
        break;
    case 6:
        CreateContainer(m_creationY, m_creationX, 0, false, QString());
        break;
    default:
        break;
    }
}

void frmPageViewer::dataFieldDrop(const QMimeData* voData, float vsngX, float vsngY)
{
    // Files and other drops without plain text create nothing (hasText also counts urls).
    if (!voData || !voData->hasFormat(QStringLiteral("text/plain")))
        return;
    const float x = toPageUnits(vsngX, true) + m_shpPage->getLeft();
    const float y = toPageUnits(vsngY, false) + m_shpPage->getTop();
    createNonContainerAt(y, x, 0, voData->text(), false);
}

void frmPageViewer::handleResized(float vsngLeft, float vsngTop, float vsngWidth, float vsngHeight)
{
    try {
        PlacedWidget* object = m_shpResize->getAttached();
        if (!object)
            return;
        if (!m_pageViewer->visualObjectResized(object, vsngLeft, vsngTop, vsngWidth, vsngHeight, true))
            resizeResizeControl(object);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPageViewer.handleResized");
        // The handle stays where the user left it until the next selection.
    }
}

void frmPageViewer::showPopupMenu()
{
    try {
        if (!m_commandBars)
            return;
        if (ICommandBarControl* control = m_commandBars->findControl(PopupMenuControlId))
            control->showAsPopup();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPageViewer.showPopupMenu");
        // No popup is no failure of the press.
    }
}
