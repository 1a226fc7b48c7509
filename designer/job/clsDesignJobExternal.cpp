#include "clsDesignJobExternal.h"

#include "KeyValuePairs.h"
#include "RaisedError.h"
#include "clsDesignJob.h"

namespace {

const QString source = QStringLiteral("Lumbard10");

QStringList textsOf(const Variant& value)
{
    QStringList texts;
    for (const Variant& v : value.toArray())
        texts.append(v.toString());
    return texts;
}

} // namespace

clsDesignJobExternal::clsDesignJobExternal() : moDesignJob(std::make_shared<clsDesignJob>())
{
    moDesignJob->setDefineMandatoryDataFieldsHandler(
        [this] { raiseEvent(QStringLiteral("defineMandatoryDataFields"), {}, EventDelivery::Wait); });
    defineMembers();
}

clsDesignJobExternal::~clsDesignJobExternal()
{
    if (moDesignJob)
        moDesignJob->setDefineMandatoryDataFieldsHandler({});
    moDesignJob.reset();
}

std::shared_ptr<clsDesignJob> clsDesignJobExternal::job() const
{
    if (!moDesignJob)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    return moDesignJob;
}

void clsDesignJobExternal::setOptions(qint32 vlValue)
{
    job()->setOptions(vlValue);
}

bool clsDesignJobExternal::init(bool vbNewTemplate, const QString& vsTemplateFilePath)
{
    return job()->init(vbNewTemplate, vsTemplateFilePath);
}

bool clsDesignJobExternal::defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize)
{
    return job()->defineDataField(vsId, vvntValue, vType, viSize);
}

bool clsDesignJobExternal::defineMandatoryDataField(const QString& vsId)
{
    return job()->defineMandatoryDataField(vsId);
}

bool clsDesignJobExternal::design()
{
    const std::shared_ptr<clsDesignJob> designed = job();
    const bool result = designed->design();
    // From here the main window keeps the job; its events have nobody to reach.
    designed->setDefineMandatoryDataFieldsHandler({});
    moDesignJob.reset();
    return result;
}

void clsDesignJobExternal::shutdown()
{
    if (moDesignJob)
        moDesignJob->shutdown();
}

void clsDesignJobExternal::setApplicationDisplayLanguageId(const QString& vsLanguageId,
                                                           const std::shared_ptr<clsKeyValueList>& voStrings)
{
    job()->setApplicationDisplayLanguageId(vsLanguageId, voStrings);
}

void clsDesignJobExternal::setApplicationDisplayLanguageIdForPrintingEngine(QStringList& varrStrings)
{
    job()->setApplicationDisplayLanguageIdForPrintingEngine(varrStrings);
}

void clsDesignJobExternal::setLocalFilePath(const QString& vsValue)
{
    job()->setLocalFilePath(vsValue);
}

void clsDesignJobExternal::defineMembers()
{
    using P = Dispatch::Param;
    defineMethod(QStringLiteral("setOptions"), {P(QStringLiteral("vlValue"), VarType::Long)}, [this](VariantList& a) {
        setOptions(a[0].toLong());
        return Variant();
    });
    defineMethod(QStringLiteral("init"),
                 {P(QStringLiteral("vbNewTemplate"), VarType::Boolean),
                  P(QStringLiteral("vsTemplateFilePath"), VarType::String)},
                 [this](VariantList& a) { return Variant(init(a[0].toBool(), a[1].toString())); });
    defineMethod(QStringLiteral("defineDataField"),
                 {P(QStringLiteral("vsId"), VarType::String), P(QStringLiteral("vvntValue")),
                  P(QStringLiteral("vType"), VarType::Long), P(QStringLiteral("viSize"), VarType::Integer)},
                 [this](VariantList& a) {
                     return Variant(defineDataField(a[0].toString(), a[1], a[2].toLong(), a[3].toInteger()));
                 });
    defineMethod(QStringLiteral("defineMandatoryDataField"), {P(QStringLiteral("vsId"), VarType::String)},
                 [this](VariantList& a) { return Variant(defineMandatoryDataField(a[0].toString())); });
    defineMethod(QStringLiteral("design"), {}, [this](VariantList&) { return Variant(design()); });
    defineMethod(QStringLiteral("shutdown"), {}, [this](VariantList&) {
        shutdown();
        return Variant();
    });
    defineMethod(QStringLiteral("setApplicationDisplayLanguageId"),
                 {P(QStringLiteral("vsLanguageId"), VarType::String), P(QStringLiteral("voStrings"))},
                 [this](VariantList& a) {
                     setApplicationDisplayLanguageId(a[0].toString(), pairsToList(a[1]));
                     return Variant();
                 });
    defineMethod(QStringLiteral("setApplicationDisplayLanguageIdForPrintingEngine"),
                 {P(QStringLiteral("varrStrings"), VarType::Variant, false, {}, true)}, [this](VariantList& a) {
                     QStringList texts = textsOf(a[0]);
                     setApplicationDisplayLanguageIdForPrintingEngine(texts);
                     return Variant();
                 });
    defineProperty(QStringLiteral("LocalFilePath"), {},
                   [this](const Variant& value) { setLocalFilePath(value.toString()); });
}
