#pragma once

#include <QString>
#include <QStringView>

#include <iterator>
#include <utility>

// Texts a parse read lately, one a slot by a hash of their characters, each with what was
// made of it (a name's key, a literal's value). Templates repeat a few names and literals
// over and over (oDf, item, getValue, "Total"): a shared copy costs less than a new string.
// Meant for one table a thread, as parsing needs no engine.
template <class Made>
class ScriptRecentTexts {
public:
    template <class Make>
    const std::pair<QString, Made>& find(QStringView characters, Make make)
    {
        quint32 h = 2166136261u; // FNV-1a
        for (const QChar c : characters)
            h = (h ^ c.unicode()) * 16777619u;
        Slot& slot = m_slots[h % std::size(m_slots)];
        if (slot.first != characters) {
            slot.first = characters.toString();
            slot.second = make(slot.first);
        }
        return slot;
    }

private:
    using Slot = std::pair<QString, Made>;
    Slot m_slots[128];
};
