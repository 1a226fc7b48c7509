#pragma once

#include "IObject.h"

#include <QString>

#include <memory>

// Hands out the children of a current node list by list. Stuck, the end of a list starts the
// same list again; walking, it moves the current node on in pre-order.
class ITreeStuckIterator {
public:
    virtual ~ITreeStuckIterator() = default;

    virtual void resetCurrentNodeCurrentChild() = 0;
    virtual void resetIterator() = 0;
    // Raises when there is no current node.
    virtual std::shared_ptr<IObject> getCurrentNode() = 0;
    virtual std::shared_ptr<IObject> getCurrentNodeCurrentChild() = 0;
    virtual qint32 getCurrentNodeNumberOfChildren() = 0;
    // nullptr at the end of a list.
    virtual std::shared_ptr<IObject> getNextChild() = 0;
    virtual std::shared_ptr<IObject> getNextStraightUpChild() = 0;
    virtual std::shared_ptr<IObject> getNextStraightUpNode() = 0;
    virtual std::shared_ptr<IObject> getPreviousChild() = 0;
    virtual bool getStuck() = 0;
    virtual bool getTreeHasBeenParsed() = 0;
    virtual bool setChildParentAsCurrentNode(const QString& vsId) = 0;
    virtual bool setCurrentChild(const QString& vsId) = 0;
    virtual bool setCurrentNode(const QString& vsId, bool vbSetTreeParsedIfValueEmpty) = 0;
    virtual bool setCurrentNodeCurrentChild(const QString& vsId) = 0;
    virtual std::shared_ptr<IObject> setCurrentNodeCurrentChildAsNextSibling(const QString& vsId) = 0;
    virtual void setCurrentNodeNextSiblingAsCurrentNode() = 0;
    virtual void setCurrentNodeKeyToRootNode() = 0;
    virtual void setRetrieveRootNodeAsChild(bool vbValue) = 0;
    virtual void setStuck(bool vbValue) = 0;
    virtual bool getUseNodeForCurrentChild() = 0;
    virtual void setUseNodeForCurrentChild(bool vbValue) = 0;
    virtual void setUseNodeForCurrentParent(bool vbValue) = 0;
    virtual bool getUseStopNode() = 0;
    // Unlike the forward iterator's, never clears the current node.
    virtual void setUseStopNode(bool vbValue) = 0;
};
