#pragma once

#include "ScriptLimits.h"
#include "ScriptNode.h"

#include <QString>

#include <memory>

// Parses one VBScript expression (no statements) into a tree, within the limits' depth.
// Every fault is a compile error (ScriptErrors) or 28 for a text nested too deeply. The
// root owns the storage of all the tree's nodes.
class ScriptParser {
public:
    static std::shared_ptr<const ScriptNode> parse(const QString& text, const ScriptLimits& limits);
};
