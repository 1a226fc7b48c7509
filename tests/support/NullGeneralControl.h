#pragma once

#include "IGeneralControl.h"
#include "NoBehaviourObject.h"

#include <memory>

// A control that answers nothing: no properties, no id, no copy, every setter refused or
// ignored. Fakes derive from it and override only what their tests look at.
class NullGeneralControl : public NoBehaviourObject, public IGeneralControl {
public:
    qint32 getControlFamilyType() override { return FamilySection; }
    QString getControlFullTypeAsString() override { return {}; }
    QString getContainerId() override { return {}; }
    bool setContainerId(const QString&, bool) override { return false; }
    std::shared_ptr<IProperty> getFontColor() override { return nullptr; }
    std::shared_ptr<IProperty> getFontName() override { return nullptr; }
    std::shared_ptr<IProperty> getFontSize() override { return nullptr; }
    std::shared_ptr<IProperty> getHeight() override { return nullptr; }
    QString getId() override { return {}; }
    bool setId(const QString&) override { return false; }
    std::shared_ptr<IProperty> getMayGrowHorizontally() override { return nullptr; }
    std::shared_ptr<IProperty> getMayGrowVertically() override { return nullptr; }
    std::shared_ptr<IProperty> getName() override { return nullptr; }
    std::shared_ptr<IProperty> getPosLeft() override { return nullptr; }
    std::shared_ptr<IProperty> getPosTop() override { return nullptr; }
    std::shared_ptr<IProperty> getProperty(const QString&) override { return nullptr; }
    bool setProperty(const QString&, const QString&, const Variant&, const QString&, bool) override { return false; }
    std::shared_ptr<clsObjectList> getProperties(qint32) override { return nullptr; }
    void visitSavedProperties(ISavedPropertyVisitor&) override {}
    void setPropertiesLocks(bool, bool) override {}
    std::shared_ptr<IProperty> getRuntimeLock() override { return nullptr; }
    std::shared_ptr<IProperty> getRuntimeUse() override { return nullptr; }
    std::shared_ptr<IProperty> getVisible() override { return nullptr; }
    std::shared_ptr<IProperty> getWidth() override { return nullptr; }
    void addListenerControlPositioning(IListenerControlPositioning*) override {}
    void dispatchEvent(const std::shared_ptr<IEvent>&) override {}
};
