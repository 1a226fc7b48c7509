#pragma once

#include "NullGeneralControl.h"

// The least a tree's data must be: an id and a copy.
class BenchControl : public NullGeneralControl {
public:
    explicit BenchControl(QString id) : m_id(std::move(id)) {}

    std::shared_ptr<IObject> generateCopy(qint32) override { return std::make_shared<BenchControl>(m_id); }
    QString getId() override { return m_id; }

private:
    QString m_id;
};
