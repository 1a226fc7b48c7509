#pragma once

#include "ControlBase.h"
#include "IContainer.h"

#include <QString>

#include <memory>

// What the static and the loop section share: the fifteen-property table, the replacement
// link, loading a saved property (nothing trimmed), the property list and the copy.
class SectionControl : public ControlBase, public IContainer {
public:
    qint32 getControlFamilyType() override { return FamilySection; }
    // Trimmed; only the root (vbIsRoot) may take an empty parent id.
    bool setContainerId(const QString& vsValue, bool vbIsRoot = false) override;
    // runtimeLock is not loaded.
    bool setProperty(const QString& vsPropertyName, const QString& vsPropertyId, const Variant& vvntValue,
                     const QString& vsExpressionId, bool vbIsRoot = false) override;
    bool loadSaved(std::optional<PropertyKey> key, const QString& name, const Variant& value,
                   const QString& expressionId, bool vbIsRoot, PropertyBase::Converted& converted) override;
    // Replacement ids, mayShift and "containerId" unless 2, "Id" and "type" unless 2 or 4,
    // the properties, runtimeUse for a replacing section, runtimeLock unless 3 or 4.
    std::shared_ptr<clsObjectList> getProperties(qint32 vListType = ListGrid) override;
    // The copy keeps the locks of a new section.
    std::shared_ptr<IObject> generateCopy(qint32 vlCopyWhat) override;

    std::shared_ptr<IProperty> getDoublePrint() override { return property(PropertyKey::doublePrint); }
    std::shared_ptr<IProperty> getMayShift() override { return property(PropertyKey::mayShift); }
    QString getReplacesContainerId() override { return m_replacesContainerId; }
    bool setReplacesContainerId(const QString& vsValue) override;
    QString getReplacingContainerId() override { return m_replacingContainerId; }
    bool setReplacingContainerId(const QString& vsValue) override;

protected:
    explicit SectionControl(QString className);

    // The lock changes that every list request makes on the section's own properties.
    virtual void adjustListLocks() = 0;
    // How an error met while building a list is raised again.
    virtual RaisedError listError(const RaisedError& caught) const = 0;
    virtual std::shared_ptr<SectionControl> makeEmpty() const = 0;

private:
    QString m_replacesContainerId;
    QString m_replacingContainerId;
};
