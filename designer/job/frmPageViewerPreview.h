#pragma once

#include "IMDIDocument.h"
#include "IScaleContainer.h"
#include "PreviewSurface.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class ICommandBars;
class LabelBox;
class PageCanvas;
class PictureBox;
class QScrollBar;
class clsViewport;

// The document window that shows one print preview: one page control per printed page,
// stacked on a scrollable canvas, every printed line a label across its page and every
// picture a picture box. Lines stack at the canvas's drawing position by their own
// heights, and a page grows as its lines pass its bottom. It handles no command.
class frmPageViewerPreview : public QWidget, public PreviewSurface, public IMDIDocument, public IScaleContainer {
    Q_OBJECT

public:
    // The number LoadPicture raises for a file that holds no picture.
    static constexpr qint32 InvalidPicture = 481;
    static constexpr qint32 CanvasColour = 0x808000;
    // The shadow that makes each page read as a sheet on the canvas.
    static constexpr qint32 ShadowColour = 0x404040;

    // A hidden, loaded window. Once shown the window belongs to the program's MDI frame
    // (or to itself, when there is none) and the pointer no longer deletes it.
    static std::shared_ptr<frmPageViewerPreview> create();
    ~frmPageViewerPreview() override;

    float getContainerInternalMargin() const { return msngInternalMargin; }
    void setContainerInternalMargin(float vsngValue) { msngInternalMargin = vsngValue; }
    QWidget* getMdiFormMain() const { return moMdiFormMain; }
    float getPageInterval() const { return msngPageInterval; }
    void setPageInterval(float vsngValue) { msngPageInterval = vsngValue; }
    qint32 getScaleMode() const override { return mlUnit; }

    // PreviewSurface
    // The window, the viewport and the canvas measure in the unit from now on; the
    // increments, the margin and the page interval keep their physical size.
    void setMeasurementsUnit(qint32 vValue) override;
    // The caption becomes the word Preview and the name.
    void setDocumentName(const QString& vsName) override;
    void setFontName(const QString& vsValue) override;
    // The line height becomes the height of "X" at the code's point size, raised to a
    // whole unit.
    void setFontSize(float vsngValue) override;
    void setFontColor(qint32 vlValue) override;
    // Nothing for a page number below the number of pages.
    void createPage(qint32 vlPageNumber, float vsngPageWidth, float vsngPageHeight) override;
    // The position is not used: lines stack at the drawing position.
    void printLine(const QString& vsValue, float vsngPosX, float vsngPosY) override;
    // Raises 53 for a missing file and 481 for one that holds no picture; the picture box
    // stays hidden then.
    void printPicture(const QString& vsPictureControlValue, float vsngPosX, float vsngPosY, float vsngPictureWidth,
                      float vsngPictureHeight) override;
    void showPreview() override;

    // A label at the last page's top + vsngPosY instead of the drawing position.
    void printLine2(const QString& vsValue, float vsngPosX, float vsngPosY);
    void resizeContainerIfNecessary(PageCanvas* voPage);

    // IMDIDocument: the main window handles every command itself.
    bool commandHandler(ICommandBarControl*) override { return false; }
    bool initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool vbNew) override;

    // For the tests and the main window: the controls as the window declares them.
    const QList<PageCanvas*>& pages() const { return shpPage; }
    const QList<PictureBox*>& shadows() const { return m_shadows; }
    const QList<LabelBox*>& lines() const { return lblArray; }
    const QList<PictureBox*>& pictures() const { return picArray; }
    PictureBox* canvas() const { return picbContainer; }
    QScrollBar* verticalBar() const { return vsbViewer; }
    QScrollBar* horizontalBar() const { return hsbViewer; }
    float getCurrentY() const { return msngCurrentY; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    frmPageViewerPreview();

    void setMdiFormMain(QWidget* voValue) { moMdiFormMain = voValue; }
    PageCanvas* extendPageForLine(float vsngHeight);
    // Keeps page i's shadow under it, a little down and to the right.
    void placeShadow(qsizetype i);
    void layoutControls();
    clsViewport& getViewport() const { return *moViewport; }
    float convert(float vsngValue, qint32 vNewUnit, bool vbHorizontal) const;
    // The line template's height: "X" in its font size, raised to a whole unit. Lines printed
    // before any font was set take it too.
    void fitLineHeight();

    PictureBox* picbViewer = nullptr;
    PictureBox* picbContainer = nullptr;
    QList<PageCanvas*> shpPage;
    QList<LabelBox*> lblArray;
    QList<PictureBox*> picArray;
    QList<PictureBox*> m_shadows;
    QScrollBar* hsbViewer = nullptr;
    QScrollBar* vsbViewer = nullptr;

    ICommandBars* moCommandBars = nullptr;
    QPointer<QWidget> moMdiFormMain;
    std::unique_ptr<clsViewport> moViewport;
    float msngInternalMargin = 0.0f;
    float msngPageInterval = 120.0f;
    qint32 mlUnit = 1;
    // The canvas's drawing position (where the next line goes), in the window's unit.
    float msngCurrentY = 0.0f;
    bool mbHandedOver = false;
};
