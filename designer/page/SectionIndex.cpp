#include "SectionIndex.h"

#include "ControlValues.h"
#include "PropertyBase.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <algorithm>
#include <cmath>

using namespace ControlValues;

namespace {

// Written as the walk has always tested it: a top, bottom, left or right that is no number
// fails no test, so such a section holds the point on that axis.
bool holds(float top, float bottom, float left, float right, float x, float y)
{
    if (y < top || y >= bottom)
        return false;
    return !(x < left || x >= right);
}

bool holdsNow(const std::shared_ptr<IGeneralControl>& s, float x, float y)
{
    const float sTop = top(s);
    if (y < sTop || y >= sTop + height(s))
        return false;
    const float sLeft = left(s);
    return !(x < sLeft || x >= sLeft + width(s));
}

// The watchable property objects of a section's geometry, watched; false when one is not.
bool watchGeometry(const std::shared_ptr<IGeneralControl>& s)
{
    const std::shared_ptr<IProperty> geometry[] = {s->getPosTop(), s->getHeight(), s->getPosLeft(), s->getWidth()};
    for (const auto& property : geometry) {
        auto watchable = std::dynamic_pointer_cast<PropertyBase>(property);
        if (!watchable)
            return false;
        watchable->watch();
    }
    return true;
}

// Calls visit with the leading child sections in sibling order, the walk's order, until it
// answers true; along the sibling links, bounded by the node count, so a broken chain
// cannot loop.
template <class Visit>
void forLeadingSections(const clsTree& tree, const clsTreeNode& parent, Visit visit)
{
    QString key = parent.getFirstChildKey();
    for (qint32 steps = 0; !key.isEmpty() && steps < tree.getCount(); ++steps) {
        auto node = tree.item(key);
        if (!node)
            return;
        key = node->getNextSiblingKey();
        auto child = control(node->getData());
        if (!child)
            continue;
        if (!isSection(child) || visit(child))
            return;
    }
}

} // namespace

std::shared_ptr<IContainer> SectionIndex::sectionAt(float& vsngLeft, float& vsngTop)
{
    if (moTree.getCount() == 0)
        return nullptr;
    auto current = inTree(moTree, moTree.getRootNodeKey());
    if (!current || !isSection(current) || !holdsNow(current, vsngLeft, vsngTop))
        return nullptr;
    float x = vsngLeft - left(current);
    float y = vsngTop - top(current);
    for (;;) {
        auto node = moTree.item(current->getId());
        if (!node)
            break;
        std::shared_ptr<IGeneralControl> child;
        if (std::isnan(x) || std::isnan(y)) {
            child = walkChildren(*node, x, y);
        } else {
            const Level& level = levelOf(*node);
            child = level.walk ? walkChildren(*node, x, y) : childAt(level, x, y);
        }
        if (!child)
            break;
        x -= left(child);
        y -= top(child);
        current = child;
    }
    vsngLeft = x;
    vsngTop = y;
    return section(current);
}

const SectionIndex::Level& SectionIndex::levelOf(const clsTreeNode& voParent)
{
    auto it = moLevels.find(&voParent);
    if (it != moLevels.end() && it->second.childrenRevision == voParent.getChildrenRevision() &&
        it->second.watchedSets == PropertyBase::watchedSets())
        return it->second;
    if (it == moLevels.end()) {
        // Levels of parents that left the tree are dropped now and then: there are never
        // more parents than nodes.
        if (moLevels.size() >= static_cast<size_t>(moTree.getCount()))
            moLevels.clear();
        it = moLevels.emplace(&voParent, Level{}).first;
    }
    read(voParent, it->second);
    return it->second;
}

void SectionIndex::read(const clsTreeNode& voParent, Level& voLevel) const
{
    voLevel.byTop.clear();
    voLevel.anyTop.clear();
    voLevel.walk = false;
    qint32 order = 0;
    forLeadingSections(moTree, voParent, [&](const std::shared_ptr<IGeneralControl>& child) {
        Entry entry{};
        try {
            if (!watchGeometry(child)) {
                voLevel.walk = true;
                return true;
            }
            entry.top = top(child);
            entry.bottom = entry.top + height(child);
            entry.left = left(child);
            entry.right = entry.left + width(child);
        } catch (...) {
            // A geometry without a value: the walk meets it, and raises, where it always has.
            voLevel.walk = true;
            return true;
        }
        entry.order = order++;
        entry.section = child;
        (std::isnan(entry.top) || std::isnan(entry.bottom) ? voLevel.anyTop : voLevel.byTop)
            .push_back(std::move(entry));
        return false;
    });
    std::sort(voLevel.byTop.begin(), voLevel.byTop.end(), [](const Entry& a, const Entry& b) { return a.top < b.top; });
    float reach = -INFINITY;
    for (Entry& entry : voLevel.byTop)
        entry.reach = reach = std::max(reach, entry.bottom);
    voLevel.childrenRevision = voParent.getChildrenRevision();
    voLevel.watchedSets = PropertyBase::watchedSets();
}

std::shared_ptr<IGeneralControl> SectionIndex::childAt(const Level& voLevel, float x, float y) const
{
    const auto& byTop = voLevel.byTop;
    auto it =
        std::upper_bound(byTop.begin(), byTop.end(), y, [](float value, const Entry& e) { return value < e.top; });
    const Entry* found = nullptr;
    auto consider = [&](const Entry& e) {
        if (holds(e.top, e.bottom, e.left, e.right, x, y) && (!found || e.order < found->order))
            found = &e;
    };
    while (it != byTop.begin()) {
        --it;
        if (!(it->reach > y))
            break;
        consider(*it);
    }
    for (const Entry& e : voLevel.anyTop)
        consider(e);
    return found ? found->section : nullptr;
}

std::shared_ptr<IGeneralControl> SectionIndex::walkChildren(const clsTreeNode& voParent, float x, float y) const
{
    std::shared_ptr<IGeneralControl> found;
    forLeadingSections(moTree, voParent, [&](const std::shared_ptr<IGeneralControl>& child) {
        if (holdsNow(child, x, y))
            found = child;
        return found != nullptr;
    });
    return found;
}
