#pragma once

#include "IObject.h"

#include <QString>

#include <memory>
#include <utility>

class clsEventTree;
class clsTree;
class IListenerTreeNode;

// One node of a clsTree. Nodes name their relatives by key; every step to a relative is a
// lookup in the tree's store. The setters are public because the template page re-orders
// sibling chains directly and the iterators write useNode.
class clsTreeNode : public std::enable_shared_from_this<clsTreeNode> {
public:
    clsTreeNode();

    // Keys compare as the tree's store compares them: letter case ignored, nothing trimmed.
    static bool sameKey(const QString& a, const QString& b);

    enum class Link { Parent, FirstChild, LastChild, NextSibling, PreviousSibling };
    // The node a link names, as voTree.item() finds it (key trimmed, any letter case);
    // nullptr when absent.
    std::shared_ptr<clsTreeNode> relative(Link vLink, const clsTree& voTree) const;

    void init(const QString& vsKey);

    // Link a node as this node's last child, or beside this node (0 first, 1 last, 2 next,
    // 3 previous). False when a relative named by the links is missing or the relationship
    // is unknown; nothing is changed then.
    bool addChild(const std::shared_ptr<clsTreeNode>& voChild, clsTree& voTree);
    bool addSibling(const std::shared_ptr<clsTreeNode>& voNewNode, clsTree& voTree, qint32 vRelationship);

    void decreaseChildrenCount();
    void increaseChildrenCount();

    // Removes this node's subtree, this node and its following siblings (with their subtrees)
    // from the store, children before their parent, reporting each node as it leaves.
    void removeChildrenAndMySelf(clsTree& voTree);
    // Unlinks this node from its parent and siblings, then removes it with its subtree.
    void removeMySelf(clsTree& voTree);

    qint32 getChildrenCount() const { return mlChildrenCount; }
    // Raises 1000 for a negative count; 0 clears the first, last and current child keys.
    void setChildrenCount(qint32 vlValue);
    QString getCurrentChildKey() const { return msCurrentChildKey; }
    void setCurrentChildKey(const QString& vsValue) { msCurrentChildKey = vsValue; }
    std::shared_ptr<IObject> getData() const { return moData; }
    // The data without a new reference to it: its object need not be read, as a prefetch
    // of it wants.
    const std::shared_ptr<IObject>& data() const { return moData; }
    void setData(const std::shared_ptr<IObject>& vvntData) { moData = vvntData; }
    QString getFirstChildKey() const { return msFirstChildKey; }
    void setFirstChildKey(const QString& vsValue);
    QString getKey() const { return msKey; }
    QString getLastChildKey() const { return msLastChildKey; }
    void setLastChildKey(const QString& vsValue);
    // Changes whenever a child is linked or unlinked, the children count is set or the first
    // or last child is named anew (a re-ordering of the siblings names them), and is never
    // the same for two nodes: what was read of the children holds while it stands.
    quint64 getChildrenRevision() const { return mlChildrenRevision; }
    QString getNextSiblingKey() const { return msNextSiblingKey; }
    // Raises 1000 for the node's own key: a node never follows itself.
    void setNextSiblingKey(const QString& vsValue);
    QString getParentKey() const { return msParentKey; }
    void setParentKey(const QString& vsValue) { msParentKey = vsValue; }
    QString getPreviousSiblingKey() const { return msPreviousSiblingKey; }
    void setPreviousSiblingKey(const QString& vsValue);
    bool getUseNode() const { return mbUseNode; }
    void setUseNode(bool vbValue) { mbUseNode = vbValue; }
    // The owning tree (not owned); nullptr for nodes of copied trees.
    void addListenerTreeNode(IListenerTreeNode* voListener) { moListener = voListener; }

private:
    void setKey(const QString& vsKey) { msKey = vsKey; }
    void dispatchDeletingMySelf(const std::shared_ptr<clsEventTree>& voEvent);
    // Out of the store and reported, unless the store no longer holds the key.
    void leaveTree(clsTree& voTree);
    void refuseOwnKey(const QString& vsValue) const;
    void childrenChanged();
    const QString& linkKey(Link vLink) const;
    QString& linkKey(Link vLink) { return const_cast<QString&>(std::as_const(*this).linkKey(vLink)); }
    // Points a link at a node: its key, and where it is, so the first step along the new link
    // needs no lookup either.
    void pointAt(Link vLink, clsTreeNode& voNode);
    void remember(Link vLink, clsTreeNode& voNode) const;
    // The node a link names, the key taken as it is (no trimming).
    std::shared_ptr<clsTreeNode> linked(Link vLink, const clsTree& voTree) const;

    // The tree whose store holds this node under msStoreKey; left unset for a key the
    // lookups would trim, which no hint may then short-cut. First, beside the node's
    // reference counts: every hint that leads here checks them.
    const clsTree* mpStore = nullptr;
    QString msStoreKey;
    IListenerTreeNode* moListener = nullptr;
    QString msKey;
    std::shared_ptr<IObject> moData;
    qint32 mlChildrenCount = 0;
    quint64 mlChildrenRevision;
    bool mbUseNode = true;
    QString msCurrentChildKey;
    QString msFirstChildKey;
    QString msLastChildKey;
    QString msNextSiblingKey;
    QString msParentKey;
    QString msPreviousSiblingKey;
    // Where each link was last found. A hint is only trusted while its node is still held by
    // the tree under exactly the link's key, so a stale one costs a lookup, never a wrong node.
    mutable std::weak_ptr<clsTreeNode> moHints[5];

    friend class clsTree; // moves a node between parents without the setters' checks
};
