#include "AutomationServer.h"
#include "Dispatch.h"
#include "RaisedError.h"

#include <QCoreApplication>
#include <QEventLoopLocker>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

// A designer that answers the host's calls as the real one does, except where FAKE_DESIGNER
// says: "refuse-mandatory" refuses every mandatory data field; "crash" is killed once its
// window would be open.
class FakeDesignJob : public Dispatch {
public:
    FakeDesignJob()
    {
        const QString mode = qEnvironmentVariable("FAKE_DESIGNER");
        using P = Param;
        const auto nothing = [](VariantList&) { return Variant(); };
        defineMethod(QStringLiteral("setApplicationDisplayLanguageId"),
                     {P(QStringLiteral("vsLanguageId"), VarType::String), P(QStringLiteral("voStrings"))}, nothing);
        defineMethod(QStringLiteral("setApplicationDisplayLanguageIdForPrintingEngine"),
                     {P(QStringLiteral("varrStrings"), VarType::Variant, false, {}, true)}, nothing);
        defineProperty(QStringLiteral("LocalFilePath"), {}, [](const Variant&) {});
        defineMethod(QStringLiteral("init"),
                     {P(QStringLiteral("vbNewTemplate"), VarType::Boolean), P(QStringLiteral("vsTemplateFilePath"), VarType::String)},
                     [this](VariantList&) {
                         raiseEvent(QStringLiteral("defineMandatoryDataFields"), {}, EventDelivery::Wait);
                         return Variant(false);
                     });
        defineMethod(QStringLiteral("defineMandatoryDataField"), {P(QStringLiteral("vsId"), VarType::String)},
                     [mode](VariantList& a) -> Variant {
                         if (mode == QLatin1String("refuse-mandatory"))
                             throw RaisedError(interfaceError(6006), QStringLiteral("ZPLEX"), a[0].toString());
                         return Variant(true);
                     });
        defineMethod(QStringLiteral("defineDataField"),
                     {P(QStringLiteral("vsId"), VarType::String), P(QStringLiteral("vvntValue")),
                      P(QStringLiteral("vType"), VarType::Long), P(QStringLiteral("viSize"), VarType::Integer)},
                     [](VariantList&) { return Variant(true); });
        defineMethod(QStringLiteral("design"), {}, [mode](VariantList&) {
            if (mode == QLatin1String("crash")) {
                // The window would hold the process now; it dies instead.
                static QEventLoopLocker window;
                QTimer::singleShot(200, [] { ::raise(SIGKILL); });
            }
            return Variant(true);
        });
    }
    QString typeName() const override { return QStringLiteral("clsDesignJobExternal"); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ClassRegistry registry;
    registry.add({QStringLiteral("Lumbard10.clsDesignJobExternal"), QStringLiteral("{BBC34B3F-31F2-4907-8094-6F398949372E}"),
                  Instancing::SingleUse, [] { return std::make_shared<FakeDesignJob>(); }});
    return AutomationServer::run(registry, app.arguments()).value_or(2);
}
