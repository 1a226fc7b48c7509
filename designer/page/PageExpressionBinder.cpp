#include "PageExpressionBinder.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "ErrorHandling.h"
#include "IPageExpressionBuilder.h"
#include "IPageExpressionEvaluator.h"
#include "IPageExpressionServices.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "clsCollectionObjects.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"

#include <QStringList>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

void record(clsExpression& expression, IPageExpressionEvaluator& evaluator)
{
    expression.updateDataFieldsUsed(evaluator.getDataFieldsUsed());
    expression.setNumOfAggregationFunctions(evaluator.getNumOfAggregationFunctions());
}
} // namespace

PageExpressionBinder::PageExpressionBinder(clsTemplatePage& voPage, std::shared_ptr<clsTree> voControls,
                                           std::shared_ptr<clsExpressions> voExpressions,
                                           std::shared_ptr<PropertyIndex> voPropertyIndex,
                                           std::shared_ptr<clsKeyValueList> voControlsExpressions,
                                           std::shared_ptr<clsDataFields> voDataFields)
    : moPage(voPage), moControls(std::move(voControls)), moExpressions(std::move(voExpressions)),
      moControlsPropertiesExpressions(std::move(voPropertyIndex)),
      moControlsExpressions(std::move(voControlsExpressions)), moDataFields(std::move(voDataFields))
{}

std::shared_ptr<IGeneralControl> PageExpressionBinder::controlInTree(const QString& vsId) const
{
    return inTree(*moControls, vsId);
}

QString PageExpressionBinder::editExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                             const std::shared_ptr<IProperty>& voProperty,
                                             bool vbShowExpressionDesigner, const QString& vsExpressionValue)
{
    try {
        required(voControl, source);
        required(voProperty, source);
        auto services = required(moServices, source);
        auto evaluator = required(services->newEvaluator(), source);
        evaluator->setTemplatePage(&moPage);
        evaluator->setControl(voControl);
        evaluator->setProperty(voProperty);
        evaluator->getExtraData()->add(moControls, QStringLiteral("Controls"), true, false);
        const bool aggregation = voControl->getControlFamilyType() == IGeneralControl::FamilyLeaf &&
                                 std::dynamic_pointer_cast<AggregationDataTextBox>(voControl);
        evaluator->setMayUseAggregationFunctions(aggregation);
        evaluator->setMayUseLateEvaluationFunctions(voProperty->getId() != QStringLiteral("runtimeUse"));

        auto builder = required(services->newBuilder(), source);
        auto bound = moExpressions->item(voProperty->getExpressionId());
        const QString initial = bound ? bound->getValue() : QString();
        QString text;
        if (vbShowExpressionDesigner) {
            builder->init(evaluator, moDataFields, initial, true);
            text = builder->getExpressionValue();
            // Cancelled, or confirmed unchanged: the evaluator's findings may be those of a
            // text the user tried and dropped, so the binding stays as it was.
            if (bound && text == initial)
                return bound->getId();
        } else {
            builder->init(evaluator, moDataFields, initial, false);
            // A refused text changes nothing: a bound expression stays as it was.
            if (!builder->evaluateExpressionValue(vsExpressionValue))
                return bound ? bound->getId() : QString();
            text = vsExpressionValue;
        }

        if (!bound) {
            if (text.isEmpty())
                return {};
            auto created = createExpression(voControl, voProperty, text, 1);
            if (!created)
                throw RaisedError(interfaceError(6101), source + QStringLiteral(".createExpression()"));
            record(*created, *evaluator);
            voProperty->setExpressionId(created->getId());
            return created->getId();
        }
        if (!text.isEmpty()) {
            record(*bound, *evaluator);
            bound->setValue(text);
            return bound->getId();
        }
        if (!removeExpression(bound))
            throw RaisedError(interfaceError(6102), source + QStringLiteral(".removeExpression()"));
        return {};
    } catch (...) {
        Notifier::current().messageBox(clsMultiLanguageSupport::text(64), Notifier::Buttons::Ok,
                                       Notifier::Icon::Critical, clsMultiLanguageSupport::text(28));
        return {};
    }
}

std::shared_ptr<clsExpression> PageExpressionBinder::createExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                                                      const std::shared_ptr<IProperty>& voProperty,
                                                                      const QString& vsExpressionValue, qint32 vIdType)
{
    std::shared_ptr<clsExpression> expression;
    QString key;
    bool keyAdded = false;
    try {
        required(voControl, source);
        required(voProperty, source);
        expression = moExpressions->add(clsUtilities::instance()->generateUniqueId(vIdType), vsExpressionValue);
        if (!expression)
            return nullptr;
        const QString id = expression->getId();
        key = voControl->getId() + QLatin1Char('.') + voProperty->getId();
        bool bound = expression->getControlsProperties()->add(key);
        bound = bound && (keyAdded = moControlsPropertiesExpressions->add(id, key, false, false));
        bound = bound && moControlsExpressions->add(voControl->getId(), id);
        bound = bound && voProperty->setExpressionId(id);
        if (bound)
            return expression;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.createExpression");
    }
    if (expression)
        moExpressions->remove(expression->getId());
    if (keyAdded)
        moControlsPropertiesExpressions->remove(key);
    return nullptr;
}

bool PageExpressionBinder::removeExpression(const std::shared_ptr<clsExpression>& voExpression)
{
    try {
        auto bindings = required(voExpression, source)->getControlsProperties();
        for (qint32 i = bindings->getCount() - 1; i >= 0; --i) {
            const QString key = bindings->item(i);
            if (!moControlsPropertiesExpressions->remove(key))
                return false;
            const qsizetype dot = key.indexOf(QLatin1Char('.'));
            auto bound = controlInTree(key.left(dot));
            auto property = bound && dot > 0 ? bound->getProperty(key.mid(dot + 1)) : nullptr;
            if (!property || !property->setExpressionId(QString()))
                return false;
        }
        return moExpressions->remove(voExpression->getId());
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTemplatePage.removeExpression");
        return false;
    }
}

bool PageExpressionBinder::bindDataTextBoxValue(const std::shared_ptr<IGeneralControl>& voControl,
                                                const QString& vsSuppliedName)
{
    auto expression = moExpressions->add(clsUtilities::instance()->generateUniqueId(1), vsSuppliedName);
    if (!expression)
        return false;
    const QString expressionId = expression->getId();
    const QString key = voControl->getId() + QStringLiteral(".value");
    bool keyAdded = false;
    bool bound = expression->getControlsProperties()->add(key) && expression->getDataFieldsUsed()->add(vsSuppliedName);
    if (bound) {
        bound = keyAdded = moControlsPropertiesExpressions->add(expressionId, key, false, false);
    }
    bound = bound && leaf(voControl)->getValue()->setExpressionId(expressionId);
    if (!bound) {
        moExpressions->remove(expressionId);
        if (keyAdded)
            moControlsPropertiesExpressions->remove(key);
    }
    return bound;
}

void PageExpressionBinder::unbindNewValue(const std::shared_ptr<IGeneralControl>& voControl)
{
    const QString expressionId = leaf(voControl)->getValue()->getExpressionId();
    if (!expressionId.isEmpty()) {
        moExpressions->remove(expressionId);
        moControlsPropertiesExpressions->remove(voControl->getId() + QStringLiteral(".value"));
    }
}

void PageExpressionBinder::controlRemoved(const QString& id)
{
    moControlsExpressions->resetFind();
    bool found = false;
    // The walk starts over after its last match, so it is bounded by the pair count.
    for (qint32 i = 0; i <= moControlsExpressions->getCount(); ++i) {
        const QString expressionId = moControlsExpressions->findNext(id, found);
        if (!found)
            break;
        if (!keepForOtherControls(id, expressionId))
            moExpressions->remove(expressionId);
    }
}

bool PageExpressionBinder::keepForOtherControls(const QString& vsRemovedId, const QString& vsExpressionId)
{
    auto expression = moExpressions->item(vsExpressionId);
    auto bindings = expression ? expression->getControlsProperties() : nullptr;
    if (!bindings)
        return false;
    const auto controlOf = [](const QString& binding) { return binding.left(binding.indexOf(QLatin1Char('.'))); };
    QStringList live;
    QStringList dead;
    for (qint32 i = 0; i < bindings->getCount(); ++i) {
        const QString binding = bindings->item(i);
        const QString controlId = controlOf(binding);
        if (clsTreeNode::sameKey(controlId, vsRemovedId))
            dead << binding;
        else if (controlInTree(controlId))
            live << binding;
    }
    if (live.isEmpty())
        return false;
    // A file may bind one expression to several controls: the others keep it, and it keeps
    // only their bindings.
    for (const QString& binding : dead)
        moControlsPropertiesExpressions->remove(binding);
    QStringList kept;
    for (qint32 i = 0; i < bindings->getCount(); ++i)
        if (!dead.contains(bindings->item(i)))
            kept << bindings->item(i);
    bindings->clear();
    for (const QString& binding : kept)
        bindings->add(binding);
    return true;
}
