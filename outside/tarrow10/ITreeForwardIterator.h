#pragma once

#include "IObject.h"

#include <QString>

#include <memory>

// Pre-order walk of the subtree below a stop node; hands out node data.
class ITreeForwardIterator {
public:
    virtual ~ITreeForwardIterator() = default;

    virtual void resetIterator() = 0;
    // nullptr when there is no current node.
    virtual std::shared_ptr<IObject> getCurrentNode() = 0;
    virtual bool setCurrentNode(const QString& vsId) = 0;
    virtual void setCurrentNodeKeyToRootNode() = 0;
    virtual bool getMoveSideways() = 0;
    // The next step skips the children of the node just handed out.
    virtual void setMoveSideways(bool vbValue) = 0;
    // nullptr once the walk has ended.
    virtual std::shared_ptr<IObject> getNextNode() = 0;
    virtual bool getTreeHasBeenParsed() = 0;
    virtual bool getUseNodeForCurrentNode() = 0;
    virtual void setUseNodeForCurrentNode(bool vbValue) = 0;
    virtual bool getUseStopNode() = 0;
    // True confines the walk to the current node's subtree; vbGetCurrentStopNode makes the
    // next step hand out the stop node itself.
    virtual void setUseStopNode(bool vbValue, bool vbGetCurrentStopNode) = 0;
};
