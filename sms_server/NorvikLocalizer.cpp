#include "NorvikLocalizer.h"

#include <pugixml.hpp>

#include <QFile>

#include <cmath>

namespace {
constexpr qint32 groupSize = 10000;

// A resource id as the whole number its text reads as (halves to even); false for none.
bool readResId(const char* text, qint32& id)
{
    bool ok = false;
    const double value = QString::fromUtf8(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < -2147483648.5 || value > 2147483647.5)
        return false;
    id = static_cast<qint32>(std::nearbyint(value));
    return true;
}

// Every %k (k from 1 to the number of values) replaced by value k in one pass over the
// text, the longest k that fits first: a value is inserted as it is, and %10 is value 10.
QString withValues(const QString& text, const QStringList& values)
{
    if (values.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%')) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
                ++end;
            bool replaced = false;
            for (qsizetype len = end - i - 1; len > 0 && !replaced; --len) {
                const int k = text.mid(i + 1, len).toInt();
                if (k >= 1 && k <= values.size() && text[i + 1] != QLatin1Char('0')) {
                    result += values[k - 1];
                    i += len;
                    replaced = true;
                }
            }
            if (replaced)
                continue;
        }
        result += text[i];
    }
    return result;
}

QString withEscapes(QString text)
{
    return text.replace(QLatin1String("{\\CrLf}"), QLatin1String("\r\n"))
        .replace(QLatin1String("{\\Cr}"), QLatin1String("\r"))
        .replace(QLatin1String("{\\Tab}"), QLatin1String("\t"));
}
}

NorvikLocalizer::NorvikLocalizer()
    : m_groups(1, std::vector<QString>(1))
{
}

QString NorvikLocalizer::ResString(qint32 resId) const
{
    if (resId < 0)
        return {};
    const auto group = static_cast<size_t>(resId / groupSize);
    const auto index = static_cast<size_t>(resId % groupSize);
    if (group >= m_groups.size() || index >= m_groups[group].size())
        return {};
    return m_groups[group][index];
}

void NorvikLocalizer::setResString(qint32 resId, const QString& text)
{
    if (resId < 0)
        return;
    const auto group = static_cast<size_t>(resId / groupSize);
    const auto index = static_cast<size_t>(resId % groupSize);
    if (group >= m_groups.size())
        m_groups.resize(group + 1, std::vector<QString>(1));
    auto& texts = m_groups[group];
    if (index >= texts.size())
        texts.resize(index + 1);
    texts[index] = text;
}

QString NorvikLocalizer::applied(qint32 resId, const QStringList& values) const
{
    return withEscapes(withValues(ResString(resId), values));
}

QString NorvikLocalizer::GS(qint32 resId, const QList<Variant>& values) const
{
    if (m_groups.size() <= 1)
        return QString::number(resId) + QStringLiteral("\\????????????");
    QStringList texts;
    for (const Variant& v : values)
        texts.append(v.toString());
    return applied(resId, texts);
}

QString NorvikLocalizer::GS2(qint32 resId, const QStringList& values) const
{
    return applied(resId, values);
}

bool NorvikLocalizer::Init(const QString& filePath, const QString& languageCode)
{
    m_languageId = languageCode;
    m_groups.assign(1, std::vector<QString>(1));
    return load(filePath);
}

bool NorvikLocalizer::Append(const QString& filePath)
{
    return load(filePath);
}

bool NorvikLocalizer::load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return false;
    const pugi::xml_node root = doc.first_child();
    if (root.type() != pugi::node_element)
        return false;
    const pugi::xml_node table = root.first_child().next_sibling();
    if (!table)
        return false;
    for (pugi::xml_node entry = table.first_child(); entry; entry = entry.next_sibling()) {
        const pugi::xml_attribute id = entry.attribute("resId");
        const pugi::xml_attribute text = entry.attribute("ResString");
        qint32 resId = 0;
        if (entry.type() != pugi::node_element || !id || !text || !readResId(id.value(), resId))
            return false;
        setResString(resId, QString::fromUtf8(text.value()));
    }
    return true;
}
