#include "clsMRUFileList.h"

#include "RaisedError.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr qsizetype captionPathLength = 32;

bool isSeparator(QChar c)
{
    // Paths written on the old platform keep their backslashes.
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Each letter's own capital: a whole-string capital spells some letters with two (a sharp s
// as "SS"), and would make two different names one.
QList<uint> inCapitals(const QString& text)
{
    QList<uint> letters = text.toUcs4();
    for (uint& letter : letters)
        letter = QChar::toUpper(static_cast<char32_t>(letter));
    return letters;
}

QString shortened(const QString& path)
{
    if (path.size() <= captionPathLength)
        return path;
    qsizetype first = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isSeparator(path[i]))
            continue;
        if (first < 0)
            first = i;
        if (path.size() - i - 1 <= captionPathLength)
            return QStringLiteral("...") + path.mid(i);
    }
    return first < 0 ? path : QStringLiteral("...") + path.mid(first);
}
}

void clsMRUFileList::setMaxFileCount(qint32 lMax)
{
    if (lMax < 0)
        throw RaisedError::vb(VbError::InvalidProcedureCall, QStringLiteral("clsMRUFileList"));
    while (m_entries.size() > lMax)
        m_entries.removeLast();
    while (m_entries.size() < lMax)
        m_entries.append(QString());
    m_fileCount = std::min(m_fileCount, lMax);
}

qint32 clsMRUFileList::checked(qint32 iIndex, const char* member) const
{
    if (iIndex < 1 || iIndex > getMaxFileCount())
        throw RaisedError(VbError::SubscriptOutOfRange, QStringLiteral("clsMRUFileList.") + QLatin1String(member),
                          VbError::description(VbError::SubscriptOutOfRange));
    return iIndex - 1;
}

QString clsMRUFileList::file(qint32 iIndex) const
{
    return m_entries[checked(iIndex, "file")];
}

bool clsMRUFileList::FileExists(qint32 iIndex) const
{
    return !m_entries[checked(iIndex, "FileExists")].isEmpty();
}

QString clsMRUFileList::MenuCaption(qint32 iIndex) const
{
    const QString& path = m_entries[checked(iIndex, "MenuCaption")];
    return QLatin1Char('&') + QString::number(iIndex) + QStringLiteral(")  ") + shortened(path);
}

void clsMRUFileList::AddFile(const QString& sfileName)
{
    if (!QFileInfo(sfileName).isFile())
        return;
    const QList<uint> wanted = inCapitals(sfileName);
    qint32 k = 0;
    for (qint32 i = 1; i <= m_fileCount; ++i) {
        if (inCapitals(m_entries[i - 1]) == wanted) {
            k = i;
            break;
        }
    }
    if (k == 0) {
        if (m_fileCount < getMaxFileCount())
            ++m_fileCount;
        k = m_fileCount;
    }
    if (k == 0) // no capacity set: there is no position 1
        checked(1, "AddFile");
    for (qint32 j = k - 1; j >= 1; --j)
        m_entries[j] = m_entries[j - 1];
    m_entries[0] = sfileName;
}
