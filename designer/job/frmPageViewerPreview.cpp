#include "frmPageViewerPreview.h"

#include "LabelBox.h"
#include "PageCanvas.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "ScaleUnits.h"
#include "TextMeasure.h"
#include "Variant.h"
#include "clsMultiLanguageSupport.h"
#include "clsUtilities.h"
#include "clsViewport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>

#include <cmath>

namespace {
const QString windowFont = QStringLiteral("Courier New");
constexpr float windowFontSize = 10.0f;
constexpr int setUpTwips = 4000;
constexpr float shadowTwips = 60.0f;

// The program's MDI frame: the first MDI area among the top-level windows.
QMdiArea* programMdiArea()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* area = qobject_cast<QMdiArea*>(top))
            return area;
        if (auto* area = top->findChild<QMdiArea*>())
            return area;
    }
    return nullptr;
}

int pixels(double twips)
{
    return ScaleUnits::twipsToPixels(twips);
}
}

std::shared_ptr<frmPageViewerPreview> frmPageViewerPreview::create()
{
    auto* window = new frmPageViewerPreview();
    // Once shown, Qt owns the window and may already have deleted it when the last holder lets go.
    const QPointer<frmPageViewerPreview> alive(window);
    return std::shared_ptr<frmPageViewerPreview>(window, [alive](frmPageViewerPreview* held) {
        if (alive && !alive->mbHandedOver)
            delete held;
    });
}

frmPageViewerPreview::frmPageViewerPreview() : moViewport(std::make_unique<clsViewport>())
{
    msngPageInterval = 120.0f;
    mlUnit = clsUtilities::UnitTwips;

    picbViewer = new PictureBox(this);
    picbContainer = new PictureBox(picbViewer);
    vsbViewer = new QScrollBar(Qt::Vertical, this);
    hsbViewer = new QScrollBar(Qt::Horizontal, this);
    getViewport().init(picbViewer, picbContainer, vsbViewer, hsbViewer);

    setWindowTitle(clsMultiLanguageSupport::text(29));
    resize(pixels(setUpTwips), pixels(setUpTwips));
    QFont font(windowFont);
    font.setPointSizeF(windowFontSize);
    setFont(font);

    auto* lineTemplate = new LabelBox(picbContainer);
    lineTemplate->setFontName(windowFont);
    lineTemplate->setFontSize(windowFontSize);
    lineTemplate->hide();
    lblArray.append(lineTemplate);
    fitLineHeight();
    auto* pictureTemplate = new PictureBox(picbContainer);
    pictureTemplate->setBorderStyle(0);
    pictureTemplate->hide();
    picArray.append(pictureTemplate);

    vsbViewer->setEnabled(false);
    hsbViewer->setEnabled(false);
    connect(hsbViewer, &QScrollBar::valueChanged, this,
            [this](int value) { getViewport().changedHScrollBarValue(static_cast<qint16>(value)); });
    connect(vsbViewer, &QScrollBar::valueChanged, this,
            [this](int value) { getViewport().changedVScrollBarValue(static_cast<qint16>(value)); });

    // The area around the pages shows the canvas colour too, so a page reads as a sheet on it.
    picbViewer->setBackColor(CanvasColour);
    picbViewer->moveTo(0, 0, picbViewer->getWidth(), picbViewer->getHeight());
    picbViewer->setScaleMode(mlUnit);
    picbContainer->setBackColor(CanvasColour);
    picbContainer->setBorderStyle(0);
    picbContainer->moveTo(0, 0, picbContainer->getWidth(), picbContainer->getHeight());
    picbContainer->setScaleMode(mlUnit);

    // Pages keep a page interval off the canvas's edges, where their shadows fall.
    msngInternalMargin = msngPageInterval;
    auto* firstPage = new PageCanvas(picbContainer);
    firstPage->setBackColor(PictureBox::WindowBackground);
    firstPage->setGridShown(false);
    firstPage->hide();
    shpPage.append(firstPage);
    createPage(1, 400, 400);
    // The window has no command bar of its own: commands are the main window's.
}

frmPageViewerPreview::~frmPageViewerPreview() = default;

float frmPageViewerPreview::convert(float vsngValue, qint32 vNewUnit, bool vbHorizontal) const
{
    return clsUtilities::instance()->convertValue(vsngValue, mlUnit, vNewUnit, vbHorizontal, true);
}

void frmPageViewerPreview::setMeasurementsUnit(qint32 vValue)
{
    picbViewer->setScaleMode(vValue);
    picbContainer->setScaleMode(vValue);
    clsViewport& viewport = getViewport();
    viewport.setHRealIncrement(convert(viewport.getHRealIncrement(), vValue, true));
    viewport.setVRealIncrement(convert(viewport.getVRealIncrement(), vValue, false));
    msngInternalMargin = convert(msngInternalMargin, vValue, false);
    msngPageInterval = convert(msngPageInterval, vValue, false);
    mlUnit = vValue;
    fitLineHeight();
}

void frmPageViewerPreview::setFontName(const QString& vsValue)
{
    lblArray.first()->setFontName(vsValue);
}

void frmPageViewerPreview::setFontColor(qint32 vlValue)
{
    lblArray.first()->setForeColor(vlValue);
}

void frmPageViewerPreview::setFontSize(float vsngValue)
{
    const float points = clsUtilities::instance()->getRealFontSize(Variant(vsngValue).toInteger());
    lblArray.first()->setFontSize(points);
    fitLineHeight();
}

void frmPageViewerPreview::fitLineHeight()
{
    LabelBox* lineTemplate = lblArray.first();
    const double twips = TextMeasure::heightTwips(windowFont, lineTemplate->getFontSize(), QStringLiteral("X"));
    lineTemplate->setHeight(std::ceil(static_cast<float>(ScaleUnits::fromTwips(twips, mlUnit, false))));
}

void frmPageViewerPreview::createPage(qint32 vlPageNumber, float vsngPageWidth, float vsngPageHeight)
{
    if (vlPageNumber < shpPage.size())
        return;
    PageCanvas* page = nullptr;
    if (vlPageNumber <= 1) {
        page = shpPage.first();
        page->moveTo(msngInternalMargin, msngInternalMargin, vsngPageWidth, vsngPageHeight);
    } else {
        PageCanvas* previous = shpPage.last();
        page = new PageCanvas(picbContainer);
        page->setBackColor(shpPage.first()->getBackColor());
        page->setGridShown(shpPage.first()->getGridShown());
        shpPage.append(page);
        page->moveTo(msngInternalMargin, previous->getTop() + previous->getHeight() + msngPageInterval,
                     vsngPageWidth, vsngPageHeight);
    }
    resizeContainerIfNecessary(page);
    page->show();
    placeShadow(shpPage.indexOf(page));
    msngCurrentY = page->getTop();
}

void frmPageViewerPreview::placeShadow(qsizetype i)
{
    PageCanvas* page = shpPage.value(i);
    if (!page)
        return;
    while (m_shadows.size() <= i) {
        auto* shadow = new PictureBox(picbContainer);
        shadow->setBorderStyle(0);
        shadow->setBackColor(ShadowColour);
        m_shadows.append(shadow);
    }
    PictureBox* shadow = m_shadows[i];
    const float dx = clsUtilities::instance()->convertValue(shadowTwips, clsUtilities::UnitTwips, mlUnit, true, false);
    const float dy = clsUtilities::instance()->convertValue(shadowTwips, clsUtilities::UnitTwips, mlUnit, false, false);
    shadow->moveTo(page->getLeft() + dx, page->getTop() + dy, page->getWidth(), page->getHeight());
    shadow->setVisible(page->isVisibleTo(picbContainer));
    shadow->stackUnder(page);
}

void frmPageViewerPreview::resizeContainerIfNecessary(PageCanvas* voPage)
{
    bool changed = false;
    if (voPage->getLeft() + voPage->getWidth() > picbContainer->getWidth() - msngInternalMargin) {
        picbContainer->setWidth(voPage->getWidth() + voPage->getLeft() + msngInternalMargin);
        changed = true;
    }
    if (voPage->getTop() + voPage->getHeight() > picbContainer->getHeight()) {
        picbContainer->setHeight(voPage->getHeight() + voPage->getTop() + msngInternalMargin);
        changed = true;
    }
    if (changed)
        getViewport().resizedContainer();
}

PageCanvas* frmPageViewerPreview::extendPageForLine(float vsngHeight)
{
    PageCanvas* page = shpPage.last();
    // Positions come back from twips: in inches or centimetres a line that ends on the page's
    // bottom misses it by a rounding, which must not grow the page by a whole line.
    const float slack = static_cast<float>(ScaleUnits::fromTwips(0.5, mlUnit, false));
    if (page->getTop() + page->getHeight() + slack < msngCurrentY + vsngHeight) {
        page->setHeight(page->getHeight() + vsngHeight);
        placeShadow(shpPage.size() - 1);
        if (page->getTop() + page->getHeight() > picbContainer->getHeight() - msngInternalMargin) {
            picbContainer->setHeight(page->getTop() + page->getHeight() + msngInternalMargin);
            getViewport().resizedContainer();
        }
    }
    return page;
}

void frmPageViewerPreview::printLine(const QString& vsValue, float, float)
{
    LabelBox* lineTemplate = lblArray.first();
    const float h = lineTemplate->getHeight();
    PageCanvas* page = extendPageForLine(h);
    auto* label = new LabelBox(picbContainer);
    label->setFontName(lineTemplate->getFontName());
    label->setFontSize(lineTemplate->getFontSize());
    label->setForeColor(lineTemplate->getForeColor());
    lblArray.append(label);
    label->moveTo(page->getLeft(), msngCurrentY, page->getWidth(), h);
    label->setCaption(vsValue);
    label->bringToFront();
    label->show();
    msngCurrentY += h;
}

void frmPageViewerPreview::printLine2(const QString& vsValue, float, float vsngPosY)
{
    LabelBox* lineTemplate = lblArray.first();
    const float h = lineTemplate->getHeight();
    PageCanvas* page = shpPage.last();
    if (msngCurrentY + h > page->getTop() + page->getHeight())
        page->setHeight(page->getHeight() + h);
    auto* label = new LabelBox(picbContainer);
    label->setFontName(lineTemplate->getFontName());
    label->setFontSize(lineTemplate->getFontSize());
    label->setForeColor(lineTemplate->getForeColor());
    lblArray.append(label);
    label->moveTo(page->getLeft(), page->getTop() + vsngPosY, page->getWidth(), h);
    label->setCaption(vsValue);
    label->bringToFront();
    label->show();
}

void frmPageViewerPreview::printPicture(const QString& vsPictureControlValue, float vsngPosX, float,
                                        float vsngPictureWidth, float vsngPictureHeight)
{
    PageCanvas* page = extendPageForLine(vsngPictureHeight);
    auto* picture = new PictureBox(picbContainer);
    picture->setBorderStyle(picArray.first()->getBorderStyle());
    picture->hide();
    picArray.append(picture);
    picture->moveTo(page->getLeft() + vsngPosX, msngCurrentY, vsngPictureWidth, vsngPictureHeight);
    const QString source = QStringLiteral("frmPageViewerPreview.printPicture()");
    if (!QFileInfo(vsPictureControlValue).isFile())
        throw RaisedError(53, source, QStringLiteral("File not found"));
    if (!picture->loadPicture(vsPictureControlValue))
        throw RaisedError(InvalidPicture, source, QStringLiteral("Invalid picture"));
    picture->bringToFront();
    picture->show();
    msngCurrentY += vsngPictureHeight;
}

void frmPageViewerPreview::showPreview()
{
    mbHandedOver = true;
    if (QMdiArea* area = programMdiArea()) {
        QMdiSubWindow* child = area->addSubWindow(this);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    show();
}

void frmPageViewerPreview::setDocumentName(const QString& vsName)
{
    QString word = clsMultiLanguageSupport::text(29);
    if (word.isEmpty())
        word = QStringLiteral("Preview");
    setWindowTitle(vsName.isEmpty() ? word : word + QStringLiteral(" - ") + vsName);
}

bool frmPageViewerPreview::initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool)
{
    setMdiFormMain(vfrmParent);
    if (vabBar)
        moCommandBars = vabBar;
    setWindowTitle(QStringLiteral("Preview ") + vsFileName);
    show();
    return vabBar != nullptr;
}

void frmPageViewerPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        layoutControls();
}

void frmPageViewerPreview::layoutControls()
{
    const int innerWidth = width();
    const int innerHeight = height();
    const int barWidth = vsbViewer->sizeHint().width();
    const int barHeight = hsbViewer->sizeHint().height();
    QRect vertical(vsbViewer->geometry().x(), 0, barWidth, vsbViewer->height());
    const bool verticalFits = innerWidth >= barWidth && innerHeight >= barHeight;
    if (innerWidth >= barWidth) {
        vertical.moveLeft(innerWidth - barWidth);
        if (innerHeight >= barHeight)
            vertical.setHeight(innerHeight - barHeight);
    }
    vsbViewer->setGeometry(vertical);
    vsbViewer->setVisible(verticalFits);
    QRect horizontal(0, hsbViewer->geometry().y(), hsbViewer->width(), barHeight);
    if (innerHeight >= barHeight) {
        horizontal.moveTop(innerHeight - barHeight);
        if (innerWidth >= barWidth)
            horizontal.setWidth(innerWidth - barWidth);
    }
    hsbViewer->setGeometry(horizontal);
    hsbViewer->setVisible(verticalFits);
    picbViewer->setTwipsRect(QRectF(0, 0, ScaleUnits::pixelsToTwips(horizontal.width()),
                                    ScaleUnits::pixelsToTwips(vertical.height())));
    getViewport().resizedViewport();
}
