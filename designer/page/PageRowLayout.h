#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class IContainer;
class IEvent;
class IGeneralControl;
class IObject;
class SectionIndex;
class clsEventTemplate;
class clsGrid;
class clsIPage;
class clsLine;
class clsLines;
class clsObjectList;
class clsTree;
class clsTreeNode;

// The layout of one template page: where a point falls (the section under it), moving and
// resizing sections and leaf controls, fitting leaf controls to their text rows (clsLines)
// and pushing the rows below, the row-wide font changes and the reading order of siblings.
// Every change is backed up in the undo journal's stores as it is made; an operation that
// fails answers false (or raises, where its member says so) and leaves the roll-back to
// the stores. Operations never overlap. Errors name "Designer.clsTemplatePage", whose
// members these are.
class PageRowLayout {
public:
    // What the layout asks of the page it lays out.
    class Host {
    public:
        virtual ~Host() = default;
        // Readies a fresh request to the page's listener: its type, the page as its source.
        virtual void initRequest(clsEventTemplate& voRequest, qint32 vlEventType) = 0;
        virtual bool isRequestHandled(qint32 vlEventType) const = 0;
        virtual void deliver(const std::shared_ptr<IEvent>& voEvent) = 0;
        // The root section took a new size: the page's own.
        virtual void pageResized(float vsngHeight, float vsngWidth) = 0;
        // Tells the page's viewers when vbRaiseEvent is set.
        virtual void raiseControlsChanged(bool vbRaiseEvent) = 0;
    };

    // The objects are the page's, shared for its life; the host outlives the layout.
    PageRowLayout(Host& voHost, std::shared_ptr<clsTree> voControls, std::shared_ptr<clsLines> voLines,
                  std::shared_ptr<clsGrid> voGrid, std::shared_ptr<clsIPage> voIPage);
    ~PageRowLayout();

    // Placement queries. The point comes in as page coordinates and goes out relative to
    // the section found.
    std::shared_ptr<IContainer> findContainerForPosition(float& vsngLeft, float& vsngTop);
    // Never raises: false on any error.
    bool mayThisNonContainerBePlacedAt(float& vsngLeft, float& vsngTop, qint32 vType,
                                       std::shared_ptr<IGeneralControl>& voReturnParent, const QString& vsControlId);
    // A point relative to the control's parent becomes a page point.
    void calculateAbsolutePosition(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft, float& vsngTop);

    // Moving and resizing a section (x and y relative to its parent); the root resizes the page.
    bool moveContainer(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY, float& vsngHeight,
                       float& vsngWidth, bool& vbRaiseEvent);
    // Moving and resizing a leaf control (x and y page coordinates), fitted to its row.
    bool moveNonContainer2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                           float& vsngHeight, float& vsngWidth, bool vbUpdateLineInformation, bool& vbRaiseEvent);
    // Attaches the control to the row at its absolute top while designing.
    std::shared_ptr<clsLine> updateLinesInformation2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                     float& vsngY, float& vsngReturnAbsoluteParentTop);
    // What the leaves read into one section share, taken with the first of them: the places
    // of the section and of its ancestors, nearest first, which a leaf's page position adds
    // to its own one after another. Nothing moves a section while its leaves are read.
    class ReadSection {
    private:
        friend class PageRowLayout;
        QString msId;
        std::vector<std::pair<float, float>> maPlaces;
    };
    // Attaches a control just read, on no row yet, to its row while a template is read: no
    // snapshots, no snapping, nothing journalled (a read is no edit to take back). The
    // leaves of one section, read one after another, share one ReadSection.
    std::shared_ptr<clsLine> updateLinesInformation(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                    float& vsngY, float& vsngWidth, float& vsngHeight,
                                                    ReadSection* voSection = nullptr);
    // Pushes the rows below a grown row down inside its section; false when there is no room.
    bool updateLinesBelow2(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop);
    // Fits a leaf control to its row: its height to the row's cell, its left and width to the
    // character grid, the row's other controls to a new font, the rows below pushed. False
    // on any failure.
    bool fitNonContainerToLine(const std::shared_ptr<IGeneralControl>& voControl,
                               const std::shared_ptr<clsLine>& voLine, float& vsngX, float& vsngY, float& vsngWidth,
                               float& vsngHeight, float vsngContainerTop, bool& vbRaiseEvent);
    // The font of the control's whole row; false for a control on no row and on any failure
    // (a failed size change is rolled back).
    bool changeLineFontSize(const std::shared_ptr<IGeneralControl>& voControl, qint32 veFontSize, bool& vbRaiseEvent);
    bool changeLineFontColor(const std::shared_ptr<IGeneralControl>& voControl, qint32 vlFontColor, bool& vbRaiseEvent);

    // The leaf siblings that the leaf control, given that rectangle in its section, would
    // meet.
    QStringList coveredSiblings(const std::shared_ptr<IGeneralControl>& voControl, float vsngX, float vsngY,
                                float vsngHeight, float vsngWidth);

    // Sibling ordering by top, then left.
    void orderControls();
    void orderChildrenWithInfractor(const std::shared_ptr<IGeneralControl>& voControlInfractor);

    // How deep fitting has recursed into the row's other controls: 0 outside a fit.
    qint16 getFittingDepth() const { return miFittingDepth; }

private:
    void setWidthOfAllContainers(float vsngWidth);
    void updateLinesOfContainer(const std::shared_ptr<IGeneralControl>& voControl);
    static void sortLinesByPosTop(clsObjectList& voLines);
    void setPosTopOfLineControls(const std::shared_ptr<clsLine>& voLine, float vsngTop);
    bool moveOtherControlsOfLine(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop,
                                 const QString& vsSkipId, float vsngExtra, bool& vbRaiseEvent);
    // Whether the leaf, given that rectangle, would meet a sibling it did not meet before.
    bool meetsAnew(const std::shared_ptr<IGeneralControl>& voControl, const QStringList& vsMetBefore, float vsngX,
                   float vsngY, float vsngHeight, float vsngWidth);
    void getAbsolutePositionOfControl(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY);
    // The same for a leaf of the section read, through the section's places.
    void getAbsolutePositionOfControl(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                                      ReadSection& voSection);
    // Calls vAdd(left, top) with the place of each ancestor of a control in the section
    // vsParentId, nearest first; false when the walk was cut short by the tree's count.
    template <class Add>
    bool addAncestorPlaces(QString vsParentId, Add&& vAdd);
    // What a text-dimensions request came back with.
    struct TextDimensions {
        float x;
        float y;
        float characterWidth;
        float characterHeight;
    };
    // Answered by the listener, or the start values.
    TextDimensions requestTextDimensions(const std::shared_ptr<IGeneralControl>& voControl, qint32 vlFontSize,
                                         const QString& vsText, float vsngX, float vsngY,
                                         bool vbRoundValuesForCharacter);
    // A fresh request of the page, made anew or the one handed back last.
    std::shared_ptr<clsEventTemplate> takeRequest(qint32 vlEventType);
    // Kept for the next request when nobody else holds it; emptied first, since the page it
    // names would otherwise hold itself through its layout.
    void giveBack(std::shared_ptr<clsEventTemplate> voRequest);
    // Relinks the parent's children in the order of the ids.
    void relinkChildren(const QString& vsParentId, const QStringList& vaIds, const QString& vsClosing);
    // The same with the parent's node and the children's nodes, in the ids' order, at hand.
    void relinkChildren(const QString& vsParentId, clsTreeNode& voParent, const QStringList& vaIds,
                        const std::vector<clsTreeNode*>& vaNodes, const QString& vsClosing);
    // The control under a key in the tree. With a hint, the node last found through it is
    // tried before the tree's lookup.
    std::shared_ptr<IGeneralControl> controlInTree(const QString& vsId,
                                                   std::weak_ptr<clsTreeNode>* voHint = nullptr);

    Host& moHost;
    std::shared_ptr<clsTree> moControls;
    std::shared_ptr<clsLines> moLines;
    std::shared_ptr<clsGrid> moGrid;
    std::shared_ptr<clsIPage> moIPage;
    // Over moControls.
    std::unique_ptr<SectionIndex> moSections;
    qint16 miFittingDepth = 0;
    std::shared_ptr<clsEventTemplate> moSpareRequest;
    // The ancestors of the control last placed, nearest first: its siblings, placed next,
    // have the same.
    std::array<std::weak_ptr<clsTreeNode>, 4> maAncestorHints;
    // The place read of each of them: it holds while the same control is under the node and
    // no watched property was set (their left and top are watched).
    struct AncestorPlace {
        std::weak_ptr<IGeneralControl> control;
        const IObject* object = nullptr;
        quint64 watchedSets = 0;
        float left = 0.0f;
        float top = 0.0f;
    };
    std::array<AncestorPlace, 4> maAncestorPlaces;
    // The control under the key and its left and top, through the hint and place of an
    // ancestor's depth; nullptr when no control is under the key.
    std::shared_ptr<IGeneralControl> ancestorAt(const QString& vsId, size_t vlDepth, float& vsngLeft, float& vsngTop);
};
