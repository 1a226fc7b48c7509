// Binding expressions to control properties.
#include "clsTemplatePage.h"
#include "ErrorHandling.h"
#include "LogCategories.h"


#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "IPageExpressionBuilder.h"
#include "IPageExpressionEvaluator.h"
#include "IPageExpressionServices.h"
#include "Notifier.h"
#include "clsCollectionObjects.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"
#include "clsTree.h"
#include "clsUtilities.h"

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

void record(clsExpression& expression, IPageExpressionEvaluator& evaluator)
{
    expression.updateDataFieldsUsed(evaluator.getDataFieldsUsed());
    expression.setNumOfAggregationFunctions(evaluator.getNumOfAggregationFunctions());
}
}

QString clsTemplatePage::editExpression(const std::shared_ptr<IGeneralControl>& voControl,
                                        const std::shared_ptr<IProperty>& voProperty, bool vbShowExpressionDesigner,
                                        const QString& vsExpressionValue)
{
    try {
        required(voControl, source);
        required(voProperty, source);
        auto services = required(moExpressionServices, source);
        auto evaluator = required(services->newEvaluator(), source);
        evaluator->setTemplatePage(this);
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

std::shared_ptr<clsExpression> clsTemplatePage::createExpression(const std::shared_ptr<IGeneralControl>& voControl,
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

bool clsTemplatePage::removeExpression(const std::shared_ptr<clsExpression>& voExpression)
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
