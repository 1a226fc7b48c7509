#pragma once

#include "Dispatch.h"

#include <QStringList>

// A small class with what the automation layer must carry: results, an optional argument,
// by-reference arguments, a raised error, notification events and a waited event whose
// handler calls back in.
class Probe : public Dispatch {
public:
    Probe();
    ~Probe() override;
    QString typeName() const override { return QStringLiteral("Probe"); }

private:
    QString m_name = QStringLiteral("probe");
    QStringList m_fields;
};
