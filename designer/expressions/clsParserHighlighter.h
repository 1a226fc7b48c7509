#pragma once

#include "IParser.h"
#include "clsDataFields.h"
#include "clsKeyValueList.h"

#include <QStringList>

#include <memory>

// The word classes of expressions: "T0" data-field names, "T1" constants (TRUE and FALSE
// included), "T2" never, "T3" the operator keywords, "T4" single symbols, "T5" the rest.
// Letter case is ignored; a word is whole, so a dotted name or a name with accented
// letters is several words.
class clsParserHighlighter : public IParser {
public:
    // Takes the data-field names as they are now and keeps the constants list itself,
    // appending TRUE and FALSE to it. 91 without a constants list.
    void init(const std::shared_ptr<clsDataFields>& voDataFields, const std::shared_ptr<clsKeyValueList>& voConstants);

    std::shared_ptr<WordTypes> getWordTypes() override;
    // Everything but an ASCII letter, digit or underscore ends a word.
    bool isWordBoundaryCharacters(qint16 viCharacterCode) override;
    QString qualifyWord(const QString& vsWord) override;

private:
    QStringList moDataFieldNames; // upper-cased, last field first
    std::shared_ptr<clsKeyValueList> moConstantsList;
    QString msWord;
};
