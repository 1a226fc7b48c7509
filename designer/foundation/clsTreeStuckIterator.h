#pragma once

#include "ITreeStuckIterator.h"
#include "TreeIteratorBase.h"

// Hands out the children of a current node list by list. Stuck (after every reset) the end
// of a list rewinds it; walking, it moves the current node on in pre-order over the stop
// node's subtree, and the walk ends when it climbs back to the stop node.
class clsTreeStuckIterator : public TreeIteratorBase, public ITreeStuckIterator {
public:
    clsTreeStuckIterator() : TreeIteratorBase(false) {}

    QString getCurrentStopNodeKey() const { return msCurrentStopNodeKey; }

    void resetCurrentNodeCurrentChild() override;
    void resetIterator() override { reset(); }
    // Raises 91 when there is no current node.
    std::shared_ptr<IObject> getCurrentNode() override;
    std::shared_ptr<IObject> getCurrentNodeCurrentChild() override;
    qint32 getCurrentNodeNumberOfChildren() override;
    std::shared_ptr<IObject> getNextChild() override { return nextInList(true); }
    std::shared_ptr<IObject> getNextStraightUpChild() override;
    std::shared_ptr<IObject> getNextStraightUpNode() override;
    std::shared_ptr<IObject> getPreviousChild() override { return nextInList(false); }
    bool getStuck() override { return mbStuck; }
    bool getTreeHasBeenParsed() override { return mbTreeHasBeenParsed; }
    bool setChildParentAsCurrentNode(const QString& vsId) override;
    bool setCurrentChild(const QString& vsId) override;
    bool setCurrentNode(const QString& vsId, bool vbSetTreeParsedIfValueEmpty) override;
    bool setCurrentNodeCurrentChild(const QString& vsId) override;
    std::shared_ptr<IObject> setCurrentNodeCurrentChildAsNextSibling(const QString& vsId) override;
    void setCurrentNodeNextSiblingAsCurrentNode() override;
    void setCurrentNodeKeyToRootNode() override { msCurrentNodeKey = msRootNodeKey; }
    void setRetrieveRootNodeAsChild(bool vbValue) override { mbRetrieveRootNodeAsChild = vbValue; }
    void setStuck(bool vbValue) override { mbStuck = vbValue; }
    bool getUseNodeForCurrentChild() override;
    void setUseNodeForCurrentChild(bool vbValue) override;
    // Marks the tree node of the control that is the current node's data; raises 91 when
    // there is no current node.
    void setUseNodeForCurrentParent(bool vbValue) override;
    bool getUseStopNode() override { return mbUseStopNode; }
    void setUseStopNode(bool vbValue) override;

private:
    void beforeRootKey() override { mbStuck = true; }
    void afterReset() override;

    std::shared_ptr<clsTreeNode> requiredCurrentNode(const QString& vsMember) const;
    // The child after (or before) the one the node's entry names; its first (or last) child
    // when the entry is empty.
    std::shared_ptr<clsTreeNode> neighbourInList(const clsTreeNode& voParent, bool vbForward) const;
    std::shared_ptr<clsTreeNode> currentChild() const;
    // Climbs from a node to the first one with a next (or previous) sibling and makes that
    // sibling current. False when the climb reached the stop node or could go no further.
    bool climbToSibling(std::shared_ptr<clsTreeNode> voFrom, bool vbForward);
    std::shared_ptr<IObject> nextInList(bool vbForward);
    std::shared_ptr<IObject> startAtStopNode();

    QString msCurrentStopNodeKey;
    bool mbRetrieveRootNodeAsChild = false;
    bool mbStuck = true;
    bool mbTreeHasBeenParsed = false;
    bool mbUseStopNode = false;
};
