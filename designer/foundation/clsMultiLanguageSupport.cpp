#include "clsMultiLanguageSupport.h"

#include "RaisedError.h"
#include "Variant.h"

#include <atomic>

namespace {
std::shared_ptr<clsMultiLanguageSupport>& slot()
{
    static std::shared_ptr<clsMultiLanguageSupport> language;
    return language;
}

std::atomic<quint64> generation{0};

void textsChanged()
{
    generation.fetch_add(1, std::memory_order_acq_rel);
}
}

quint64 clsMultiLanguageSupport::textsGeneration()
{
    return generation.load(std::memory_order_acquire);
}

clsMultiLanguageSupport::clsMultiLanguageSupport() : m_texts(std::make_shared<clsStringList>()) {}

void clsMultiLanguageSupport::setLanguageStringsForLanguageId(const QString& vsLanguageId,
                                                              const std::shared_ptr<clsKeyValueList>& voStrings)
{
    m_languageId = vsLanguageId;
    textsChanged();
    try {
        m_texts->clear();
        if (!voStrings)
            throw RaisedError::vb(VbError::ObjectVariableNotSet);
        const qint16 count = Variant(voStrings->getCount()).toInteger();
        for (qint16 i = 0; i < count; ++i)
            m_texts->add(voStrings->valueAt(i));
        textsChanged();
    } catch (...) {
        textsChanged();
        const RaisedError e = RaisedError::current();
        const QString crlf = QStringLiteral("\r\n");
        throw RaisedError(e.number, QStringLiteral("clsMultiLanguageSupport"),
                          QStringLiteral("clsMultiLanguageSupport.setLanguageStringsForLanguageId") + crlf
                              + QStringLiteral(" LanguageId=") + vsLanguageId + crlf + e.source + crlf
                              + e.description);
    }
}

QString clsMultiLanguageSupport::getString(qint16 viId) const
{
    if (viId < 0 || viId >= m_texts->getCount())
        return {};
    return m_texts->item(viId);
}

std::shared_ptr<clsMultiLanguageSupport> clsMultiLanguageSupport::processWide()
{
    if (slot())
        return slot();
    return std::make_shared<clsMultiLanguageSupport>();
}

void clsMultiLanguageSupport::installProcessWide(std::shared_ptr<clsMultiLanguageSupport> language)
{
    slot() = std::move(language);
    textsChanged();
}

void clsMultiLanguageSupport::releaseProcessWide()
{
    slot().reset();
    textsChanged();
}
