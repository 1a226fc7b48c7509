#pragma once

#include "ITreeRandomIterator.h"
#include "TreeIteratorBase.h"

// Steps forwards or backwards through the children of the current node; a fresh or reset
// iterator hands out the root first.
class clsTreeRandomIterator : public TreeIteratorBase, public ITreeRandomIterator {
public:
    clsTreeRandomIterator() : TreeIteratorBase(false) {}

    std::shared_ptr<IObject> getNextChild() override { return step(true); }
    std::shared_ptr<IObject> getPreviousChild() override { return step(false); }
    bool setCurrentNode(const QString& vsId) override;
    void setCurrentNodeKeyToRootNode() override { msCurrentNodeKey = msRootNodeKey; }
    void resetCurrentNodeCurrentChild() override;
    void resetIterator() override { reset(); }

private:
    std::shared_ptr<IObject> step(bool vbForward);
};
