#pragma once

#include <memory>

class clsEventTree;

// Told by a tree node that has just left its tree's store.
class IListenerTreeNode {
public:
    virtual ~IListenerTreeNode() = default;
    virtual void deletingMySelf(const std::shared_ptr<clsEventTree>& voEvent) = 0;
};
