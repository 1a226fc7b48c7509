#pragma once

#include <QString>
#include <QStringView>

// A text key as the keyed collections hold it: hashed and compared without regard to letter
// case, with no folded copy built on every lookup. The hash is taken once, so growing the index and
// rejecting a different key cost no second pass over the text.
class CaseBlindKey {
public:
    explicit CaseBlindKey(const QString& text) : m_text(text), m_hash(foldedHash(text)) {}

    friend bool operator==(const CaseBlindKey& a, const CaseBlindKey& b)
    {
        return a.m_hash == b.m_hash && same(a.m_text, b.m_text);
    }
    friend size_t qHash(const CaseBlindKey& key, size_t seed = 0) noexcept { return key.m_hash ^ seed; }

    // Two texts of one folded hash: whether they are the same key.
    static bool same(QStringView a, QStringView b) noexcept
    {
        // Keys copied from one another share their text, which spares reading it; a key read
        // anew is mostly written as it was stored, which a plain comparison tells far sooner
        // than one that folds letter case.
        return (a.data() == b.data() && a.size() == b.size()) || a == b
            || a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Over the case-folded code points, as the comparison folds them.
    static size_t foldedHash(QStringView text) noexcept
    {
        size_t hash = 0xcbf29ce484222325ull;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(c), text[++i].unicode()));
            } else {
                c = QChar::toCaseFolded(c);
            }
            hash = (hash ^ c) * 0x100000001b3ull;
        }
        return hash ^ (hash >> 29);
    }

private:
    QString m_text;
    size_t m_hash;
};
