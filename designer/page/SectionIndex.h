#pragma once

#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

class IContainer;
class IGeneralControl;
class clsTree;
class clsTreeNode;

// The section of a page under a point, found without walking the sibling sections. For
// each parent it keeps the leading run of child sections (as the walk reads them, up to
// the first leaf control) ordered by top, read when first asked and read again once the
// parent's children changed (the node's children revision) or any indexed geometry was set
// (the sections' position and size properties are watched). The answer is the walk's: at
// each level the first section in sibling order that holds the point. Children it cannot
// index (a geometry without a value, a property it cannot watch) and a point that is no
// number are walked as before.
class SectionIndex {
public:
    explicit SectionIndex(const clsTree& voTree) : moTree(voTree) {}

    // The deepest section holding the page point, the point then relative to it; nullptr
    // when the root section does not hold it. Raises what reading a geometry raises.
    std::shared_ptr<IContainer> sectionAt(float& vsngLeft, float& vsngTop);

private:
    struct Entry {
        float top;
        float bottom;
        float left;
        float right;
        // The greatest bottom of this and every entry before it: how far up a scan must go.
        float reach;
        qint32 order;
        std::shared_ptr<IGeneralControl> section;
    };
    struct Level {
        quint64 childrenRevision = 0;
        quint64 watchedSets = 0;
        bool walk = false;
        // By top; then the sections whose top or bottom is no number, which hold every y.
        std::vector<Entry> byTop;
        std::vector<Entry> anyTop;
    };

    const Level& levelOf(const clsTreeNode& voParent);
    void read(const clsTreeNode& voParent, Level& voLevel) const;
    // The holding child of the level, or nullptr.
    std::shared_ptr<IGeneralControl> childAt(const Level& voLevel, float x, float y) const;
    std::shared_ptr<IGeneralControl> walkChildren(const clsTreeNode& voParent, float x, float y) const;

    const clsTree& moTree;
    std::unordered_map<const clsTreeNode*, Level> moLevels;
};
