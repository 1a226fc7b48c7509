#pragma once

#include "Variant.h"

#include <QString>

// The road of a design request as an interface: init, the data fields, design and the
// end of the job. clsDesignJob does not implement it and nothing calls a job through it.
class IDesignJob {
public:
    virtual ~IDesignJob() = default;

    virtual bool init(bool vbNewTemplate, const QString& vsTemplateFilePath) = 0;
    virtual bool defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize) = 0;
    virtual bool design() = 0;
    virtual bool endDesignJob(const QString& vsTemplateFilePath) = 0;
};
