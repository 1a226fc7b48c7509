#pragma once

#include "SectionControl.h"

// The static section, and the loop row when its type is 2. The root of every template is a
// static section with an empty parent id.
class clsContainer : public SectionControl {
public:
    clsContainer();

    QString getControlFullTypeAsString() override { return QStringLiteral("Static Section"); }
    qint32 getType() override { return m_type; }
    // Stores the value as it comes (the template file passes its saved sub-type); the answer
    // is always false.
    bool setType(qint32 vValue) override;

protected:
    void adjustListLocks() override;
    RaisedError listError(const RaisedError& caught) const override;
    std::shared_ptr<SectionControl> makeEmpty() const override;

private:
    qint32 m_type = TypeStatic;
};
