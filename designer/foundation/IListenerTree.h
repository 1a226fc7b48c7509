#pragma once

#include <memory>

class clsEventTree;

// Told of every node a tree removes, after the node has left the store.
class IListenerTree {
public:
    virtual ~IListenerTree() = default;
    virtual void nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent) = 0;
};
