#include "clsTemplatePage.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "IListenerTemplatePage.h"
#include "LogCategories.h"
#include "SectionIndex.h"
#include "TraceText.h"
#include "TreeChildren.h"
#include "clsDataFields.h"
#include "clsEventTree.h"
#include "clsExpressions.h"
#include "clsGrid.h"
#include "clsIPage.h"
#include "clsKeyValueList.h"
#include "clsLines.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "frmLog.h"

#include <cmath>

#include <QStringList>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

// Reading order: by top, then by left; equal keys never change places.
bool comesAfter(const std::shared_ptr<IGeneralControl>& a, const std::shared_ptr<IGeneralControl>& b)
{
    const float aTop = top(a);
    const float bTop = top(b);
    return aTop > bTop || (aTop == bTop && left(a) > left(b));
}

// Siblings by top, then left, through the exchange sort the page has always used (its order
// of equal places is kept), on places read once. A list already in order, as every file
// the designer wrote holds, is only checked: the sort would exchange nothing. True when
// anything was exchanged.
bool sortInReadingOrder(std::vector<std::shared_ptr<IGeneralControl>>& children)
{
    const size_t n = children.size();
    if (n < 2)
        return false;
    struct Place {
        float top;
        float left;
    };
    std::vector<Place> places;
    places.reserve(n);
    for (const auto& child : children)
        places.push_back({top(child), left(child)});
    auto after = [&](size_t i, size_t j) {
        return places[i].top > places[j].top || (places[i].top == places[j].top && places[i].left > places[j].left);
    };
    // The check holds only where the places order wholly: without a NaN.
    bool ordered = true;
    for (size_t i = 0; i < n && ordered; ++i)
        ordered = !std::isnan(places[i].top) && !std::isnan(places[i].left) && (i + 1 == n || !after(i, i + 1));
    if (ordered)
        return false;
    bool exchanged = false;
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (after(i, j)) {
                std::swap(children[i], children[j]);
                std::swap(places[i], places[j]);
                exchanged = true;
            }
    return exchanged;
}
}

clsTemplatePage::clsTemplatePage()
    : moControls(std::make_shared<clsTree>()), moLines(std::make_shared<clsLines>()),
      moControlsPropertiesExpressions(std::make_shared<PropertyIndex>()),
      moControlsExpressions(std::make_shared<clsKeyValueList>()), moDataFields(std::make_shared<clsDataFields>()),
      moDataFieldExpressions(std::make_shared<clsKeyValueList>()), moExpressions(std::make_shared<clsExpressions>()),
      moIPage(std::make_shared<clsIPage>()), moSections(std::make_unique<SectionIndex>(*moControls))
{
    moControls->addListenerTree2(this);
    setDocumentType(1);
    setHeight(30.0f);
    setMayGrowVertically(true);
    setUnit(4);
    setWidth(40.0f);
    moGrid = std::make_shared<clsGrid>();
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
        removeControlDependencies(removed);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.nodeDeleted");
    }
}

void clsTemplatePage::removeControlDependencies(const std::shared_ptr<IGeneralControl>& voControl)
{
    const QString id = voControl->getId();
    moControlsExpressions->resetFind();
    bool found = false;
    // The walk starts over after its last match, so it is bounded by the pair count.
    for (qint32 i = 0; i <= moControlsExpressions->getCount(); ++i) {
        const QString expressionId = moControlsExpressions->findNext(id, found);
        if (!found)
            break;
        if (!keepForOtherControls(id, expressionId))
            moExpressions->remove(expressionId);
    }
    if (auto asSection = section(voControl)) {
        if (auto replaced = section(controlInTree(asSection->getReplacesContainerId())))
            replaced->setReplacingContainerId(QString());
        if (auto replacing = section(controlInTree(asSection->getReplacingContainerId())))
            replacing->setReplacesContainerId(QString());
    }
}

bool clsTemplatePage::keepForOtherControls(const QString& vsRemovedId, const QString& vsExpressionId)
{
    auto expression = moExpressions->item(vsExpressionId);
    auto bindings = expression ? expression->getControlsProperties() : nullptr;
    if (!bindings)
        return false;
    const auto controlOf = [](const QString& binding) { return binding.left(binding.indexOf(QLatin1Char('.'))); };
    QStringList live;
    QStringList dead;
    for (qint32 i = 0; i < bindings->getCount(); ++i) {
        const QString binding = bindings->item(i);
        const QString controlId = controlOf(binding);
        if (clsTreeNode::sameKey(controlId, vsRemovedId))
            dead << binding;
        else if (controlInTree(controlId))
            live << binding;
    }
    if (live.isEmpty())
        return false;
    // A file may bind one expression to several controls: the others keep it, and it keeps
    // only their bindings.
    for (const QString& binding : dead)
        moControlsPropertiesExpressions->remove(binding);
    QStringList kept;
    for (qint32 i = 0; i < bindings->getCount(); ++i)
        if (!dead.contains(bindings->item(i)))
            kept << bindings->item(i);
    bindings->clear();
    for (const QString& binding : kept)
        bindings->add(binding);
    return true;
}

bool clsTemplatePage::isEventHandledByListener(qint32 vlEventType) const
{
    return IListenerTemplatePage::wouldDeliver(moListener, vlEventType);
}

void clsTemplatePage::dispatchEventToListener(const std::shared_ptr<IEvent>& voEvent)
{
    IListenerTemplatePage::deliver(moListener, voEvent);
}

void clsTemplatePage::raiseControlsChanged(bool vbRaiseEvent)
{
    if (vbRaiseEvent)
        emit controlsChanged();
}

std::shared_ptr<IContainer> clsTemplatePage::findContainerForPosition(float& vsngLeft, float& vsngTop)
{
    try {
        return moSections->sectionAt(vsngLeft, vsngTop);
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        throw RaisedError(caught.number, caught.source + QStringLiteral(".fincContainerAndAvailableSpaceForPosition()"),
                          caught.description);
    }
}

bool clsTemplatePage::mayThisNonContainerBePlacedAt(float& vsngLeft, float& vsngTop, qint32 vType,
                                                    std::shared_ptr<IGeneralControl>& voReturnParent,
                                                    const QString& vsControlId)
{
    try {
        float x = vsngLeft;
        float y = vsngTop;
        auto found = findContainerForPosition(x, y);
        if (!found)
            return false;
        if (found->getType() == IContainer::TypeLoop)
            return false;
        if (found->getType() == IContainer::TypeLoopRow && vType == INonContainer::TypeAggregationDataTextBox)
            return false;
        auto parent = std::dynamic_pointer_cast<IGeneralControl>(found);
        const auto children = childrenOf(*moControls, required(parent, source)->getId());
        if (!children.empty()) {
            const auto& first = children.front();
            if (isSection(first))
                return false;
            const bool firstIsPicture = leaf(first)->getType() == INonContainer::TypePicture;
            if (vType == INonContainer::TypePicture && first->getId() != vsControlId)
                return false;
            if (vType != INonContainer::TypePicture && firstIsPicture)
                return false;
        }
        voReturnParent = parent;
        vsngLeft = x;
        vsngTop = y;
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.mayThisNonContainerBePlacedAt");
        return false;
    }
}

void clsTemplatePage::calculateAbsolutePosition(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft,
                                                float& vsngTop)
{
    if (moControls->getCount() == 0)
        return;
    try {
        float x = vsngLeft;
        float y = vsngTop;
        QString parentId = required(voControl, source)->getContainerId();
        for (qint32 steps = 0; !parentId.isEmpty() && steps < moControls->getCount(); ++steps) {
            auto parent = controlInTree(parentId);
            if (!parent)
                break;
            x += left(parent);
            y += top(parent);
            parentId = parent->getContainerId();
        }
        vsngLeft = x;
        vsngTop = y;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.calculateAbsolutePosition");
        try {
            vsngLeft = left(voControl);
            vsngTop = top(voControl);
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.calculateAbsolutePosition");
        }
    }
}

void clsTemplatePage::relinkChildren(const QString& vsParentId, const QStringList& vaIds, const QString& vsClosing)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("Some Child Was Moved"));
    log.addEntry(QStringLiteral("CurrentControl=") + vsParentId);
    auto parent = required(moControls->item(vsParentId), source);
    auto node = [&](const QString& key) { return required(moControls->item(key), source); };
    const qsizetype n = vaIds.size();
    node(vaIds[0])->setPreviousSiblingKey(QString());
    node(vaIds[0])->setNextSiblingKey(vaIds[1]);
    parent->setFirstChildKey(vaIds[0]);
    parent->setLastChildKey(vaIds[n - 1]);
    node(vaIds[n - 1])->setPreviousSiblingKey(vaIds[n - 2]);
    node(vaIds[n - 1])->setNextSiblingKey(QString());
    log.addEntry(QStringLiteral("First Child=") + parent->getFirstChildKey() + QStringLiteral(" Last Child=") +
                 parent->getLastChildKey() + QStringLiteral(" LastPos=") + QString::number(n - 1));
    for (qsizetype j = 1; j <= n - 2; ++j) {
        node(vaIds[j])->setPreviousSiblingKey(vaIds[j - 1]);
        node(vaIds[j])->setNextSiblingKey(vaIds[j + 1]);
        log.addEntry(QStringLiteral("Child=") + vaIds[j]);
    }
    log.endEntryBlock(vsClosing);
}

void clsTemplatePage::orderControls()
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsTemplatePage.orderControls()"));
    try {
        std::vector<QString> pending;
        if (moControls->getCount() > 0)
            pending.push_back(moControls->getRootNodeKey());
        while (!pending.empty()) {
            const QString parentId = pending.back();
            pending.pop_back();
            auto children = childrenOf(*moControls, parentId);
            const qsizetype n = static_cast<qsizetype>(children.size());
            log.addEntry(QStringLiteral(" NumberOfChildren=") + QString::number(n));
            if (n > 0)
                log.addEntry(QStringLiteral(" CurrentControlByChild=") + children.front()->getContainerId() +
                             QStringLiteral(" CurrentControlByControlParent=") + parentId);
            const bool exchanged = sortInReadingOrder(children);
            QStringList ids;
            for (const auto& child : children)
                ids << child->getId();
            if (exchanged)
                relinkChildren(parentId, ids, QStringLiteral("Some Child Was Moved:clsTemplatePage.orderControls()"));
            for (qsizetype i = n - 1; i >= 0; --i)
                pending.push_back(ids[i]);
        }
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        log.endEntryBlock(QStringLiteral("Error:clsTemplatePage.orderControls()"));
        log.saveLog();
        throw caught;
    }
    log.endEntryBlock(QStringLiteral("clsTemplatePage.orderControls()"));
}

void clsTemplatePage::orderChildrenWithInfractor(const std::shared_ptr<IGeneralControl>& voControlInfractor)
{
    frmLog& log = frmLog::instance();
    const QString block = QStringLiteral("clsTemplatePage.orderChildrenWithInfractor()");
    log.startEntryBlock(block);
    try {
        auto end = [&](const char* entry) {
            log.addEntry(QString::fromLatin1(entry));
            log.endEntryBlock(block);
        };
        if (!moControls->newTreeIterator(2))
            return end("Not able to create a tree iterator!");
        required(voControlInfractor, source);
        const QString id = voControlInfractor->getId();
        auto self = moControls->item(id);
        auto parent = self ? moControls->item(self->getParentKey()) : nullptr;
        if (!parent)
            return end("Not able to set child parent as current node!");
        const auto children = childrenOf(*moControls, parent->getKey());
        const qsizetype n = static_cast<qsizetype>(children.size());
        if (n <= 1)
            return end("Less than two children!");
        std::vector<std::shared_ptr<IGeneralControl>> order{voControlInfractor};
        for (const auto& child : children)
            if (!clsTreeNode::sameKey(child->getId(), id))
                order.push_back(child);
        bool exchanged = false;
        qsizetype p = 0;
        for (qsizetype j = 1; j < static_cast<qsizetype>(order.size()); ++j) {
            if (comesAfter(voControlInfractor, order[j])) {
                std::swap(order[p], order[j]);
                p = j;
                exchanged = true;
            }
        }
        if (exchanged || !clsTreeNode::sameKey(parent->getFirstChildKey(), id)) {
            QStringList ids;
            for (const auto& child : order)
                ids << child->getId();
            relinkChildren(parent->getKey(), ids, QStringLiteral("Child Moved!"));
        }
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        log.addEntry(QStringLiteral("Error !!!"));
        log.endEntryBlock(block);
        throw caught;
    }
    log.endEntryBlock(block);
}
