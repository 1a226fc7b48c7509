#pragma once

#include "IListenerTreeNode.h"
#include "KeyedStore.h"
#include "NoBehaviourObject.h"

#include <QString>

#include <memory>
#include <optional>

class RaisedError;
class clsTreeNode;
class IGeneralControl;
class IListenerTree;

// The ordered, keyed tree of a template's controls. Nodes are linked by key and every step
// between nodes is a lookup in the store. A tree is always held by a shared_ptr: its
// iterators keep it alive while they walk.
class clsTree : public NoBehaviourObject, public IListenerTreeNode, public std::enable_shared_from_this<clsTree> {
public:
    clsTree() = default;
    ~clsTree() override;
    clsTree(const clsTree&) = delete;
    clsTree& operator=(const clsTree&) = delete;

    // Relationship to vsRelative: 0 first, 1 last, 2 next, 3 previous sibling, 4 last child.
    // The first node becomes the root whatever the relative; a later node needs a relative.
    // False when the key is taken, the data is missing or the node cannot be linked: the tree
    // is then unchanged.
    bool addNode(const std::shared_ptr<IObject>& vvntData, const QString& vsKey, const QString& vsRelative,
                 qint32 vRelationship);

    // Replaces this tree by copies of every node of voOldTree, data copied. On failure this
    // tree is emptied and the failure raised.
    bool copyAllTree(const std::shared_ptr<clsTree>& voOldTree);
    // Replace this tree by the subtree under voTopControl: copies of its data, or the very
    // data objects. Use flags are the old nodes' when vbCopyOriginalUseNodeValue is set, else
    // vbNewUseNodeValue. On failure this tree is emptied and the answer is false.
    bool buildTreeOfCopies(const std::shared_ptr<clsTree>& voOriginalTree,
                           const std::shared_ptr<IGeneralControl>& voTopControl, bool vbCopyOriginalUseNodeValue,
                           bool vbNewUseNodeValue);
    bool buildTreeOfReferences(const std::shared_ptr<clsTree>& voOriginalTree,
                               const std::shared_ptr<IGeneralControl>& voTopControl, bool vbCopyOriginalUseNodeValue,
                               bool vbNewUseNodeValue);
    // A copy of the subtree under voOldTopData (a control), keeping the use flags, whose top
    // node then holds voNewTopData, a control with the same id. On failure this tree is
    // emptied and the failure raised.
    bool copySubTreeWithNewTopNodeData(const std::shared_ptr<clsTree>& voOldTree,
                                       const std::shared_ptr<IObject>& voOldTopData,
                                       const std::shared_ptr<IObject>& voNewTopData);

    // Trimmed key in any letter case, or 1-based store position; nullptr when absent.
    std::shared_ptr<clsTreeNode> item(const QString& vsKey) const;
    std::shared_ptr<clsTreeNode> item(qint32 vlPosition) const;
    // Whether item(vsKey) finds a node: no reference to it is taken, so its memory is not read.
    bool contains(const QString& vsKey) const;
    // Starts fetching what a step of the lookup of a key without outer space reads, given
    // the key's hash (see KeyedStore::placeOf), for a caller about to look up many keys.
    using FetchStep = KeyedStore<std::shared_ptr<clsTreeNode>>::FetchStep;
    void prefetchKey(quint32 vKeyHash, FetchStep vStep) const;
    // The first of those steps for a key about to be looked up, added or removed; nothing for
    // an empty key.
    void prefetchKey(const QString& vsKey) const;
    // The node under vsKey, trying the hint first and refreshing it after a lookup. A hint is
    // taken only for a node held under exactly that key, so the answer is always the lookup's:
    // trimmed as item() trims, or the key as given (an empty key finds nothing).
    std::shared_ptr<clsTreeNode> follow(const QString& vsKey, std::weak_ptr<clsTreeNode>& voHint, bool vbTrim) const;
    // Whether the node is held under exactly vsKey, so that follow hinted with it answers it:
    // told without a reference to it.
    bool holdsUnder(const clsTreeNode& voNode, const QString& vsKey) const;

    // 0 forward, 1 random, 2 stuck; nullptr for another type or a tree without nodes.
    std::shared_ptr<IObject> newTreeIterator(qint32 vType);

    // Makes a node, with its subtree, the last child of another node; no events. False, with
    // nothing changed, for a missing node or parent and for a parent inside the node's subtree.
    bool changeNodeParentTo(const QString& vsNodeKey, const QString& vsNewParentKey);

    // Removes a node and its subtree, reporting every removed node to both listeners, children
    // before their parent. voErasedNode receives the removed node.
    bool removeNode(const QString& vsNodeKey, std::shared_ptr<clsTreeNode>* voErasedNode = nullptr);

    // Empties the store without events; the root key stays until a new first node is added.
    void removeAllNodes();

    qint32 getCount() const { return static_cast<qint32>(m_store.count()); }
    // Starts fetching from memory what a step along a node's sibling link reads of it, and its
    // data link, for every node: a walk over most of them waits for each node it steps to,
    // and the nodes lie all over the heap.
    void prefetchNodes() const;
    // Room for vlCount nodes more, for a caller about to add that many.
    void reserveMore(qint32 vlCount) { m_store.reserveMore(vlCount); }
    std::shared_ptr<clsTreeNode> getRootNode() const { return item(msRootNodeKey); }
    QString getRootNodeKey() const { return msRootNodeKey; }
    bool getDispatchEvents() const { return mbDispatchEvents; }
    void setDispatchEvents(bool vbValue) { mbDispatchEvents = vbValue; }
    // Listeners are not owned; a listener that goes away registers nullptr first.
    void addListenerTree(IListenerTree* voListener) { moTreeListener = voListener; }
    void addListenerTree2(IListenerTree* voListener) { moTreeListener2 = voListener; }

    void deletingMySelf(const std::shared_ptr<clsEventTree>& voEvent) override;

    QString getClassIdAsString() override { return QStringLiteral("23"); }

    // Leading and trailing spaces removed, nothing else.
    static QString trimBlanks(const QString& vsValue);

private:
    friend class clsTreeNode;

    void setRootNodeKey(const QString& vsValue) { msRootNodeKey = vsValue; }
    // The node under a key as given (no trimming); nullptr for an empty or absent key.
    std::shared_ptr<clsTreeNode> nodeAt(const QString& vsKey) const;
    // Adds or removes a node, keeping its membership (which the hints check) in step.
    bool addToStore(const QString& vsKey, const std::shared_ptr<clsTreeNode>& voNode);
    bool removeFromStore(clsTreeNode& voNode, const QString& vsKey);
    void dispatchNodeDeleted(const std::shared_ptr<clsEventTree>& voEvent);
    // Writes a listener's failure to the trace log.
    static void reportListenerFailure(const RaisedError& voFailure);
    bool linkNewNode(const std::shared_ptr<clsTreeNode>& voNode, const QString& vsRelative, qint32 vRelationship);
    // Raises when the key is taken already.
    void addCopyOf(const clsTreeNode& voOld, const std::shared_ptr<IObject>& voData, bool vbUseNode);
    // Copies the nodes of voOriginal's subtree under vsTopId, in pre-order; the use flag is
    // the old node's unless vbNewUseNode is given. Raises on failure.
    void copySubtree(clsTree& voOriginal, const QString& vsTopId, bool vbCopyData, std::optional<bool> vbNewUseNode);
    bool buildSubtree(const std::shared_ptr<clsTree>& voOriginalTree, const std::shared_ptr<IGeneralControl>& voTopControl,
                      bool vbCopyData, bool vbCopyOriginalUseNodeValue, bool vbNewUseNodeValue);

    bool mbDispatchEvents = true;
    QString msRootNodeKey;
    KeyedStore<std::shared_ptr<clsTreeNode>> m_store;
    IListenerTree* moTreeListener = nullptr;
    IListenerTree* moTreeListener2 = nullptr;
    // The relative of the last node added: nodes are mostly added one after another to one parent.
    std::weak_ptr<clsTreeNode> moRelativeHint;
};
