#pragma once

#include <QtGlobal>

// What one engine allows a text to cost. Texts come from template files, so a hostile one
// must end in a raised error, never in a crash, a hang or unbounded memory.
struct ScriptLimits {
    qsizetype maxTextLength = 65536; // characters of one expression text
    int maxDepth = 100; // nesting of brackets, calls and operands
    qsizetype maxStringLength = qsizetype(1) << 21; // characters of any string the engine builds
    // Parsed texts kept, by count and by their characters; a full cache drops old texts.
    qsizetype maxCachedTexts = 4096;
    qsizetype maxCachedCharacters = qsizetype(1) << 20;
};
