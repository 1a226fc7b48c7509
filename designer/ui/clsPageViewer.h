#pragma once

#include "IListenerObjectBrowser.h"
#include "IListenerPage.h"
#include "IListenerProperty.h"
#include "IListenerTemplatePage.h"
#include "IListenerTree.h"
#include "VisualObjectRefs.h"

#include <QObject>
#include <QPointer>

#include <memory>

class IGeneralControl;
class IListenerVisualObject;
class IProperty;
class PlacedWidget;
class SectionFrame;
class clsCollectionObjects;
class clsEventVisualObject;
class clsGrid;
class clsTemplatePage;
class frmPageViewer;

// The controller of one template editor window. It turns the template page's controls
// into visual objects on the window's canvas, takes the user's moves and resizes through
// the layout engine with grid snapping and roll-back, answers the page's measuring and
// coordinate requests, the control tree's deletions, the properties pane, the objects
// browser and the page-setup dialog, and keeps the copy buffer.
//
// Every length it keeps or takes is in its measurement unit, which is also the scale
// mode of the window, the viewport and the canvas: a visual object's rectangle is
// relative to the canvas, a control's position relative to its parent section, and the
// page lies on the canvas at the margin.
class clsPageViewer : public QObject,
                      public IListenerTemplatePage,
                      public IListenerTree,
                      public IListenerObjectBrowser,
                      public IListenerPage,
                      public IListenerProperty {
    Q_OBJECT
public:
    // Also sets the process-wide character cell to 120 by 240 twips.
    clsPageViewer();
    // Leaves the page and its tree without this listener.
    ~clsPageViewer() override;

    void init(frmPageViewer* vfrmPageViewer);
    frmPageViewer* getFormPageViewer() const;

    float getContainerInternalMargin() const { return m_margin; }
    // Takes effect with the next setPageSize.
    void setContainerInternalMargin(float vsngValue) { m_margin = vsngValue; }
    float getDrawingPagePosLeft() const { return m_pageLeft; }
    void setDrawingPagePosLeft(float vsngValue) { m_pageLeft = vsngValue; }
    float getDrawingPagePosTop() const { return m_pageTop; }
    void setDrawingPagePosTop(float vsngValue) { m_pageTop = vsngValue; }
    qint32 getMeasurementsUnit() const { return m_unit; }
    // Switches the window, the viewport, the grid, the margin and the page to the unit;
    // lengths in characters are rounded up to whole characters.
    void setMeasurementsUnit(qint32 vlUnit);
    float getPageHeight() const { return m_pageHeight; }
    float getPageWidth() const { return m_pageWidth; }
    // The page at the margin, the canvas the page plus twice the margin.
    void setPageSize(float vsngHeight, float vsngWidth);
    // The canvas's size; the grid is drawn again after it.
    void setContainerSize(float vsngHeight, float vsngWidth);
    // Nothing to draw: the page control draws its own grid.
    void drawGrid() {}
    std::shared_ptr<clsGrid> getGrid() const { return m_grid; }
    qint32 getToolCurrent() const { return m_tool; }
    void setToolCurrent(qint32 vlTool) { m_tool = vlTool; }
    std::shared_ptr<clsTemplatePage> getTemplatePage() const { return moTemplatePage; }
    // Takes the page's unit and size and becomes the listener of the page and, first, of
    // its control tree. The visual objects come with loadTemplate.
    void setTemplatePage(const std::shared_ptr<clsTemplatePage>& voPage);
    const VisualObjectRefs& getReferencesToDisplayControls() const { return m_visualObjects; }
    bool getShowValueOrExpression() const { return m_showValue; }
    void setShowValueOrExpression(bool vbValue, bool vbRefresh);
    bool getShowExpressionsAsToolTip() const { return m_expressionsAsToolTip; }
    void setShowExpressionsAsToolTip(bool vbValue, bool vbRefresh);
    // 0 captions, 1 tool tips of data and aggregation boxes; other values change nothing.
    void refreshVisualObjectsForSettingChanges(qint32 viWhich);
    // Not owned; replaces the one listener.
    void addListenerVisualObject(IListenerVisualObject* voListener) { m_visualObjectListener = voListener; }

    // Creation of the control behind a visual object the window has just loaded at the
    // drop point. True when the page made the control and the object was fitted to it;
    // false after the user was told. Errors of the page pass unchanged.
    bool CreateContainer(SectionFrame* voVisualObject, qint32 vlType, bool vbConvertUnits,
                         const QString& vsContainerToReplace);
    bool createNonContainer(PlacedWidget* voVisualObject, qint32 vlType, const QString& vsDataFieldId,
                            bool vbConvertUnits);
    // Makes (or, refreshing, re-places) the visual objects of every control, parents
    // before their children. With vbCreateOnlyNew only controls without one get one.
    void loadTemplate(bool vbJustRefresh, bool vbCreateOnlyNew);
    // Every visual object to its control's rectangle and display values.
    void refreshVisualObjects();
    // Text extents at a font-size code in the canvas's font and unit.
    void calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight, const QString& vsText,
                                 bool vbRoundUp);
    // The visual object of the control's parent; nullptr when there is none.
    PlacedWidget* getVisualObjectParentForId(const QString& vsId) const;

    // The one road for moves and resizes: x and y canvas points (or, with vbRelative,
    // relative to the parent), snapped, checked by the page, and on acceptance handed
    // back as the accepted canvas rectangle. A refused move is rolled back and shown to
    // the user; an error answers false without a message.
    bool moveObject(qint32 vlFamily, const QString& vsId, float& vsngX, float& vsngY, float& vsngHeight,
                    float& vsngWidth, bool vbRelative);
    // moveObject for a visual object's new canvas rectangle; applies it when accepted.
    bool visualObjectResized(PlacedWidget* voVisualObject, float& vsngLeft, float& vsngTop, float& vsngWidth,
                             float& vsngHeight, bool vbRaiseEvent);

    // IListenerTemplatePage
    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>& voEvent) override;
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>& voEvent) override;
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override;
    qint32 getEventsHandled() override { return 15; }
    void setUnit(qint32) override {}
    // IListenerTree: hides and forgets the node's visual object.
    void nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent) override;
    // IListenerObjectBrowser: cancel when the control was not deleted.
    void selectionDelete(const std::shared_ptr<clsEventObjectBrowser>& voEvent) override;
    // IListenerPage: document type and page size; accept only when both were taken.
    void resizePage(const std::shared_ptr<clsEventPage>& voEvent) override;
    // IListenerProperty
    void valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent) override;
    void editExpressionValue(const std::shared_ptr<clsEventProperty>& voEvent) override;
    // The expression text as caption and tool tip of a data or aggregation box; errors cleared.
    void displayExpressionAsValuePub(const QString& vsControlId);

    // Copy, paste, delete and section replacement.
    std::shared_ptr<clsCollectionObjects> getCopyPasteData();
    bool copyControl(const QString& vsId);
    // At a page point; errors are cleared.
    void pasteControls(float vsngX, float vsngY);
    bool deleteControl(const QString& vsId);
    void createContainerReplacement(const QString& vsId);

private:
    std::shared_ptr<IGeneralControl> controlOf(const QString& vsId) const;
    std::shared_ptr<IGeneralControl> requiredControl(const QString& vsId) const;
    PlacedWidget* requiredVisualObject(const QString& vsId) const;
    frmPageViewer& window() const;
    // The canvas position of a control: its parent's visual object, or the page origin.
    void canvasOffsetOf(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft, float& vsngTop) const;
    bool isOnPage(float vsngLeft, float vsngTop) const;
    // A new visual object's rectangle in the page's unit, traced; true when it lies on the page,
    // the rectangle then relative to the page and snapped to the grid.
    bool placementOnPage(const PlacedWidget* voVisualObject, bool vbConvertUnits, float& vsngLeft, float& vsngTop,
                         float& vsngHeight, float& vsngWidth) const;
    // Gives a new visual object the created control's rectangle and id.
    void showCreatedObject(PlacedWidget* voVisualObject, const std::shared_ptr<IGeneralControl>& voControl);
    void traceCreatedObject(const PlacedWidget* voVisualObject,
                            const std::shared_ptr<IGeneralControl>& voControl) const;
    float convert(float vsngValue, qint32 vlFrom, qint32 vlTo, bool vbHorizontal, bool vbRound) const;
    // A grid step in another unit, whole characters when that unit is characters.
    static float gridStep(float vsngValue, qint32 vlFrom, qint32 vlTo, bool vbHorizontal);
    void handleLoadedControl(const std::shared_ptr<IGeneralControl>& voControl, bool vbJustRefresh,
                             bool vbCreateOnlyNew, float vsngOffsetLeft, float vsngOffsetTop);
    // Pre-order over parents, each parent's children in sibling order, with the offset
    // of the parent's visual object.
    template <class Visit>
    void walkControls(Visit&& visit);
    PlacedWidget* refreshVisualObject(const std::shared_ptr<IGeneralControl>& voControl);
    void placeVisualObject(const std::shared_ptr<IGeneralControl>& voControl, float vsngOffsetLeft,
                           float vsngOffsetTop, PlacedWidget* voVisualObject);
    void setLeafDisplay(PlacedWidget* voVisualObject, const std::shared_ptr<IGeneralControl>& voControl);
    void raiseObjectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent);
    bool applyPositioningPropertyChange(const std::shared_ptr<clsEventProperty>& voEvent,
                                        const std::shared_ptr<IProperty>& voProperty, const QString& vsId,
                                        float vsngNewValue);
    void displayExpressionAsValue(const std::shared_ptr<IGeneralControl>& voControl,
                                  const std::shared_ptr<IProperty>& voProperty);

    bool m_showValue = true;
    bool m_expressionsAsToolTip = false;
    float m_margin = 480.0f;
    float m_pageLeft = 0.0f;
    float m_pageTop = 0.0f;
    qint32 m_unit = 1;
    float m_pageHeight = 0.0f;
    float m_pageWidth = 0.0f;
    std::shared_ptr<clsCollectionObjects> m_copyBuffer;
    IListenerVisualObject* m_visualObjectListener = nullptr;
    VisualObjectRefs m_visualObjects;
    qint32 m_tool = 1;
    QPointer<frmPageViewer> m_window;
    std::shared_ptr<clsGrid> m_grid;
    std::shared_ptr<clsTemplatePage> moTemplatePage;
};
