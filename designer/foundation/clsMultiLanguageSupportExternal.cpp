#include "clsMultiLanguageSupportExternal.h"

#include "KeyValuePairs.h"

clsMultiLanguageSupportExternal::clsMultiLanguageSupportExternal()
{
    using P = Dispatch::Param;
    defineMethod(QStringLiteral("getLanguageId"), {},
                 [this](VariantList&) { return Variant(m_language.getLanguageId()); });
    defineMethod(QStringLiteral("setLanguageStringsForLanguageId"),
                 {P(QStringLiteral("vsLanguageId"), VarType::String), P(QStringLiteral("voStrings"))},
                 [this](VariantList& a) {
                     m_language.setLanguageStringsForLanguageId(a[0].toString(), pairsToList(a[1]));
                     return Variant();
                 });
    defineMethod(QStringLiteral("getLanguageName"), {},
                 [this](VariantList&) { return Variant(m_language.getLanguageName()); });
    defineMethod(QStringLiteral("getString"), {P(QStringLiteral("viId"), VarType::Integer)},
                 [this](VariantList& a) { return Variant(m_language.getString(a[0].toInteger())); });
}
