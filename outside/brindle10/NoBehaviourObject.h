#pragma once

#include "IObject.h"

// The copy-and-identify protocol answered without behaviour: no class id, no copies.
class NoBehaviourObject : public IObject {
public:
    QString getClassIdAsString() override { return {}; }
    void copyObject(const std::shared_ptr<IObject>&, qint32) override {}
    void copyToObject(const std::shared_ptr<IObject>&, qint32) override {}
    std::shared_ptr<IObject> generateCopy(qint32) override { return nullptr; }
    Variant getParameterValue(const QString&) override { return {}; }
};
