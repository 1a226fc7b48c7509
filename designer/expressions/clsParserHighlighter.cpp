#include "clsParserHighlighter.h"

#include "RaisedError.h"

namespace {
bool isWordCharacter(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}
}

void clsParserHighlighter::init(const std::shared_ptr<clsDataFields>& voDataFields,
                                const std::shared_ptr<clsKeyValueList>& voConstants)
{
    if (!voConstants)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Designer.clsParserHighlighter.init"));
    moDataFieldNames.clear();
    // Without data fields no word is a data field.
    for (qint32 i = voDataFields ? voDataFields->getCount() : 0; i >= 1; --i)
        moDataFieldNames.append(voDataFields->item(i)->getSuppliedName().toUpper());
    moConstantsList = voConstants;
    moConstantsList->add(QStringLiteral("TRUE"), QStringLiteral("Boolean"));
    moConstantsList->add(QStringLiteral("FALSE"), QStringLiteral("Boolean"));
}

std::shared_ptr<IParser::WordTypes> clsParserHighlighter::getWordTypes()
{
    auto types = std::make_shared<WordTypes>();
    for (const char* key : {"T1", "T0", "T2", "T3", "T4", "T5"})
        types->add(0, QLatin1String(key));
    return types;
}

bool clsParserHighlighter::isWordBoundaryCharacters(qint16 viCharacterCode)
{
    return !isWordCharacter(static_cast<char16_t>(viCharacterCode));
}

QString clsParserHighlighter::qualifyWord(const QString& vsWord)
{
    msWord = vsWord.toUpper();
    if (msWord.size() == 1 && !isWordCharacter(msWord[0].unicode()) && msWord[0] != QLatin1Char('"'))
        return QStringLiteral("T4");
    for (const char* keyword : {"AND", "OR", "NOT", "MOD"})
        if (msWord == QLatin1String(keyword))
            return QStringLiteral("T3");
    if (!msWord.isEmpty()) {
        for (const QString& name : moDataFieldNames)
            if (msWord == name)
                return QStringLiteral("T0");
        if (moConstantsList) {
            bool found = false;
            moConstantsList->resetFind();
            moConstantsList->findNext(msWord, found);
            if (found)
                return QStringLiteral("T1");
        }
    }
    return QStringLiteral("T5");
}
