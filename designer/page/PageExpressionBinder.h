#pragma once

#include "clsKeyedCollection.h"

#include <QString>

#include <memory>

class IGeneralControl;
class IPageExpressionServices;
class IProperty;
class clsDataFields;
class clsExpression;
class clsExpressions;
class clsKeyValueList;
class clsTemplatePage;
class clsTree;

// The expressions of one page bound to control properties, and the page's indexes of them
// kept in step: the expression holds its "control.property" keys, the property its
// expression id, the property index maps each key to the expression and the pairs list
// (control id, expression id) has one pair per bound property. Errors name
// "Designer.clsTemplatePage", whose members these are.
class PageExpressionBinder {
public:
    using PropertyIndex = clsKeyedCollection<QString>;

    // The objects are the page's, shared for its life; the page outlives the binder.
    PageExpressionBinder(clsTemplatePage& voPage, std::shared_ptr<clsTree> voControls,
                         std::shared_ptr<clsExpressions> voExpressions, std::shared_ptr<PropertyIndex> voPropertyIndex,
                         std::shared_ptr<clsKeyValueList> voControlsExpressions,
                         std::shared_ptr<clsDataFields> voDataFields);

    // The evaluator and editor of every edit; without them every edit fails with the
    // user's message.
    void setServices(std::shared_ptr<IPageExpressionServices> voServices) { moServices = std::move(voServices); }
    std::shared_ptr<IPageExpressionServices> getServices() const { return moServices; }

    // The id of the expression that drives the property afterwards; "" when none or on any
    // failure, which the user is shown. Never raises.
    QString editExpression(const std::shared_ptr<IGeneralControl>& voControl,
                           const std::shared_ptr<IProperty>& voProperty, bool vbShowExpressionDesigner,
                           const QString& vsExpressionValue);
    // A new expression bound to the property; nullptr, with nothing changed but the pairs
    // list, when it cannot be made or bound.
    std::shared_ptr<clsExpression> createExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                                    const std::shared_ptr<IProperty>& voProperty,
                                                    const QString& vsExpressionValue, qint32 vIdType);
    // Unbinds the expression from every property it drives and deletes it; false on any failure.
    bool removeExpression(const std::shared_ptr<clsExpression>& voExpression);

    // The value of a new data text box bound to a new expression of the field's name (no
    // pair is listed); false, with nothing kept, when any step fails.
    bool bindDataTextBoxValue(const std::shared_ptr<IGeneralControl>& voControl, const QString& vsSuppliedName);
    // Takes back the value binding of a new leaf control that is not kept.
    void unbindNewValue(const std::shared_ptr<IGeneralControl>& voControl);
    // A control that left the tree takes its listed expressions with it, except one that also
    // drives a control still in the tree: that one keeps only the others' bindings.
    void controlRemoved(const QString& vsId);

private:
    // True when the expression also drives a control still in the tree: the removed control's
    // bindings are then taken off it, and it stays.
    bool keepForOtherControls(const QString& vsRemovedId, const QString& vsExpressionId);
    std::shared_ptr<IGeneralControl> controlInTree(const QString& vsId) const;

    clsTemplatePage& moPage;
    std::shared_ptr<clsTree> moControls;
    std::shared_ptr<clsExpressions> moExpressions;
    std::shared_ptr<PropertyIndex> moControlsPropertiesExpressions;
    std::shared_ptr<clsKeyValueList> moControlsExpressions;
    std::shared_ptr<clsDataFields> moDataFields;
    std::shared_ptr<IPageExpressionServices> moServices;
};
