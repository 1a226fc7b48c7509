#include "clsTemplatePage.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "IListenerTemplatePage.h"
#include "LogCategories.h"
#include "PageClipboard.h"
#include "PageControlFactory.h"
#include "TreeChildren.h"
#include "clsDataFields.h"
#include "clsEventTemplate.h"
#include "clsEventTree.h"
#include "clsExpressions.h"
#include "clsGrid.h"
#include "clsIPage.h"
#include "clsKeyValueList.h"
#include "clsLines.h"
#include "clsTree.h"

#include <algorithm>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");
}

clsTemplatePage::clsTemplatePage()
    : moControls(std::make_shared<clsTree>()), moLines(std::make_shared<clsLines>()),
      moControlsPropertiesExpressions(std::make_shared<PropertyIndex>()),
      moControlsExpressions(std::make_shared<clsKeyValueList>()), moDataFields(std::make_shared<clsDataFields>()),
      moDataFieldExpressions(std::make_shared<clsKeyValueList>()), moExpressions(std::make_shared<clsExpressions>()),
      moIPage(std::make_shared<clsIPage>())
{
    moControls->addListenerTree2(this);
    setDocumentType(1);
    setHeight(30.0f);
    setMayGrowVertically(true);
    setUnit(4);
    setWidth(40.0f);
    moGrid = std::make_shared<clsGrid>();
    PageRowLayout::Host& host = *this;
    moLayout = std::make_unique<PageRowLayout>(host, moControls, moLines, moGrid, moIPage);
    moBinder = std::make_unique<PageExpressionBinder>(*this, moControls, moExpressions, moControlsPropertiesExpressions,
                                                      moControlsExpressions, moDataFields);
    moFactory = std::make_unique<PageControlFactory>(*this, *moLayout, *moBinder);
    moClipboard = std::make_unique<PageClipboard>(*this, *moLayout);
}

clsTemplatePage::~clsTemplatePage()
{
    try {
        moMandatoryDataFields.reset();
        moControls->addListenerTree2(nullptr);
        moControls->removeAllNodes();
        moControlsPropertiesExpressions->removeAll();
        moDataFields->removeAll();
        moExpressions->removeAll();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.~clsTemplatePage");
    }
}

bool clsTemplatePage::setDocumentType(qint32 vValue)
{
    if (vValue < 0 || vValue > 2)
        return false;
    mlDocumentType = vValue;
    return true;
}

bool clsTemplatePage::setHeight(float vfValue)
{
    if (!(vfValue > 0.0f))
        return false;
    msngHeight = vfValue;
    return true;
}

bool clsTemplatePage::setWidth(float vfValue)
{
    if (!(vfValue > 0.0f))
        return false;
    msngWidth = vfValue;
    return true;
}

bool clsTemplatePage::setUnit(qint32 vValue)
{
    if (vValue != 4 && vValue != 5 && vValue != 7)
        return false;
    mlUnit = vValue;
    return true;
}

bool clsTemplatePage::setMayGrowVertically(bool vbValue)
{
    mbMayGrowVertically = vbValue;
    return true;
}

std::shared_ptr<clsTemplatePage::MandatoryFields> clsTemplatePage::getMandatoryDataFields()
{
    if (!moMandatoryDataFields)
        moMandatoryDataFields = std::make_shared<MandatoryFields>();
    return moMandatoryDataFields;
}

std::shared_ptr<IGeneralControl> clsTemplatePage::controlInTree(const QString& vsId) const
{
    return inTree(*moControls, vsId);
}

bool clsTemplatePage::validatePresenceOfMandatoryDataFields()
{
    try {
        if (!moMandatoryDataFields || moMandatoryDataFields->getCount() == 0)
            return true;
        if (moControls->getCount() < 2)
            return false;
        if (!moControls->newTreeIterator(2))
            throw RaisedError(interfaceError(5602), source + QStringLiteral(".validatePresenceOfMandatoryDataFields()"));
        const qint32 count = moMandatoryDataFields->getCount();
        std::vector<bool> shown(static_cast<size_t>(count), false);
        std::vector<std::shared_ptr<IGeneralControl>> pending{controlInTree(moControls->getRootNodeKey())};
        while (!pending.empty()) {
            auto current = pending.back();
            pending.pop_back();
            if (!current)
                continue;
            if (isSection(current)) {
                auto children = childrenOf(*moControls, current->getId());
                pending.insert(pending.end(), children.rbegin(), children.rend());
                continue;
            }
            auto asLeaf = leaf(current);
            auto expression = moExpressions->item(asLeaf->getValue()->getExpressionId());
            if (!expression)
                continue;
            for (qint32 i = 1; i <= count; ++i) {
                if (expression->getValue() == moMandatoryDataFields->item(i)) {
                    qint16 lines = 0;
                    const bool full = asLeaf->valueWillBeFullyDisplayed(lines);
                    shown[static_cast<size_t>(i - 1)] = shown[static_cast<size_t>(i - 1)] || full;
                    break;
                }
            }
        }
        return std::all_of(shown.begin(), shown.end(), [](bool flag) { return flag; });
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.validatePresenceOfMandatoryDataFields");
        return false;
    }
}

void clsTemplatePage::nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent)
{
    auto removed = control(required(voEvent, source)->getSource());
    required(removed, source);
    moLines->removeControlFromLine(removed);
    try {
        moBinder->controlRemoved(removed->getId());
        if (auto asSection = section(removed)) {
            if (auto replaced = section(controlInTree(asSection->getReplacesContainerId())))
                replaced->setReplacingContainerId(QString());
            if (auto replacing = section(controlInTree(asSection->getReplacingContainerId())))
                replacing->setReplacesContainerId(QString());
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.nodeDeleted");
    }
}


void clsTemplatePage::initRequest(clsEventTemplate& voRequest, qint32 vlEventType)
{
    voRequest.init(vlEventType, shared_from_this());
}

bool clsTemplatePage::isRequestHandled(qint32 vlEventType) const
{
    return IListenerTemplatePage::wouldDeliver(moListener, vlEventType);
}

void clsTemplatePage::deliver(const std::shared_ptr<IEvent>& voEvent)
{
    IListenerTemplatePage::deliver(moListener, voEvent);
}

void clsTemplatePage::pageResized(float vsngHeight, float vsngWidth)
{
    setHeight(vsngHeight);
    setWidth(vsngWidth);
}

void clsTemplatePage::raiseControlsChanged(bool vbRaiseEvent)
{
    if (vbRaiseEvent)
        emit controlsChanged();
}

std::shared_ptr<IContainer> clsTemplatePage::findContainerForPosition(float& vsngLeft, float& vsngTop)
{
    return moLayout->findContainerForPosition(vsngLeft, vsngTop);
}

bool clsTemplatePage::mayThisNonContainerBePlacedAt(float& vsngLeft, float& vsngTop, qint32 vType,
                                                    std::shared_ptr<IGeneralControl>& voReturnParent,
                                                    const QString& vsControlId)
{
    return moLayout->mayThisNonContainerBePlacedAt(vsngLeft, vsngTop, vType, voReturnParent, vsControlId);
}

void clsTemplatePage::calculateAbsolutePosition(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft,
                                                float& vsngTop)
{
    moLayout->calculateAbsolutePosition(voControl, vsngLeft, vsngTop);
}

bool clsTemplatePage::moveContainer(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                                    float& vsngHeight, float& vsngWidth, bool& vbRaiseEvent)
{
    return moLayout->moveContainer(voControl, vsngX, vsngY, vsngHeight, vsngWidth, vbRaiseEvent);
}

bool clsTemplatePage::moveNonContainer2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                                        float& vsngHeight, float& vsngWidth, bool, bool vbUpdateLineInformation,
                                        bool& vbRaiseEvent)
{
    return moLayout->moveNonContainer2(voControl, vsngX, vsngY, vsngHeight, vsngWidth, vbUpdateLineInformation,
                                       vbRaiseEvent);
}

std::shared_ptr<clsLine> clsTemplatePage::updateLinesInformation2(const std::shared_ptr<IGeneralControl>& voControl,
                                                                  float& vsngX, float& vsngY,
                                                                  float& vsngReturnAbsoluteParentTop)
{
    return moLayout->updateLinesInformation2(voControl, vsngX, vsngY, vsngReturnAbsoluteParentTop);
}

std::shared_ptr<clsLine> clsTemplatePage::updateLinesInformation(const std::shared_ptr<IGeneralControl>& voControl,
                                                                 float& vsngX, float& vsngY, float& vsngWidth,
                                                                 float& vsngHeight, PageRowLayout::ReadSection* voSection)
{
    return moLayout->updateLinesInformation(voControl, vsngX, vsngY, vsngWidth, vsngHeight, voSection);
}

bool clsTemplatePage::updateLinesBelow2(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop)
{
    return moLayout->updateLinesBelow2(voLine, vsngContainerTop);
}

void clsTemplatePage::orderControls()
{
    moLayout->orderControls();
}

void clsTemplatePage::orderChildrenWithInfractor(const std::shared_ptr<IGeneralControl>& voControlInfractor)
{
    moLayout->orderChildrenWithInfractor(voControlInfractor);
}

void clsTemplatePage::setExpressionServices(std::shared_ptr<IPageExpressionServices> voServices)
{
    moBinder->setServices(std::move(voServices));
}

std::shared_ptr<IPageExpressionServices> clsTemplatePage::getExpressionServices() const
{
    return moBinder->getServices();
}

QString clsTemplatePage::editExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                        const std::shared_ptr<IProperty>& voProperty, bool vbShowExpressionDesigner,
                                        const QString& vsExpressionValue)
{
    return moBinder->editExpression(voControl, voProperty, vbShowExpressionDesigner, vsExpressionValue);
}

std::shared_ptr<clsExpression> clsTemplatePage::createExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                                                 const std::shared_ptr<IProperty>& voProperty,
                                                                 const QString& vsExpressionValue, qint32 vIdType)
{
    return moBinder->createExpression(voControl, voProperty, vsExpressionValue, vIdType);
}

bool clsTemplatePage::removeExpression(const std::shared_ptr<clsExpression>& voExpression)
{
    return moBinder->removeExpression(voExpression);
}

bool clsTemplatePage::copyControlReferenceV3(const QString& vsId,
                                             const std::shared_ptr<clsCollectionObjects>& voCopyPasteData)
{
    return moClipboard->copyControl(vsId, voCopyPasteData, true);
}

bool clsTemplatePage::copyControlReferenceV2(const QString& vsId,
                                             const std::shared_ptr<clsCollectionObjects>& voCopyPasteData)
{
    return moClipboard->copyControl(vsId, voCopyPasteData, false);
}

std::shared_ptr<clsObjectList> clsTemplatePage::pasteControls(const std::shared_ptr<clsCollectionObjects>& voCopyPasteData,
                                                              float vsngPopupMenuMouseX, float vsngPopupMenuMouseY)
{
    return moClipboard->pasteControls(voCopyPasteData, vsngPopupMenuMouseX, vsngPopupMenuMouseY);
}

bool clsTemplatePage::deleteControl(const QString& vsId)
{
    try {
        auto found = controlInTree(vsId);
        if (!found || found->getContainerId().isEmpty())
            return false;
        return moControls->removeNode(vsId);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.deleteControl");
        return false;
    }
}

bool clsTemplatePage::fontColorBeforeChange(const QString& vsControlId, qint32 veNewFontColor)
{
    auto found = required(controlInTree(vsControlId), source + QStringLiteral(".fontColorBeforeChange()"));
    bool raise = true;
    return moLayout->changeLineFontColor(found, veNewFontColor, raise);
}

bool clsTemplatePage::fontSizeBeforeChange(const QString& vsControlId, qint32 veNewFontSize)
{
    auto found = required(controlInTree(vsControlId), source + QStringLiteral(".fontSizeBeforeChange()"));
    bool raise = true;
    return moLayout->changeLineFontSize(found, veNewFontSize, raise);
}

std::shared_ptr<IGeneralControl> clsTemplatePage::CreateContainer(float vsngLeft, float vsngTop, qint32 vType,
                                                                  const QString& vsContainerToBeReplaced)
{
    return moFactory->CreateContainer(vsngLeft, vsngTop, vType, vsContainerToBeReplaced);
}

std::shared_ptr<IGeneralControl> clsTemplatePage::createNonContainer(float vsngLeft, float vsngTop, float vsngHeight,
                                                                     float vsngWidth, qint32 vType,
                                                                     const QString& vsDataFieldId, bool& vbRaiseEvent)
{
    return moFactory->createNonContainer(vsngLeft, vsngTop, vsngHeight, vsngWidth, vType, vsDataFieldId, vbRaiseEvent);
}
