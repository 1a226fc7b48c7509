#pragma once

#include "Dispatch.h"

#include <QString>
#include <QStringList>

#include <memory>

class clsDesignJob;
class clsKeyValueList;

// The one class a host creates to design a template, one object per designer process. It
// owns its design job until design succeeds, forwards every call to it, hands the job's
// errors on unchanged and raises the job's defineMandatoryDataFields to the host, which
// handles it before init returns. Once design has succeeded the main window alone holds the
// job: every member but shutdown then raises 91, and shutdown does nothing.
// No objects travel to a remote host, so the key/value list of
// setApplicationDisplayLanguageId comes as an array of (key, value) pairs, or Nothing.
class clsDesignJobExternal : public Dispatch {
public:
    static constexpr const char* progId = "Lumbard10.clsDesignJobExternal";
    static constexpr const char* classId = "{BBC34B3F-31F2-4907-8094-6F398949372E}";

    // Makes the job, which installs a new, empty process-wide language object.
    clsDesignJobExternal();
    // Before a successful design this ends the job.
    ~clsDesignJobExternal() override;
    clsDesignJobExternal(const clsDesignJobExternal&) = delete;
    clsDesignJobExternal& operator=(const clsDesignJobExternal&) = delete;

    QString typeName() const override { return QStringLiteral("clsDesignJobExternal"); }

    void setOptions(qint32 vlValue);
    bool init(bool vbNewTemplate, const QString& vsTemplateFilePath);
    bool defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize);
    bool defineMandatoryDataField(const QString& vsId);
    bool design();
    void shutdown();
    void setApplicationDisplayLanguageId(const QString& vsLanguageId,
                                         const std::shared_ptr<clsKeyValueList>& voStrings);
    void setApplicationDisplayLanguageIdForPrintingEngine(QStringList& varrStrings);
    void setLocalFilePath(const QString& vsValue);

private:
    void defineMembers();
    // The job, or 91 once design has handed it to the main window. Held by each call: a
    // design that comes in meanwhile hands it on, and the window may end it before the call does.
    std::shared_ptr<clsDesignJob> job() const;

    std::shared_ptr<clsDesignJob> moDesignJob;
};
