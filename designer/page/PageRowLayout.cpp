#include "PageRowLayout.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "PropertyBase.h"
#include "SectionIndex.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsEventTemplate.h"
#include "clsGrid.h"
#include "clsIPage.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "frmLog.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

std::shared_ptr<clsLine> lineAt(const clsObjectList& list, qint32 index)
{
    return as<clsLine>(list.item(index));
}

// A failure inside a layout step, caught by the operation's own handler.
[[noreturn]] void fail(const char* member)
{
    throw RaisedError(interfaceError(5002), source + QLatin1String(member));
}

// Whether a control at vA comes after one at vB in reading order: lower, or as high and
// further right.
bool readsAfter(const IGeneralControl::Place& vA, const IGeneralControl::Place& vB)
{
    return vA.top > vB.top || (vA.top == vB.top && vA.left > vB.left);
}

// Siblings by top, then left, through the exchange sort the page has always used (its order
// of equal places is kept), on places read once. A list already in order, as every file
// the designer wrote holds, is only checked: the sort would exchange nothing. True when
// anything was exchanged.
bool sortInReadingOrder(std::vector<TreeChild>& children)
{
    const size_t n = children.size();
    if (n < 2)
        return false;
    std::vector<IGeneralControl::Place> places;
    places.reserve(n);
    for (const auto& child : children)
        places.push_back(child.control->place());
    auto after = [&](size_t i, size_t j) { return readsAfter(places[i], places[j]); };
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
} // namespace

PageRowLayout::PageRowLayout(Host& voHost, std::shared_ptr<clsTree> voControls, std::shared_ptr<clsLines> voLines,
                             std::shared_ptr<clsGrid> voGrid, std::shared_ptr<clsIPage> voIPage)
    : moHost(voHost), moControls(std::move(voControls)), moLines(std::move(voLines)), moGrid(std::move(voGrid)),
      moIPage(std::move(voIPage)), moSections(std::make_unique<SectionIndex>(*moControls))
{}

PageRowLayout::~PageRowLayout() = default;

std::shared_ptr<IGeneralControl> PageRowLayout::controlInTree(const QString& vsId,
                                                             std::weak_ptr<clsTreeNode>* voHint)
{
    const auto node = voHint ? moControls->follow(vsId, *voHint, true) : moControls->item(vsId);
    if (!node)
        return nullptr;
    // The cast keeps each class's place of the interface (interfaceCast).
    return control(node->getData());
}

std::shared_ptr<IGeneralControl> PageRowLayout::ancestorAt(const QString& vsId, size_t vlDepth, float& vsngLeft,
                                                            float& vsngTop)
{
    if (vlDepth >= maAncestorHints.size()) {
        auto found = controlInTree(vsId);
        if (found) {
            vsngLeft = left(found);
            vsngTop = top(found);
        }
        return found;
    }
    const auto node = moControls->follow(vsId, maAncestorHints[vlDepth], true);
    if (!node)
        return nullptr;
    const auto data = node->getData();
    AncestorPlace& place = maAncestorPlaces[vlDepth];
    // Alive, the control remembered is the one under the node when its object is.
    if (data && data.get() == place.object && place.watchedSets == PropertyBase::watchedSets())
        if (auto known = place.control.lock()) {
            vsngLeft = place.left;
            vsngTop = place.top;
            return known;
        }
    auto found = control(data);
    if (!found)
        return nullptr;
    vsngLeft = left(found);
    vsngTop = top(found);
    auto watchedLeft = std::dynamic_pointer_cast<PropertyBase>(found->getPosLeft());
    auto watchedTop = std::dynamic_pointer_cast<PropertyBase>(found->getPosTop());
    place = AncestorPlace();
    if (watchedLeft && watchedTop) {
        watchedLeft->watch();
        watchedTop->watch();
        place = AncestorPlace{found, data.get(), PropertyBase::watchedSets(), vsngLeft, vsngTop};
    }
    return found;
}

std::shared_ptr<IContainer> PageRowLayout::findContainerForPosition(float& vsngLeft, float& vsngTop)
{
    try {
        return moSections->sectionAt(vsngLeft, vsngTop);
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        throw RaisedError(caught.number, caught.source + QStringLiteral(".fincContainerAndAvailableSpaceForPosition()"),
                          caught.description);
    }
}

bool PageRowLayout::mayThisNonContainerBePlacedAt(float& vsngLeft, float& vsngTop, qint32 vType,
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
        auto parent = interfaceCast<IGeneralControl>(found);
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

template <class Add>
bool PageRowLayout::addAncestorPlaces(QString vsParentId, Add&& vAdd)
{
    qint32 steps = 0;
    for (; !vsParentId.isEmpty() && steps < moControls->getCount(); ++steps) {
        float parentLeft = 0.0f;
        float parentTop = 0.0f;
        auto parent = ancestorAt(vsParentId, size_t(steps), parentLeft, parentTop);
        if (!parent)
            return true;
        vAdd(parentLeft, parentTop);
        vsParentId = parent->getContainerId();
    }
    return vsParentId.isEmpty();
}

void PageRowLayout::calculateAbsolutePosition(const std::shared_ptr<IGeneralControl>& voControl, float& vsngLeft,
                                              float& vsngTop)
{
    if (moControls->getCount() == 0)
        return;
    try {
        float x = vsngLeft;
        float y = vsngTop;
        addAncestorPlaces(required(voControl, source)->getContainerId(), [&](float vsngParentLeft, float vsngParentTop) {
            x += vsngParentLeft;
            y += vsngParentTop;
        });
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

void PageRowLayout::relinkChildren(const QString& vsParentId, const QStringList& vaIds, const QString& vsClosing)
{
    auto parent = required(moControls->item(vsParentId), source);
    std::vector<clsTreeNode*> nodes;
    nodes.reserve(size_t(vaIds.size()));
    for (const QString& id : vaIds)
        nodes.push_back(required(moControls->item(id), source).get());
    relinkChildren(vsParentId, *parent, vaIds, nodes, vsClosing);
}

void PageRowLayout::relinkChildren(const QString& vsParentId, clsTreeNode& voParent, const QStringList& vaIds,
                                   const std::vector<clsTreeNode*>& vaNodes, const QString& vsClosing)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("Some Child Was Moved"));
    log.addEntry(QStringLiteral("CurrentControl=") + vsParentId);
    // A move changes the links of a few children only: a link that already names the right
    // sibling is left as it is.
    auto link = [&](qsizetype j, const QString& previous, const QString& next) {
        clsTreeNode& node = *vaNodes[size_t(j)];
        if (node.getPreviousSiblingKey() != previous)
            node.setPreviousSiblingKey(previous);
        if (node.getNextSiblingKey() != next)
            node.setNextSiblingKey(next);
    };
    const qsizetype n = vaIds.size();
    link(0, QString(), vaIds[1]);
    voParent.setFirstChildKey(vaIds[0]);
    voParent.setLastChildKey(vaIds[n - 1]);
    link(n - 1, vaIds[n - 2], QString());
    log.addEntry(QStringLiteral("First Child=") + voParent.getFirstChildKey() + QStringLiteral(" Last Child=") +
                 voParent.getLastChildKey() + QStringLiteral(" LastPos=") + QString::number(n - 1));
    // One entry per child, built in one buffer.
    const QLatin1StringView childPrefix("Child=");
    QString entry(childPrefix);
    for (qsizetype j = 1; j <= n - 2; ++j) {
        link(j, vaIds[j - 1], vaIds[j + 1]);
        entry.truncate(childPrefix.size());
        entry.append(vaIds[j]);
        log.addEntry(entry);
    }
    log.endEntryBlock(vsClosing);
}

void PageRowLayout::orderControls()
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsTemplatePage.orderControls()"));
    // What every leaf control writes: built once.
    const QString noChildren = QStringLiteral(" NumberOfChildren=0");
    try {
        // Each control by its id, as the tree finds it, with the node it was last found at.
        // One found without children as it was walked holds none when its turn comes: a
        // node's children change only as that node is ordered. Only its entry is left.
        struct Pending {
            QString id;
            std::weak_ptr<clsTreeNode> hint;
            bool childless = false;
        };
        std::vector<Pending> pending;
        if (moControls->getCount() > 0)
            pending.push_back({moControls->getRootNodeKey(), {}});
        while (!pending.empty()) {
            Pending current = std::move(pending.back());
            pending.pop_back();
            if (current.childless) {
                log.addEntry(noChildren);
                continue;
            }
            const auto node = moControls->follow(current.id, current.hint, true);
            auto children = node ? childNodesOf(*moControls, *node) : std::vector<TreeChild>();
            const qsizetype n = static_cast<qsizetype>(children.size());
            if (n == 0)
                log.addEntry(noChildren);
            else
                log.addEntry(QLatin1String(" NumberOfChildren=") % QString::number(n));
            if (n > 0)
                log.addEntry(QLatin1String(" CurrentControlByChild=") % children.front().control->getContainerId() %
                             QLatin1String(" CurrentControlByControlParent=") % current.id);
            if (sortInReadingOrder(children)) {
                QStringList ids;
                ids.reserve(n);
                for (const auto& child : children)
                    ids << child.control->getId();
                relinkChildren(current.id, ids, QStringLiteral("Some Child Was Moved:clsTemplatePage.orderControls()"));
            }
            for (qsizetype i = n - 1; i >= 0; --i) {
                const TreeChild& child = children[static_cast<size_t>(i)];
                Pending next{child.control->getId(), child.node};
                // Found while the walk has it at hand.
                const auto found = moControls->follow(next.id, next.hint, true);
                if (!found || found->getFirstChildKey().isEmpty())
                    next = {{}, {}, true};
                pending.push_back(std::move(next));
            }
        }
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        log.endEntryBlock(QStringLiteral("Error:clsTemplatePage.orderControls()"));
        log.saveLog();
        throw caught;
    }
    log.endEntryBlock(QStringLiteral("clsTemplatePage.orderControls()"));
}

void PageRowLayout::orderChildrenWithInfractor(const std::shared_ptr<IGeneralControl>& voControlInfractor)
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
        auto children = childNodesOf(*moControls, *parent);
        const qsizetype n = static_cast<qsizetype>(children.size());
        if (n <= 1)
            return end("Less than two children!");
        // The infractor first, then the others in their sibling order, each place read once:
        // every sibling is compared with the infractor once, where the walk reaches it.
        struct Entry {
            TreeChild child;
            IGeneralControl::Place place;
        };
        std::vector<Entry> order;
        order.reserve(children.size());
        order.push_back({{voControlInfractor, self}, voControlInfractor->place()});
        for (auto& child : children)
            if (child.node != self) {
                const IGeneralControl::Place place = child.control->place();
                order.push_back({std::move(child), place});
            }
        const IGeneralControl::Place infractor = order.front().place;
        bool exchanged = false;
        size_t p = 0;
        for (size_t j = 1; j < order.size(); ++j) {
            if (readsAfter(infractor, order[j].place)) {
                std::swap(order[p], order[j]);
                p = j;
                exchanged = true;
            }
        }
        if (exchanged || !clsTreeNode::sameKey(parent->getFirstChildKey(), id)) {
            QStringList ids;
            ids.reserve(qsizetype(order.size()));
            std::vector<clsTreeNode*> nodes;
            nodes.reserve(order.size());
            for (const Entry& entry : order) {
                ids << entry.child.control->getId();
                nodes.push_back(entry.child.node.get());
            }
            relinkChildren(parent->getKey(), *parent, ids, nodes, QStringLiteral("Child Moved!"));
        }
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        log.addEntry(QStringLiteral("Error !!!"));
        log.endEntryBlock(block);
        throw caught;
    }
    log.endEntryBlock(block);
}

bool PageRowLayout::moveContainer(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                                  float& vsngHeight, float& vsngWidth, bool& vbRaiseEvent)
{
    try {
        if (!(vsngHeight > 0.0f) || !(vsngWidth > 0.0f))
            return false;
        required(voControl, source);
        std::shared_ptr<IGeneralControl> parent;
        try {
            parent = controlInTree(voControl->getContainerId());
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.moveContainer");
        }
        if (!parent) {
            vsngX = 0.0f;
            vsngY = 0.0f;
            if ((vsngHeight < height(voControl) || vsngWidth < width(voControl)) && moControls->getCount() > 1)
                return false;
            const Variant oldHeight = voControl->getHeight()->getValue();
            if (!put(voControl->getHeight(), vsngHeight)) {
                put(voControl->getHeight(), oldHeight);
                return false;
            }
            if (!put(voControl->getWidth(), vsngWidth)) {
                put(voControl->getHeight(), oldHeight);
                return false;
            }
            moHost.pageResized(vsngHeight, vsngWidth);
            setWidthOfAllContainers(vsngWidth);
            moHost.raiseControlsChanged(vbRaiseEvent);
            return true;
        }
        if (vsngX < 0.0f || vsngY < 0.0f)
            return false;
        if (!(vsngX == 0.0f && vsngX + vsngWidth == width(parent)))
            return false;
        const qint32 result =
            moIPage->resizeControl2(moControls, voControl, true, vsngX, vsngY, vsngHeight, vsngWidth, true);
        vsngX = left(voControl);
        vsngY = top(voControl);
        vsngHeight = height(voControl);
        vsngWidth = width(voControl);
        if (result == clsIPage::Impossible)
            return false;
        orderChildrenWithInfractor(voControl);
        // Sections pushed down to make room carry rows too.
        updateLinesOfContainer(result == clsIPage::FitsAfterMovingOthers ? controlInTree(moControls->getRootNodeKey())
                                                                         : voControl);
        moHost.raiseControlsChanged(vbRaiseEvent);
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.moveContainer");
        return false;
    }
}

void PageRowLayout::setWidthOfAllContainers(float vsngWidth)
{
    if (moControls->getCount() == 0)
        return;
    std::vector<QString> pending{moControls->getRootNodeKey()};
    while (!pending.empty()) {
        const QString id = pending.back();
        pending.pop_back();
        const auto children = childrenOf(*moControls, id);
        if (children.empty() || !isSection(children.front()))
            continue;
        for (const auto& child : children) {
            put(child->getWidth(), vsngWidth);
            pending.push_back(child->getId());
        }
    }
}

void PageRowLayout::updateLinesOfContainer(const std::shared_ptr<IGeneralControl>& voControl)
{
    std::vector<std::shared_ptr<IGeneralControl>> pending{required(voControl, source)};
    while (!pending.empty()) {
        auto current = pending.back();
        pending.pop_back();
        if (isSection(current)) {
            const auto children = childrenOf(*moControls, current->getId());
            pending.insert(pending.end(), children.rbegin(), children.rend());
            continue;
        }
        if (auto row = moLines->findLineWhichOwnsControl(current)) {
            float x = left(current);
            float y = top(current);
            calculateAbsolutePosition(current, x, y);
            row->setLinePosTop(y);
        }
    }
}

bool PageRowLayout::updateLinesBelow2(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop)
{
    try {
        required(voLine, source);
        float x = 0.0f;
        float y = voLine->getLinePosTop();
        auto holder = interfaceCast<IGeneralControl>(findContainerForPosition(x, y));
        if (!holder)
            fail(".updateLinesBelow2");
        const float sectionBottom = height(holder) + vsngContainerTop;
        const float rowTop = voLine->getLinePosTop();
        const float rowBottom = rowTop + voLine->getLineHeight();

        clsObjectList below;
        std::shared_ptr<clsLine> firstOverlapped;
        float smallestTop = sectionBottom;
        const auto store = UndoJournal::rowStore();
        for (const auto& other : moLines->linesWithTopIn(rowTop, sectionBottom)) {
            if (other->getId() == voLine->getId())
                continue;
            const float otherTop = other->getLinePosTop();
            UndoJournal::backupLineData(other, store, undoLineValues, nullptr);
            below.add(other);
            if (otherTop < rowBottom && otherTop < smallestTop) {
                firstOverlapped = other;
                smallestTop = otherTop;
            }
        }
        if (!firstOverlapped)
            return true;

        sortLinesByPosTop(below);
        const qint32 n = below.getCount();
        const float push = rowBottom - firstOverlapped->getLinePosTop();
        auto last = lineAt(below, n - 1);
        float excess = last->getLinePosTop() + push + last->getLineHeight() - sectionBottom;
        // Closing the gaps moves rows against the rows above them, which the gaps know by
        // their own heights only: a multi-line control or a picture reaches further down.
        // Only a leaf taller than its row (or on none) can come to meet a leaf of another
        // row; what each such pair met before, to refuse a push that makes them meet anew.
        struct Placed {
            std::shared_ptr<IGeneralControl> control;
            const clsLine* row;
        };
        struct Pair {
            size_t tall, other;
            bool metBefore;
        };
        std::vector<Placed> placed;
        std::vector<Pair> watched;
        if (excess > 0.0f) {
            std::vector<bool> tall;
            for (const auto& child : childrenOf(*moControls, holder->getId())) {
                if (isSection(child))
                    continue;
                const clsLine* row = moLines->findLineWhichOwnsControl(child).get();
                placed.push_back({child, row});
                tall.push_back(!row || height(child) > row->getLineHeight());
            }
            // Row mates are left to their row; a pair of two tall leaves is watched once.
            for (size_t i = 0; i < placed.size(); ++i) {
                if (!tall[i])
                    continue;
                for (size_t o = 0; o < placed.size(); ++o) {
                    if (o == i || (tall[o] && o < i) || (placed[i].row && placed[i].row == placed[o].row))
                        continue;
                    watched.push_back({i, o, controlsMeet(placed[i].control, placed[o].control)});
                }
            }
        }
        // Room for the push is taken from the gaps between the rows below, bottom up.
        for (qint32 k = n - 2; k >= 0 && excess > 0.0f; --k) {
            auto upper = lineAt(below, k);
            auto lower = lineAt(below, k + 1);
            const float gap = upper->getLinePosTop() + upper->getLineHeight() - lower->getLinePosTop();
            if (gap > 0.0f)
                fail(".updateLinesBelow2");
            if (gap < 0.0f) {
                const float closing = std::min(-gap, excess);
                for (qint32 m = k + 1; m < n; ++m) {
                    auto moved = lineAt(below, m);
                    moved->setLinePosTop(moved->getLinePosTop() - closing);
                }
                excess -= closing;
            }
        }
        if (excess > 0.0f)
            fail(".updateLinesBelow2");
        for (qint32 m = n - 1; m >= 0; --m) {
            auto moved = lineAt(below, m);
            const float newTop = moved->getLinePosTop() + push;
            moved->setLinePosTop(newTop);
            setPosTopOfLineControls(moved, newTop - vsngContainerTop);
            // A multi-line control or a picture reaches below its row: pushed past the
            // section's bottom it would leave the section, and the template could not be saved.
            for (qint32 i = moved->getCount(); i >= 1; --i) {
                const auto c = required(moved->item(i), source);
                if (top(c) + height(c) > height(holder))
                    fail(".updateLinesBelow2");
            }
        }
        for (const Pair& pair : watched)
            if (!pair.metBefore && controlsMeet(placed[pair.tall].control, placed[pair.other].control))
                fail(".updateLinesBelow2");
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.updateLinesBelow2");
        return false;
    }
}

void PageRowLayout::sortLinesByPosTop(clsObjectList& voLines)
{
    const qint32 n = voLines.getCount();
    for (qint32 i = 0; i + 1 < n; ++i) {
        for (qint32 j = i + 1; j < n; ++j) {
            auto atI = voLines.item(i);
            auto atJ = voLines.item(j);
            if (as<clsLine>(atJ)->getLinePosTop() < as<clsLine>(atI)->getLinePosTop()) {
                voLines.setItem(i, atJ);
                voLines.setItem(j, atI);
            }
        }
    }
}

void PageRowLayout::setPosTopOfLineControls(const std::shared_ptr<clsLine>& voLine, float vsngTop)
{
    for (qint32 i = voLine->getCount(); i >= 1; --i) {
        auto c = required(voLine->item(i), source);
        UndoJournal::backupControlData(c, UndoJournal::positioningStore());
        put(c->getPosTop(), vsngTop);
    }
}

bool PageRowLayout::moveNonContainer2(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX, float& vsngY,
                                      float& vsngHeight, float& vsngWidth, bool vbUpdateLineInformation,
                                      bool& vbRaiseEvent)
{
    if (!(vsngHeight > 0.0f) || !(vsngWidth > 0.0f))
        return false;
    QString oldContainerId;
    bool reparented = false;
    QStringList oldSiblings;
    try {
        required(voControl, source);
        const QString id = voControl->getId();
        oldSiblings = childIdsOf(*moControls, voControl->getContainerId());
        // What the control covers already is not this move's doing.
        QStringList coveredBefore;
        if (miFittingDepth == 0)
            coveredBefore = coveredSiblings(voControl, left(voControl), top(voControl), height(voControl),
                                            width(voControl));
        std::shared_ptr<IGeneralControl> parent;
        if (!mayThisNonContainerBePlacedAt(vsngX, vsngY, required(leaf(voControl), source)->getType(), parent, id))
            return false;
        if (parent->getId() != voControl->getContainerId()) {
            oldContainerId = voControl->getContainerId();
            if (!moControls->changeNodeParentTo(id, parent->getId()))
                return false;
            voControl->setContainerId(parent->getId(), false);
            reparented = true;
        }
        std::shared_ptr<clsLine> row;
        if (vbUpdateLineInformation) {
            float sectionTop = 0.0f;
            row = updateLinesInformation2(voControl, vsngX, vsngY, sectionTop);
            if (!fitNonContainerToLine(voControl, row, vsngX, vsngY, vsngWidth, vsngHeight, sectionTop, vbRaiseEvent))
                fail(".moveNonContainer2");
        }
        auto holder = required(controlInTree(voControl->getContainerId()), source);
        if (vsngX + vsngWidth > width(holder))
            fail(".moveNonContainer2");
        // The positioning service tests no leaf control for overlap, and the save refuses one.
        // A move of the caller's (not a refit of a row mate, whose row below is pushed only
        // afterwards) must not leave it over a control of its row or, reaching below it as
        // a multi-line control or a picture does, of another row. A font change's move
        // comes here after its row mates were refitted.
        if (miFittingDepth == 0 && meetsAnew(voControl, coveredBefore, vsngX, vsngY, vsngHeight, vsngWidth))
            fail(".moveNonContainer2");
        const qint32 placed =
            moIPage->resizeControl2(moControls, voControl, true, vsngX, vsngY, vsngHeight, vsngWidth, true);
        if (placed == clsIPage::Impossible)
            fail(".moveNonContainer2");
        orderChildrenWithInfractor(voControl);
        // Sections pushed down to make room carry rows too.
        if (placed == clsIPage::FitsAfterMovingOthers)
            updateLinesOfContainer(controlInTree(moControls->getRootNodeKey()));
        if (row) {
            const auto store = UndoJournal::rowStore();
            UndoJournal::backupLineData(object(voControl), store, undoFontSize, nullptr);
            UndoJournal::backupLineData(object(voControl), store, undoFontColor, nullptr);
            put(voControl->getFontColor(), row->getFontColor());
            put(voControl->getFontSize(), row->getFontSize());
        }
        moHost.raiseControlsChanged(vbRaiseEvent);
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.moveNonContainer2");
        try {
            if (reparented) {
                moControls->changeNodeParentTo(voControl->getId(), oldContainerId);
                voControl->setContainerId(oldContainerId, false);
            }
            // Back at its old place among its siblings too: the file and the print engine read
            // the controls in that order.
            if (oldSiblings.size() > 1 && childIdsOf(*moControls, voControl->getContainerId()) != oldSiblings)
                relinkChildren(voControl->getContainerId(), oldSiblings, QStringLiteral("Child Moved Back!"));
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.moveNonContainer2");
        }
        return false;
    }
}

bool PageRowLayout::meetsAnew(const std::shared_ptr<IGeneralControl>& voControl, const QStringList& vsMetBefore,
                              float vsngX, float vsngY, float vsngHeight, float vsngWidth)
{
    const QStringList met = coveredSiblings(voControl, vsngX, vsngY, vsngHeight, vsngWidth);
    return std::any_of(met.begin(), met.end(),
                       [&](const QString& id) { return !vsMetBefore.contains(id, Qt::CaseInsensitive); });
}

QStringList PageRowLayout::coveredSiblings(const std::shared_ptr<IGeneralControl>& voControl, float vsngX,
                                           float vsngY, float vsngHeight, float vsngWidth)
{
    QStringList covered;
    const QString id = voControl->getId();
    // Most siblings lie on other rows above or below: their heights rule them out before
    // their widths are looked at.
    for (const auto& sibling : childrenOf(*moControls, voControl->getContainerId())) {
        if (isSection(sibling) || !spansMeet(vsngY, vsngHeight, top(sibling), height(sibling))
            || !spansMeet(vsngX, vsngWidth, left(sibling), width(sibling)))
            continue;
        const QString siblingId = sibling->getId();
        if (!clsTreeNode::sameKey(siblingId, id))
            covered << siblingId;
    }
    return covered;
}

void PageRowLayout::getAbsolutePositionOfControl(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                 float& vsngY)
{
    // A listener that does not take the request leaves it to the page's own sum.
    if (!moHost.isRequestHandled(clsEventTemplate::MakeValueRelativeToPage)) {
        calculateAbsolutePosition(voControl, vsngX, vsngY);
        return;
    }
    auto request = takeRequest(clsEventTemplate::MakeValueRelativeToPage);
    request->setControl(voControl);
    request->setX(vsngX);
    request->setY(vsngY);
    moHost.deliver(request);
    if (!request->getRequestWasSatisfied()) {
        float x = vsngX;
        float y = vsngY;
        calculateAbsolutePosition(voControl, x, y);
        request->setX(x);
        request->setY(y);
    }
    vsngX = request->getX();
    vsngY = request->getY();
    giveBack(std::move(request));
}

void PageRowLayout::getAbsolutePositionOfControl(const std::shared_ptr<IGeneralControl>& voControl, float& vsngX,
                                                 float& vsngY, ReadSection& voSection)
{
    if (!voControl || moControls->getCount() == 0 ||
        moHost.isRequestHandled(clsEventTemplate::MakeValueRelativeToPage)) {
        getAbsolutePositionOfControl(voControl, vsngX, vsngY);
        return;
    }
    const QString parentId = voControl->getContainerId();
    if (voSection.msId.isEmpty() || voSection.msId != parentId) {
        voSection.msId.clear();
        voSection.maPlaces.clear();
        bool whole = false;
        try {
            whole = addAncestorPlaces(parentId, [&](float vsngParentLeft, float vsngParentTop) {
                voSection.maPlaces.emplace_back(vsngParentLeft, vsngParentTop);
            });
        } catch (...) {
            // Left to the walk of each leaf, which clears the error itself.
        }
        // A leaf on no section adds nothing; a walk that failed or ran into the tree's count
        // is taken again for each leaf.
        if (!whole || parentId.isEmpty()) {
            calculateAbsolutePosition(voControl, vsngX, vsngY);
            return;
        }
        voSection.msId = parentId;
    }
    // One after another, as calculateAbsolutePosition adds them.
    for (const auto& [parentLeft, parentTop] : voSection.maPlaces) {
        vsngX += parentLeft;
        vsngY += parentTop;
    }
}

PageRowLayout::TextDimensions
PageRowLayout::requestTextDimensions(const std::shared_ptr<IGeneralControl>& voControl, qint32 vlFontSize,
                                     const QString& vsText, float vsngX, float vsngY, bool vbRoundValuesForCharacter)
{
    auto request = takeRequest(clsEventTemplate::RequestingTextDimensions);
    request->setControl(voControl);
    request->setText(vsText);
    request->setFontSize(vlFontSize);
    request->setX(vsngX);
    request->setY(vsngY);
    request->setRoundValuesForCharacter(vbRoundValuesForCharacter ? 1.0 : 0.0);
    moHost.deliver(request);
    const TextDimensions answer{request->getX(), request->getY(), request->getCharacterWidth(),
                                request->getCharacterHeight()};
    giveBack(std::move(request));
    return answer;
}

std::shared_ptr<clsEventTemplate> PageRowLayout::takeRequest(qint32 vlEventType)
{
    auto request = std::move(moSpareRequest);
    if (!request)
        request = std::make_shared<clsEventTemplate>();
    moHost.initRequest(*request, vlEventType);
    return request;
}

void PageRowLayout::giveBack(std::shared_ptr<clsEventTemplate> voRequest)
{
    // A listener that kept the request keeps it as it left.
    if (voRequest.use_count() != 1)
        return;
    *voRequest = clsEventTemplate();
    moSpareRequest = std::move(voRequest);
}

std::shared_ptr<clsLine> PageRowLayout::updateLinesInformation2(const std::shared_ptr<IGeneralControl>& voControl,
                                                                float& vsngX, float& vsngY,
                                                                float& vsngReturnAbsoluteParentTop)
{
    float pageX = vsngX;
    float pageY = vsngY;
    getAbsolutePositionOfControl(voControl, pageX, pageY);
    vsngReturnAbsoluteParentTop = pageY - vsngY;
    bool newRow = false;
    auto row = required(moLines->addLineIfNecessaryForPosition(pageY, newRow, voControl), source);
    const auto store = UndoJournal::rowStore();
    if (newRow) {
        const auto answer = requestTextDimensions(voControl, row->getFontSize(), QStringLiteral("X"), 1.0f, 1.0f, false);
        row->setLineHeight(answer.y);
        UndoJournal::backupLineData(row, store, undoLineValues, nullptr);
    }
    if (row->addControl(voControl))
        UndoJournal::backupLineData(object(voControl), store, undoControlAddedToLine, row);
    return row;
}

std::shared_ptr<clsLine> PageRowLayout::updateLinesInformation(const std::shared_ptr<IGeneralControl>& voControl,
                                                               float& vsngX, float& vsngY, float& vsngWidth,
                                                               float& vsngHeight, ReadSection* voSection)
{
    float pageX = vsngX;
    float absoluteTop = vsngY;
    if (voSection)
        getAbsolutePositionOfControl(voControl, pageX, absoluteTop, *voSection);
    else
        getAbsolutePositionOfControl(voControl, pageX, absoluteTop);
    bool newRow = false;
    auto row = required(moLines->lineForReadControl(absoluteTop, newRow), source);
    row->addControl(voControl);
    QString text = required(leaf(voControl), source)->getValueAsFormattedString();
    if (text.isEmpty())
        text = QStringLiteral("SUM");
    const auto answer = requestTextDimensions(voControl, row->getFontSize(), text, vsngWidth, vsngHeight, false);
    if (vsngHeight < answer.y)
        vsngHeight = answer.y;
    if (row->getCount() == 1)
        row->setLineHeight(answer.y);
    else
        vsngY = row->getLinePosTop() - absoluteTop + vsngY;
    return row;
}

bool PageRowLayout::fitNonContainerToLine(const std::shared_ptr<IGeneralControl>& voControl,
                                          const std::shared_ptr<clsLine>& voLine, float& vsngX, float& vsngY,
                                          float& vsngWidth, float& vsngHeight, float vsngContainerTop,
                                          bool& vbRaiseEvent)
{
    ++miFittingDepth;
    try {
        required(voLine, source);
        auto asLeaf = required(leaf(voControl), source);
        QString text = asLeaf->getValueAsFormattedString();
        if (text.isEmpty())
            text = QStringLiteral("SUM");
        const auto answer = requestTextDimensions(voControl, voLine->getFontSize(), text, vsngWidth, vsngHeight, false);
        const float cell = std::ceil(answer.characterHeight);
        if (!boolean(asLeaf->getLineBreak())) {
            if (asLeaf->getType() != INonContainer::TypePicture || vsngHeight < cell)
                vsngHeight = cell;
        } else if (vsngHeight < cell) {
            vsngHeight = cell;
        } else {
            if (cell == 0.0f)
                throw RaisedError::vb(VbError::DivisionByZero, source);
            if (std::fmod(std::nearbyint(vsngHeight), cell) != 0.0f)
                vsngHeight = cell * std::floor(vsngHeight / cell);
        }

        moGrid->setTempSpacing(answer.characterWidth, answer.characterHeight);
        moGrid->setUseTempSpacingOnSnapToGrid(true);
        float scratchTop = 0.0f;
        float scratchHeight = 1.0f;
        moGrid->snapControlToGrid(vsngX, scratchTop, scratchHeight, vsngWidth);
        moGrid->setUseTempSpacingOnSnapToGrid(false);

        bool result = true;
        if (voLine->getCount() == 1) {
            voLine->setLineHeight(answer.y);
        } else {
            vsngY = voLine->getLinePosTop() - vsngContainerTop;
            auto mate = voLine->getControlDifferentOf(voControl);
            // A row that starts above the section belongs to a section above, reached by a
            // control that sticks out of it: aligned to it the control would leave its own.
            if (vsngY < 0.0f) {
                --miFittingDepth;
                return false;
            }
            if (mate && mate->getFontSize()->getValue().toLong() != voLine->getFontSize() && miFittingDepth == 1)
                result = moveOtherControlsOfLine(voLine, vsngContainerTop, voControl->getId(), 0.0f, vbRaiseEvent);
        }
        if (miFittingDepth == 1) {
            const bool pushed = updateLinesBelow2(voLine, vsngContainerTop);
            result = result && pushed;
        }
        --miFittingDepth;
        return result;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.fitNonContainerToLine");
        moGrid->setUseTempSpacingOnSnapToGrid(false);
        --miFittingDepth;
        return false;
    }
}

bool PageRowLayout::moveOtherControlsOfLine(const std::shared_ptr<clsLine>& voLine, float vsngContainerTop,
                                            const QString& vsSkipId, float vsngExtra, bool& vbRaiseEvent)
{
    bool result = false;
    for (qint32 i = voLine->getCount(); i >= 1; --i) {
        auto mate = voLine->item(i);
        if (!mate || mate->getId() == vsSkipId)
            continue;
        UndoJournal::backupControlData(mate, UndoJournal::positioningStore());
        float x = left(mate);
        float y = vsngExtra + top(mate) + vsngContainerTop;
        float h = height(mate);
        float w = width(mate);
        result = moveNonContainer2(mate, x, y, h, w, true, vbRaiseEvent);
        if (!result)
            break;
    }
    return result;
}

bool PageRowLayout::changeLineFontSize(const std::shared_ptr<IGeneralControl>& voControl, qint32 veFontSize,
                                       bool& vbRaiseEvent)
{
    const auto rowStore = UndoJournal::rowStore();
    const auto positions = UndoJournal::positioningStore();
    try {
        auto row = moLines->findLineWhichOwnsControl(voControl);
        if (!row)
            return false;
        if (veFontSize == row->getFontSize())
            return true;
        float x = left(voControl);
        float y = top(voControl);
        getAbsolutePositionOfControl(voControl, x, y);
        rowStore->removeAll();
        UndoJournal::backupLineData(row, rowStore, undoLineValues, nullptr);
        UndoJournal::backupLineData(object(voControl), rowStore, undoFontSize, nullptr);
        const auto answer =
            requestTextDimensions(voControl, veFontSize, QStringLiteral("X"), 0.0f, height(voControl), false);
        row->setFontSize(veFontSize);
        row->setLineHeight(answer.y);
        // Refitted to the new cells, controls of the row side by side may grow into each other
        // or into a sibling: the refits of the row mates are not checked for it, and the save
        // refuses such a template.
        std::vector<std::pair<std::shared_ptr<IGeneralControl>, QStringList>> coveredBefore;
        for (qint32 i = row->getCount(); i >= 1; --i) {
            auto c = required(row->item(i), source);
            coveredBefore.emplace_back(c, coveredSiblings(c, left(c), top(c), height(c), width(c)));
        }
        positions->removeAll();
        // Its own move may succeed before the check below refuses the change.
        UndoJournal::backupControlData(voControl, positions);
        float h = height(voControl);
        float w = width(voControl);
        const auto coversAnew = [&](const auto& entry) {
            const auto& c = entry.first;
            return meetsAnew(c, entry.second, left(c), top(c), height(c), width(c));
        };
        const bool result = moveNonContainer2(voControl, x, y, h, w, true, vbRaiseEvent) &&
                            std::none_of(coveredBefore.begin(), coveredBefore.end(), coversAnew);
        if (result) {
            moHost.raiseControlsChanged(vbRaiseEvent);
        } else {
            UndoJournal::restoreOldLineData(moLines, rowStore);
            UndoJournal::restoreOldPositioningValues(moControls, positions);
            moHost.raiseControlsChanged(true);
        }
        UndoJournal::emptyStores();
        return result;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.changeLineFontSize");
        try {
            UndoJournal::restoreOldPositioningValues(moControls, positions);
            UndoJournal::restoreOldLineData(moLines, rowStore);
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.changeLineFontSize");
        }
        UndoJournal::emptyStores();
        return false;
    }
}

bool PageRowLayout::changeLineFontColor(const std::shared_ptr<IGeneralControl>& voControl, qint32 vlFontColor,
                                        bool& vbRaiseEvent)
{
    try {
        auto row = moLines->findLineWhichOwnsControl(voControl);
        if (!row)
            return false;
        row->setFontColor(vlFontColor);
        for (qint32 i = row->getCount(); i >= 1; --i)
            put(required(row->item(i), source)->getFontColor(), vlFontColor);
        moHost.raiseControlsChanged(vbRaiseEvent);
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.changeLineFontColor");
        return false;
    }
}
