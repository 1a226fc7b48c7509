#pragma once

#include "IObject.h"

#include <QString>

#include <memory>

// Steps forwards or backwards through the children of one chosen node.
class ITreeRandomIterator {
public:
    virtual ~ITreeRandomIterator() = default;

    // nullptr at the end of the list.
    virtual std::shared_ptr<IObject> getNextChild() = 0;
    virtual std::shared_ptr<IObject> getPreviousChild() = 0;
    virtual bool setCurrentNode(const QString& vsId) = 0;
    virtual void setCurrentNodeKeyToRootNode() = 0;
    // The current node's list starts again.
    virtual void resetCurrentNodeCurrentChild() = 0;
    virtual void resetIterator() = 0;
};
