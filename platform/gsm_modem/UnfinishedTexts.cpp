#include "UnfinishedTexts.h"

UnfinishedTexts& UnfinishedTexts::process()
{
    static UnfinishedTexts texts;
    return texts;
}

bool UnfinishedTexts::contains(const QString& number, const QString& text) const
{
    for (const Entry& entry : m_entries)
        if (entry.number == number && entry.text == text)
            return true;
    return false;
}

std::optional<UnfinishedTexts::Entry> UnfinishedTexts::take(const QString& sim, const QString& number,
                                                            const QString& text)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].sim == sim && m_entries[i].number == number && m_entries[i].text == text)
            return m_entries.takeAt(i);
    return std::nullopt;
}

void UnfinishedTexts::keep(Entry entry)
{
    m_entries.prepend(std::move(entry));
    if (m_entries.size() > kept)
        m_entries.removeLast();
}
