#include "PageClipboard.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "PageRowLayout.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsExpressions.h"
#include "clsObjectList.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QHash>

#include <algorithm>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

const char* const sectionValues[] = {"fontColor",         "fontName",   "fontSize", "mayGrowHorizontally",
                                     "mayGrowVertically", "runtimeUse", "visible",  "doublePrint",
                                     "mayShift"};
const char* const leafValues[] = {"visible",   "mayGrowHorizontally", "mayGrowVertically",
                                  "lineBreak", "textJustification",   "value"};
const char* const sectionExpressions[] = {"fontColor",         "fontName", "fontSize",    "mayGrowHorizontally",
                                          "mayGrowVertically", "visible",  "doublePrint", "mayShift"};
const char* const leafExpressions[] = {"mayGrowHorizontally", "mayGrowVertically", "visible",
                                       "lineBreak",           "textJustification", "value"};

std::shared_ptr<IProperty> propertyOf(const std::shared_ptr<IGeneralControl>& c, const char* id)
{
    return required(c->getProperty(QString::fromLatin1(id)), source);
}

template <size_t N>
void copyValues(const std::shared_ptr<IGeneralControl>& target, const std::shared_ptr<IGeneralControl>& stored,
                const char* const (&ids)[N])
{
    for (const char* id : ids)
        put(propertyOf(target, id), propertyOf(stored, id)->getValue());
}

RaisedError withSuffix(const char* suffix)
{
    RaisedError caught = RaisedError::current(source);
    return RaisedError(caught.number, caught.source + QLatin1String(suffix), caught.description);
}
} // namespace

bool PageClipboard::copyControl(const QString& vsId, const std::shared_ptr<clsCollectionObjects>& voCopyPasteData,
                                bool vbCopies)
{
    try {
        auto copied = required(inTree(*moPage.getControls(), vsId), source);
        required(voCopyPasteData, source);
        const QString id = copied->getId();
        if (!isSection(copied)) {
            auto stored = vbCopies ? object(copied)->generateCopy(-1) : object(copied);
            voCopyPasteData->add(required(stored, source), id, true, false);
            return true;
        }
        auto subtree = std::make_shared<clsTree>();
        const bool built = vbCopies ? subtree->buildTreeOfCopies(moPage.getControls(), copied, false, true)
                                    : subtree->buildTreeOfReferences(moPage.getControls(), copied, false, true);
        voCopyPasteData->add(subtree, id, true, false);
        return built;
    } catch (...) {
        throw withSuffix(".copyControlReference()");
    }
}

std::shared_ptr<clsObjectList>
PageClipboard::pasteControls(const std::shared_ptr<clsCollectionObjects>& voCopyPasteData, float vsngPopupMenuMouseX,
                             float vsngPopupMenuMouseY)
{
    auto pasted = std::make_shared<clsObjectList>();
    if (!voCopyPasteData)
        return pasted;
    try {
        const qint32 count = voCopyPasteData->getCount();
        for (qint32 i = 1; i <= count; ++i) {
            auto item = voCopyPasteData->item(i);
            if (auto subtree = as<clsTree>(item))
                pasteTreeOfControls(*pasted, subtree, vsngPopupMenuMouseY);
            else
                pasted->add(object(
                    pasteNonContainer(required(control(item), source), vsngPopupMenuMouseX, vsngPopupMenuMouseY)));
        }
    } catch (...) {
        const RaisedError failure = withSuffix(".pasteControls()");
        voCopyPasteData->removeAll();
        throw failure;
    }
    voCopyPasteData->removeAll();
    return pasted;
}

void PageClipboard::pasteTreeOfControls(clsObjectList& voList, const std::shared_ptr<clsTree>& voStoredTree,
                                        float vsngY)
{
    try {
        auto rootNode = voStoredTree->getRootNode();
        auto storedTop = rootNode ? control(rootNode->getData()) : nullptr;
        if (!storedTop)
            return;
        put(storedTop->getPosTop(), vsngY);
        auto newTop = pasteContainer(storedTop, vsngY);
        if (!newTop)
            return;
        voList.add(object(newTop));
        // Stored section id -> its new section; the children of every section pasted so far
        // follow it in pre-order, and the subtree of a section not pasted is skipped.
        QHash<QString, std::shared_ptr<IGeneralControl>> pastedSections{{storedTop->getId(), newTop}};
        std::vector<QString> pending{storedTop->getId()};
        while (!pending.empty()) {
            const QString storedId = pending.back();
            pending.pop_back();
            const auto newSection = pastedSections.value(storedId);
            float x = left(newSection);
            float parentTop = top(newSection);
            moLayout.calculateAbsolutePosition(newSection, x, parentTop);
            std::vector<QString> next;
            for (const auto& child : childrenOf(*voStoredTree, storedId)) {
                if (!isSection(child)) {
                    voList.add(object(pasteNonContainer(child, left(child), parentTop + top(child))));
                    continue;
                }
                auto newChild = pasteContainer(child, parentTop + top(child));
                if (!newChild)
                    continue;
                voList.add(object(newChild));
                pastedSections.insert(child->getId(), newChild);
                next.push_back(child->getId());
            }
            pending.insert(pending.end(), next.rbegin(), next.rend());
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.pasteTreeOfControls");
    }
}

std::shared_ptr<IGeneralControl> PageClipboard::pasteContainer(const std::shared_ptr<IGeneralControl>& voStored,
                                                               float vsngY)
{
    auto created = moPage.CreateContainer(0.0f, vsngY, required(section(voStored), source)->getType(), QString());
    if (!created)
        return nullptr;
    copyValues(created, voStored, sectionValues);
    float x = left(created);
    float y = top(created);
    float h = height(voStored);
    float w = width(voStored);
    bool raise = false;
    moLayout.moveContainer(created, x, y, h, w, raise);
    copyPropertiesExpressions(created, voStored, false);
    return created;
}

std::shared_ptr<IGeneralControl> PageClipboard::pasteNonContainer(const std::shared_ptr<IGeneralControl>& voStored,
                                                                  float vsngX, float vsngY)
{
    bool raise = false;
    auto created = moPage.createNonContainer(vsngX, vsngY, height(voStored), width(voStored),
                                             required(leaf(voStored), source)->getType(), QString(), raise);
    if (!created)
        return nullptr;
    copyValues(created, voStored, leafValues);
    moLayout.changeLineFontSize(created, voStored->getFontSize()->getValue().toLong(), raise);
    moLayout.changeLineFontColor(created, voStored->getFontColor()->getValue().toLong(), raise);
    float x = left(created);
    float y = top(created);
    moLayout.calculateAbsolutePosition(created, x, y);
    float h = height(voStored);
    float w = width(voStored);
    // The result is not needed, but a refused move must not leave the rows half changed.
    UndoJournal::emptyStores();
    if (!moLayout.moveNonContainer2(created, x, y, h, w, true, raise)) {
        UndoJournal::restoreOldPositioningValues(moPage.getControls(), UndoJournal::positioningStore());
        UndoJournal::restoreOldLineData(moPage.getLines(), UndoJournal::rowStore());
    }
    UndoJournal::emptyStores();
    copyPropertiesExpressions(created, voStored, true);
    return created;
}

void PageClipboard::copyPropertiesExpressions(const std::shared_ptr<IGeneralControl>& voNew,
                                              const std::shared_ptr<IGeneralControl>& voStored, bool vbLeaf)
{
    try {
        auto bind = [&](const char* id) {
            copyPropertyExpression(voNew, propertyOf(voNew, id), propertyOf(voStored, id));
        };
        if (vbLeaf)
            std::for_each(std::begin(leafExpressions), std::end(leafExpressions), bind);
        else
            std::for_each(std::begin(sectionExpressions), std::end(sectionExpressions), bind);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.copyPropertiesExpressions");
    }
}

void PageClipboard::copyPropertyExpression(const std::shared_ptr<IGeneralControl>& voNew,
                                           const std::shared_ptr<IProperty>& voNewProperty,
                                           const std::shared_ptr<IProperty>& voStoredProperty)
{
    auto expression = moPage.getExpressions()->item(voStoredProperty->getExpressionId());
    if (expression && !expression->getValue().isEmpty())
        moPage.editExpression(voNew, voNewProperty, false, expression->getValue());
}
