#pragma once

#include "IListenerTree.h"
#include "NoBehaviourObject.h"
#include "PageExpressionBinder.h"
#include "PageRowLayout.h"

#include <QObject>
#include <QString>

#include <memory>

class IContainer;
class IEvent;
class IGeneralControl;
class IListenerTemplatePage;
class IPageExpressionServices;
class IProperty;
class PageClipboard;
class PageControlFactory;
class clsCollectionObjects;
class clsExpression;
class clsDataFields;
class clsEventTemplate;
class clsExpressions;
class clsGrid;
class clsIPage;
class clsKeyValueList;
class clsLine;
class clsLines;
class clsObjectList;
class clsTree;

// The in-memory template: the tree of its controls (the first node is the root section),
// the printed text rows, data fields, expressions and the indexes that bind expressions to
// control properties, the page settings, and the one listener that measures text and
// converts coordinates for it. The page creates and deletes controls; its layout
// (PageRowLayout), expression binding (PageExpressionBinder) and copy and paste
// (PageClipboard) are done by its collaborators, under the page's own members. Layout
// operations answer by result and roll back through the undo journal; they never overlap.
// Always held by a shared_ptr.
class clsTemplatePage : public QObject,
                        public IListenerTree,
                        public NoBehaviourObject,
                        public std::enable_shared_from_this<clsTemplatePage>,
                        private PageRowLayout::Host {
    Q_OBJECT

public:
    using PropertyIndex = PageExpressionBinder::PropertyIndex;
    using MandatoryFields = clsKeyedCollection<QString>;

    clsTemplatePage();
    ~clsTemplatePage() override;

    std::shared_ptr<clsTree> getControls() const { return moControls; }
    // Key control id + "." + property id, item the expression id.
    std::shared_ptr<PropertyIndex> getControlsPropertiesExpressions() const { return moControlsPropertiesExpressions; }
    // Pairs (control id, expression id); a control repeats once per bound property.
    std::shared_ptr<clsKeyValueList> getControlsExpressions() const { return moControlsExpressions; }
    std::shared_ptr<clsDataFields> getDataFields() const { return moDataFields; }
    std::shared_ptr<clsKeyValueList> getDataFieldExpressions() const { return moDataFieldExpressions; }
    std::shared_ptr<clsExpressions> getExpressions() const { return moExpressions; }
    std::shared_ptr<clsLines> getLines() const { return moLines; }
    std::shared_ptr<clsIPage> getIPage() const { return moIPage; }
    std::shared_ptr<clsGrid> getGrid() const { return moGrid; }

    // Setters refuse out-of-range values with false and keep the old one.
    qint32 getDocumentType() const { return mlDocumentType; }
    bool setDocumentType(qint32 vValue);
    float getHeight() const { return msngHeight; }
    bool setHeight(float vfValue);
    float getWidth() const { return msngWidth; }
    bool setWidth(float vfValue);
    qint32 getUnit() const { return mlUnit; }
    bool setUnit(qint32 vValue);
    bool getMayGrowVertically() const { return mbMayGrowVertically; }
    bool setMayGrowVertically(bool vbValue);
    bool getPreviewMode() const { return mbPreviewMode; }
    void setPreviewMode(bool vbValue) { mbPreviewMode = vbValue; }
    // Made empty on first use.
    std::shared_ptr<MandatoryFields> getMandatoryDataFields();
    void destroyObjectMandatoryDataFields() { moMandatoryDataFields.reset(); }
    // Not owned; nullptr clears it.
    void addListenerTemplate(IListenerTemplatePage* voListener) { moListener = voListener; }
    // Every mandatory name is the whole value expression of a leaf control that shows it
    // fully. Never raises.
    bool validatePresenceOfMandatoryDataFields();

    // IListenerTree: a removed control leaves its row and takes its expressions and
    // replacement links with it.
    void nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent) override;

    // IObject: a page is never copied.
    QString getClassIdAsString() override { return QStringLiteral("18"); }

    // Creation, as PageControlFactory gives it.
    std::shared_ptr<IGeneralControl> CreateContainer(float vsngLeft, float vsngTop, qint32 vType,
                                                     const QString& vsContainerToBeReplaced);
    std::shared_ptr<IGeneralControl> createNonContainer(float vsngLeft, float vsngTop, float vsngHeight,
                                                        float vsngWidth, qint32 vType, const QString& vsDataFieldId,
                                                        bool& vbRaiseEvent);
    // Removes the control with its subtree; false for the root, an unknown id or any error.
    bool deleteControl(const QString& vsId);
    // Row-wide font changes before the property itself changes; an unknown id raises.
    bool fontColorBeforeChange(const QString& vsControlId, qint32 veNewFontColor);
    bool fontSizeBeforeChange(const QString& vsControlId, qint32 veNewFontSize);

    // Layout, as PageRowLayout gives it.
    bool mayThisNonContainerBePlacedAt(float& vsngLeft, float& vsngTop, qint32 vType,
                                       std::shared_ptr<IGeneralControl>& voReturnParent, const QString& vsControlId);
    std::shared_ptr<IContainer> findContainerForPosition(float& vsngLeft, float& vsngTop);
    void calculateAbsolutePosition(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft, float& vsngTop);
    bool moveContainer(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                       float& vsngHeight, float& vsngWidth, bool& vbRaiseEvent);
    // The relative flag is not read: x and y are page coordinates.
    bool moveNonContainer2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                           float& vsngHeight, float& vsngWidth, bool vbPositioningValuesRelativeToParent,
                           bool vbUpdateLineInformation, bool& vbRaiseEvent);
    std::shared_ptr<clsLine> updateLinesInformation2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                     float& vsngY, float& vsngReturnAbsoluteParentTop);
    // For the reader: a control read onto its row, with nothing journalled; the leaves of one
    // section, read one after another, share one ReadSection.
    std::shared_ptr<clsLine> updateLinesInformation(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                    float& vsngY, float& vsngWidth, float& vsngHeight,
                                                    PageRowLayout::ReadSection* voSection = nullptr);
    bool updateLinesBelow2(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop);
    void orderControls();
    void orderChildrenWithInfractor(const std::shared_ptr<IGeneralControl>& voControlInfractor);

    // Expression binding, as PageExpressionBinder gives it.
    void setExpressionServices(std::shared_ptr<IPageExpressionServices> voServices);
    std::shared_ptr<IPageExpressionServices> getExpressionServices() const;
    QString editExpression(const std::shared_ptr<IGeneralControl>& voControl, const std::shared_ptr<IProperty>& voProperty,
                           bool vbShowExpressionDesigner, const QString& vsExpressionValue);
    std::shared_ptr<clsExpression> createExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                                    const std::shared_ptr<IProperty>& voProperty,
                                                    const QString& vsExpressionValue, qint32 vIdType);
    bool removeExpression(const std::shared_ptr<clsExpression>& voExpression);

    // Copy and paste, as PageClipboard gives it: V3 stores copies, V2 the controls themselves.
    bool copyControlReferenceV3(const QString& vsId, const std::shared_ptr<clsCollectionObjects>& voCopyPasteData);
    bool copyControlReferenceV2(const QString& vsId, const std::shared_ptr<clsCollectionObjects>& voCopyPasteData);
    std::shared_ptr<clsObjectList> pasteControls(const std::shared_ptr<clsCollectionObjects>& voCopyPasteData,
                                                 float vsngPopupMenuMouseX, float vsngPopupMenuMouseY);

    qint16 getFittingDepth() const { return moLayout->getFittingDepth(); }

signals:
    void controlsChanged();

private:
    // PageRowLayout::Host
    void initRequest(clsEventTemplate& voRequest, qint32 vlEventType) override;
    bool isRequestHandled(qint32 vlEventType) const override;
    void deliver(const std::shared_ptr<IEvent>& voEvent) override;
    void pageResized(float vsngHeight, float vsngWidth) override;
    void raiseControlsChanged(bool vbRaiseEvent) override;

    std::shared_ptr<IGeneralControl> controlInTree(const QString& vsId) const;

    std::shared_ptr<clsTree> moControls;
    std::shared_ptr<clsLines> moLines;
    std::shared_ptr<PropertyIndex> moControlsPropertiesExpressions;
    std::shared_ptr<clsKeyValueList> moControlsExpressions;
    std::shared_ptr<clsDataFields> moDataFields;
    std::shared_ptr<clsKeyValueList> moDataFieldExpressions;
    qint32 mlDocumentType = 1;
    std::shared_ptr<clsExpressions> moExpressions;
    std::shared_ptr<clsGrid> moGrid;
    std::shared_ptr<clsIPage> moIPage;
    float msngHeight = 30.0f;
    std::shared_ptr<MandatoryFields> moMandatoryDataFields;
    bool mbMayGrowVertically = true;
    qint32 mlUnit = 4;
    float msngWidth = 40.0f;
    IListenerTemplatePage* moListener = nullptr;
    bool mbPreviewMode = false;
    // Over the objects above, which outlive them.
    std::unique_ptr<PageRowLayout> moLayout;
    std::unique_ptr<PageExpressionBinder> moBinder;
    std::unique_ptr<PageControlFactory> moFactory;
    std::unique_ptr<PageClipboard> moClipboard;
};
