#pragma once

#include "IMDIDocument.h"
#include "IScaleContainer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class ICommandBars;
class IEditorHost;
class IListenerVisualObject;
class LabelBox;
class PageCanvas;
class PictureBox;
class PlacedWidget;
class QMimeData;
class QScrollBar;
class SectionFrame;
class SizingHandle;
class clsEventVisualObject;
class clsPageViewer;
class clsViewport;

// The MDI child in which the one template page of a design job is edited: a viewport
// with two scroll bars, the canvas inside it holding the page and the visual objects
// (labels, picture boxes and section frames, loaded on request and never unloaded once a
// control stands behind them), and the sizing handle around the selected object. The
// page viewer translates between the template page and these controls; this window
// turns the mouse into page-viewer calls. Keys are swallowed; the user cannot close it,
// only the main window unloads it.
class frmPageViewer : public QWidget, public IMDIDocument, public IScaleContainer {
    Q_OBJECT
public:
    // Drag states.
    static constexpr qint32 DragIdle = 0;
    static constexpr qint32 DragPressed = 1;
    static constexpr qint32 DragDragging = 2;

    explicit frmPageViewer(QWidget* parent = nullptr);
    ~frmPageViewer() override;

    qint32 getScaleMode() const override { return m_scaleMode; }
    void setScaleMode(qint32 vlValue) { m_scaleMode = vlValue; }

    // The handle one grip outside the object on every side, attached to it.
    void resizeResizeControl(PlacedWidget* voVisualObject);
    clsViewport* getViewport() const { return m_viewport.get(); }
    clsPageViewer* getPageViewer() const { return m_pageViewer.get(); }
    QWidget* getMdiFormMain() const { return m_mdiParent; }
    void setMdiFormMain(QWidget* vfrmParent) { m_mdiParent = vfrmParent; }
    // Selects without telling the listener and scrolls the selection into view.
    void selectVisualObject(const QString& vsControlId);
    // Makes the object the selection, its sections outlined and the handle on it, and
    // tells the listener when asked to. Nothing for no object.
    void setSelectedVisualObject(PlacedWidget* voObject, bool vbRaise);
    // Loads a section frame at the canvas point and has the page viewer create its section.
    void CreateContainer(float vsngTop, float vsngLeft, qint32 vlContainerType, bool vbConvertUnits,
                         const QString& vsContainerToReplace);
    void createNonContainerAt(float vsngTop, float vsngLeft, qint32 vlType, const QString& vsDataFieldId,
                              bool vbConvertUnits);
    // Load one more element and nothing else; the page viewer sets it up.
    SectionFrame* justCreateContainer();
    PlacedWidget* justCreateNonContainer(qint32 vType);
    // The page control at that rectangle of the canvas, in page units.
    void showPage(float vsngLeft, float vsngTop, float vsngWidth, float vsngHeight);
    // Not owned; replaces the one listener.
    void addListenerVisualObject(IListenerVisualObject* voListener) { m_visualObjectListener = voListener; }

    // IMDIDocument: keeps parent and command bars, takes the path as caption, shows the
    // window and starts a new template with a static section at the page origin.
    bool initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool vbNew) override;

    // Tools: the page viewer keeps the current one; the toolbox buttons follow it.
    void selectTool(qint32 vlTool);
    void selectPointerTool();
    void refreshToolButtons();
    bool getShowSections() const { return m_showSections; }
    // Outlines every section (or none) and keeps outlines on while shown.
    void setShowSections(bool vbValue);
    // The one way the window goes: the main window's unload.
    void unloadWindow();

    PictureBox* getViewportBox() const { return m_picbViewer; }
    PictureBox* getCanvas() const { return m_picbContainer; }
    PageCanvas* getPage() const { return m_shpPage; }
    SizingHandle* getSizingHandle() const { return m_shpResize; }
    QScrollBar* getHorizontalBar() const { return m_hsbViewer; }
    QScrollBar* getVerticalBar() const { return m_vsbViewer; }
    // The selected visual object: the one the sizing handle is attached to.
    PlacedWidget* getSelectedVisualObject() const;
    qint32 getDragState() const { return m_dragState; }
    float getPopupPointX() const { return m_popupX; }
    float getPopupPointY() const { return m_popupY; }
    // Loaded elements, the hidden template 0 included.
    qsizetype getLabelCount() const { return m_lblArray.size(); }
    qsizetype getPictureCount() const { return m_picArray.size(); }
    qsizetype getSectionFrameCount() const { return m_shpArray.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setUp();
    void layoutControls();
    LabelBox* loadLabel();
    PictureBox* loadPicture();
    SectionFrame* loadSectionFrame();
    void connectVisualObject(PlacedWidget* voObject, bool vbDropTarget);
    void unloadLast(PlacedWidget* voObject);
    void finishCreation(PlacedWidget* voObject, bool vbCreated, bool vbLabel);
    IEditorHost* host() const;

    // Outlines the object's parent section, and the object when it is a section.
    void highlightSections(PlacedWidget* voObject);
    // The page, with its shadow under it, below every frame.
    void keepPageAtBack();
    void setHighlight(PlacedWidget* voFrame, bool vbOn);
    void raiseObjectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent);

    // Mouse.
    float toPageUnits(float vsngTwips, bool vbHorizontal) const;
    void pressOnObject(PlacedWidget* voObject, int viButton, float vsngX, float vsngY);
    void moveOnObject(PlacedWidget* voObject, int viButton);
    void releaseOnObject(PlacedWidget* voObject, int viButton);
    void dropOnObject(PlacedWidget* voTarget, PlacedWidget* voSource, float vsngX, float vsngY);
    void dropOnPage(PlacedWidget* voSource, float vsngX, float vsngY);
    void dropVisualObject(PlacedWidget* voSource, float vsngX, float vsngY);
    void pagePress(int viButton, float vsngX, float vsngY);
    void pageClick();
    void dataFieldDrop(const QMimeData* voData, float vsngX, float vsngY);
    void handleResized(float vsngLeft, float vsngTop, float vsngWidth, float vsngHeight);
    void showPopupMenu();

    qint32 m_dragState = DragIdle;
    float m_pressOffsetX = 0.0f;
    float m_pressOffsetY = 0.0f;
    IListenerVisualObject* m_visualObjectListener = nullptr;
    ICommandBars* m_commandBars = nullptr;
    bool m_pageArmed = false;
    bool m_showValuesAtStart = true;
    bool m_showSections = false;
    float m_popupX = 0.0f;
    float m_popupY = 0.0f;
    QPointer<QWidget> m_mdiParent;
    std::unique_ptr<clsPageViewer> m_pageViewer;
    std::unique_ptr<clsViewport> m_viewport;
    float m_creationX = 0.0f;
    float m_creationY = 0.0f;

    qint32 m_scaleMode = 1;
    bool m_unloading = false;
    PictureBox* m_picbViewer = nullptr;
    PictureBox* m_picbContainer = nullptr;
    PageCanvas* m_shpPage = nullptr;
    PictureBox* m_shpPageShadow = nullptr;
    QList<LabelBox*> m_lblArray;
    QList<PictureBox*> m_picArray;
    QList<SectionFrame*> m_shpArray;
    SizingHandle* m_shpResize = nullptr;
    // The frames outlined for the selected object.
    QList<QPointer<SectionFrame>> m_outlinedFrames;
    QScrollBar* m_hsbViewer = nullptr;
    QScrollBar* m_vsbViewer = nullptr;
};
