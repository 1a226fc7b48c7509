#pragma once

#include "clsKeyedCollection.h"

#include <QString>

#include <memory>

// The vocabulary behind the syntax highlighter: the word classes, the characters that end
// words and the class of a word.
class IParser {
public:
    using WordTypes = clsKeyedCollection<qint32>;

    virtual ~IParser() = default;

    // A new table holding the class names as keys.
    virtual std::shared_ptr<WordTypes> getWordTypes() = 0;
    virtual bool isWordBoundaryCharacters(qint16 viCharacterCode) = 0;
    virtual QString qualifyWord(const QString& vsWord) = 0;
};
