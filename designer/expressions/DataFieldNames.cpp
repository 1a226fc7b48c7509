#include "DataFieldNames.h"

#include "NameCharacters.h"
#include "clsDataFields.h"
#include "clsExpressionsEvaluator.h"

namespace {
bool isWord(const QString& vsName)
{
    for (const QChar c : vsName)
        if (!isFieldNameCharacter(c.unicode()))
            return false;
    // The words of a look-up, oDf.item("...").getValue: a name that is one of them would
    // be found again inside the look-ups of the names rewritten before it.
    return vsName.compare(QLatin1String("oDf.item"), Qt::CaseInsensitive) != 0 &&
           vsName.compare(QLatin1String(".getValue"), Qt::CaseInsensitive) != 0;
}
} // namespace

void DataFieldNames::follow(const std::shared_ptr<clsDataFields>& voFields)
{
    if (voFields && moFields.lock() == voFields && voFields->changeCount() == mlChangeCount)
        return;
    moFields = voFields;
    mlChangeCount = voFields ? voFields->changeCount() : 0;
    moIndex.clear();
    const qint32 count = voFields ? voFields->getCount() : 0;
    mbNamesAreWords = true;
    for (qint32 f = 1; f <= count && mbNamesAreWords; ++f) {
        const auto field = voFields->item(f);
        const QString name = field ? field->getSuppliedName() : QString();
        if (name.isEmpty())
            continue;
        mbNamesAreWords = isWord(name);
        // Of names alike in all but letter case the first takes every occurrence.
        if (mbNamesAreWords && !moIndex.contains(CaseBlindKey(name)))
            moIndex.insert(CaseBlindKey(name), Field{f, field->getId(), clsExpressionsEvaluator::dataFieldLookup(name)});
    }
    if (!mbNamesAreWords)
        moIndex.clear();
}

const DataFieldNames::Field* DataFieldNames::find(QStringView vsWord) const
{
    // The word is looked up where it stands in the text, not copied.
    const auto found = moIndex.constFind(CaseBlindKey(QString::fromRawData(vsWord.data(), vsWord.size())));
    return found == moIndex.cend() ? nullptr : &found.value();
}
