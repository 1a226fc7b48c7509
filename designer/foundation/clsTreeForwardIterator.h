#pragma once

#include "ITreeForwardIterator.h"
#include "TreeIteratorBase.h"

// Pre-order walk of the stop node's subtree: the stop node first, a node before its
// children, a child's whole subtree before the child's next sibling.
class clsTreeForwardIterator : public TreeIteratorBase, public ITreeForwardIterator {
public:
    clsTreeForwardIterator() : TreeIteratorBase(true) {}

    QString getCurrentStopNodeKey() const { return msCurrentStopNodeKey; }

    void resetIterator() override { reset(); }
    std::shared_ptr<IObject> getCurrentNode() override;
    bool setCurrentNode(const QString& vsId) override;
    void setCurrentNodeKeyToRootNode() override;
    bool getMoveSideways() override { return mbMoveSideways; }
    void setMoveSideways(bool vbValue) override { mbMoveSideways = vbValue; }
    std::shared_ptr<IObject> getNextNode() override;
    bool getTreeHasBeenParsed() override { return mbTreeHasBeenParsed; }
    bool getUseNodeForCurrentNode() override;
    void setUseNodeForCurrentNode(bool vbValue) override;
    bool getUseStopNode() override { return mbUseStopNode; }
    void setUseStopNode(bool vbValue, bool vbGetCurrentStopNode) override;

private:
    friend class clsTree; // its copies read the node of each step, not only its data

    void afterReset() override;
    // The current node is kept beside its key, which saves a lookup at every step.
    void makeCurrent(const std::shared_ptr<clsTreeNode>& voNode);
    const std::shared_ptr<clsTreeNode>& current() const { return moCurrentNode; }
    std::shared_ptr<IObject> endOfWalk();
    // The child of k to go down to, or nullptr; records it as k's position.
    std::shared_ptr<clsTreeNode> pickChild(const clsTreeNode& k);
    std::shared_ptr<IObject> handOut(const std::shared_ptr<clsTreeNode>& voNode);

    std::shared_ptr<clsTreeNode> moCurrentNode;
    QString msCurrentStopNodeKey;
    bool mbMoveSideways = false;
    bool mbTreeHasBeenParsed = false;
    bool mbUseStopNode = false;
};
