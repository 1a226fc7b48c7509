#include "DataFieldNames.h"

#include "clsDataFields.h"
#include "clsExpressionsEvaluator.h"

#include <algorithm>

namespace {
bool isWordCharacter(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.';
}

char16_t asciiLower(char16_t u)
{
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

bool isWord(const QString& vsName)
{
    for (const QChar c : vsName)
        if (!isWordCharacter(c.unicode()))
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
    maFields.clear();
    maNames.clear();
    maSlots.clear();
    const qint32 count = voFields ? voFields->getCount() : 0;
    mbNamesAreWords = true;
    for (qint32 f = 1; f <= count && mbNamesAreWords; ++f) {
        const auto field = voFields->item(f);
        const QString name = field ? field->getSuppliedName() : QString();
        if (name.isEmpty())
            continue;
        mbNamesAreWords = isWord(name);
        if (mbNamesAreWords)
            index(name, f, field->getId());
    }
    if (!mbNamesAreWords) {
        maFields.clear();
        maNames.clear();
        maSlots.clear();
    }
}

size_t DataFieldNames::hashOf(QStringView vsWord)
{
    size_t hash = 0xcbf29ce484222325ull;
    for (const QChar c : vsWord)
        hash = (hash ^ asciiLower(c.unicode())) * 0x100000001b3ull;
    return hash ^ (hash >> 29);
}

void DataFieldNames::index(const QString& vsName, qint32 vlPosition, const QString& vsId)
{
    // Of names alike in all but letter case the first takes every occurrence.
    if (find(vsName))
        return;
    if (2 * (maFields.size() + 1) > maSlots.size()) {
        std::vector<quint32> grown(std::max<size_t>(16, 2 * maSlots.size()), 0);
        const size_t mask = grown.size() - 1;
        for (size_t i = 0; i < maNames.size(); ++i) {
            size_t s = hashOf(maNames[i]) & mask;
            while (grown[s] != 0)
                s = (s + 1) & mask;
            grown[s] = quint32(i + 1);
        }
        maSlots.swap(grown);
    }
    const size_t mask = maSlots.size() - 1;
    size_t s = hashOf(vsName) & mask;
    while (maSlots[s] != 0)
        s = (s + 1) & mask;
    maSlots[s] = quint32(maFields.size() + 1);
    maNames.push_back(vsName.toLower());
    maFields.push_back(Field{vlPosition, vsId, clsExpressionsEvaluator::dataFieldLookup(vsName)});
}

const DataFieldNames::Field* DataFieldNames::find(QStringView vsWord) const
{
    if (maSlots.empty())
        return nullptr;
    const size_t mask = maSlots.size() - 1;
    for (size_t s = hashOf(vsWord) & mask; maSlots[s] != 0; s = (s + 1) & mask) {
        const size_t i = maSlots[s] - 1;
        const QString& name = maNames[i];
        if (name.size() != vsWord.size())
            continue;
        qsizetype k = 0;
        while (k < name.size() && name[k].unicode() == asciiLower(vsWord[k].unicode()))
            ++k;
        if (k == name.size())
            return &maFields[i];
    }
    return nullptr;
}
