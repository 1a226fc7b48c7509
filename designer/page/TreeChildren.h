#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IGeneralControl;
class clsTree;

// The controls under a tree node, in sibling order; empty for an unknown key.
std::vector<std::shared_ptr<IGeneralControl>> childrenOf(const clsTree& tree, const QString& parentKey);
// Their ids, in the same order.
QStringList childIdsOf(const clsTree& tree, const QString& parentKey);
