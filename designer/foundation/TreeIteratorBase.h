#pragma once

#include "ITreeIterator.h"
#include "KeyedStore.h"
#include "NoBehaviourObject.h"
#include "clsTreeNode.h"

#include <QString>

#include <memory>

class clsTree;
class clsTreeNode;

// What the three tree iterators share: the tree, the root and current keys, and per node the
// child last handed out. Keeping that position per node lets a walk climb back to any
// ancestor and carry on there without a stack, and lets several iterators walk one tree.
class TreeIteratorBase : public NoBehaviourObject, public ITreeIterator {
public:
    bool init(const std::shared_ptr<clsTree>& voTree) override;

    // The node count at the last reset.
    qint32 getCount() const { return mlCount; }
    QString getRootNodeKey() const { return msRootNodeKey; }


protected:
    // The forward iterator repeats the source of init's error as its description.
    explicit TreeIteratorBase(bool vbInitErrorDescribed) : mbInitErrorDescribed(vbInitErrorDescribed) {}

    void reset();
    // Reset steps of the walking iterators: before the root key is taken, and at the end.
    virtual void beforeRootKey() {}
    virtual void afterReset() {}

    // A node's entry: the key of the child last handed out for it (empty when none since the
    // last reset), and where that child was found. The place saves the lookup of the next
    // step and is trusted only as the tree trusts a node's hints to its relatives.
    struct ChildPosition {
        QString key;
        mutable std::weak_ptr<clsTreeNode> place;
    };

    // The tree's node under a key (trimmed, any letter case); nullptr when absent.
    std::shared_ptr<clsTreeNode> node(const QString& vsKey) const;
    // The node an entry names, as node() finds it by the entry's key.
    std::shared_ptr<clsTreeNode> node(const ChildPosition& voPosition) const;
    // A node's relative, as node() finds it by the link's key.
    std::shared_ptr<clsTreeNode> relative(const clsTreeNode& voNode, clsTreeNode::Link vLink) const
    {
        return moTree ? voNode.relative(vLink, *moTree) : nullptr;
    }
    std::shared_ptr<clsTreeNode> currentNode() const;
    // The node becomes current (none for nullptr); where it is is kept for currentNode().
    void makeCurrent(const std::shared_ptr<clsTreeNode>& voNode);
    // A node's entry, made empty when it has none yet; the reference holds until the next
    // entry is made.
    ChildPosition& positionOf(const QString& vsNodeKey);
    void setEntry(const QString& vsNodeKey, const std::shared_ptr<clsTreeNode>& voChild);
    // The node's list starts again.
    void clearEntry(const QString& vsNodeKey);
    static void record(ChildPosition& voPosition, const std::shared_ptr<clsTreeNode>& voChild);
    static std::shared_ptr<IObject> dataOf(const std::shared_ptr<clsTreeNode>& voNode);

    qint32 mlCount = 0;
    KeyedStore<ChildPosition> moCurrentChildKeys;
    QString msCurrentNodeKey;
    QString msRootNodeKey;
    std::shared_ptr<clsTree> moTree;

private:
    bool mbInitErrorDescribed;
    // Where the current node was last found, checked as an entry's place is.
    mutable std::weak_ptr<clsTreeNode> moCurrentPlace;
};
