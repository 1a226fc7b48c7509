#pragma once

#include <memory>

class clsTree;

// How a tree binds a freshly created iterator of any kind to itself.
class ITreeIterator {
public:
    virtual ~ITreeIterator() = default;
    // False for a tree without nodes; raises 5600 without a tree.
    virtual bool init(const std::shared_ptr<clsTree>& voTree) = 0;
};
