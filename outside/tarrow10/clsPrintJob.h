#pragma once

#include "IRealPrinter.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The print engine's job: it loads a template, takes data rows and prints the document
// into an IRealPrinter. The engine itself is installed through the factory, so the
// designer creates it the way it created the outside class, and tests install fakes.
class clsPrintJob {
public:
    using Factory = std::function<std::shared_ptr<clsPrintJob>()>;

    // The number a failed creation raises.
    static constexpr qint32 CannotCreateObject = 429;

    virtual ~clsPrintJob() = default;

    virtual void setDisplayLanguage(const QString& vsLanguageId, const QStringList& varrStrings) = 0;
    virtual void loadTemplate(const QString& vsFilePath) = 0;
    virtual void beginData() = 0;
    virtual void setDataFieldValue(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize) = 0;
    virtual void endDataRow() = 0;
    // Prints the loaded template with the rows handed over into voPrinter before it returns.
    virtual void printDocument(qint32 vlCopies, const QString& vsParameter1, const QString& vsParameter2,
                               qint32 vlMode, const std::shared_ptr<IRealPrinter>& voPrinter) = 0;

    // A new job from the installed factory; raises 429 when none is installed or it
    // makes none.
    static std::shared_ptr<clsPrintJob> create();
    // Replaces the factory; an empty one uninstalls it.
    static void setFactory(Factory factory);
};
