#pragma once

#include "DataFieldNames.h"
#include "ExpressionEvalFunctions.h"
#include "ExtraDataItem.h"
#include "IExpressionEvaluator.h"
#include "IExpressionPage.h"
#include "IGeneralControl.h"
#include "IProperty.h"
#include "NoBehaviourObject.h"
#include "RaisedError.h"
#include "ScriptEngine.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsConstants.h"
#include "clsStringList.h"

#include <QString>

#include <memory>

// Runs the expressions of a template through one script engine with the constants
// ("oConstants", global), the function library ("oFunctions", global) and the page's data
// fields ("oDf"). A text is run in evaluation-ready form: every aggregation call gets its
// slot number as first argument and every data-field name becomes a look-up through oDf.
// At design time a text is valid when it runs and uses only the functions the edited
// property permits.
class clsExpressionsEvaluator : public IExpressionEvaluator, public NoBehaviourObject {
public:
    static constexpr qint32 FunctionNotAllowed = interfaceError(6400);
    static constexpr qint32 ExpressionNotFound = interfaceError(5300);

    clsExpressionsEvaluator();
    ~clsExpressionsEvaluator() override;
    clsExpressionsEvaluator(const clsExpressionsEvaluator&) = delete;
    clsExpressionsEvaluator& operator=(const clsExpressionsEvaluator&) = delete;

    std::shared_ptr<IGeneralControl> getControl() const { return moControl; }
    void setControl(std::shared_ptr<IGeneralControl> voControl) { moControl = std::move(voControl); }
    // The ids found by the last design-time evaluation; nullptr before the first.
    std::shared_ptr<clsStringList> getDataFieldsUsed() const { return moDataFieldsUsed; }
    // The caller adds to it: "Controls" (the control tree), and for printing the page and row numbers.
    std::shared_ptr<ExtraData> getExtraData() const { return moExtraData; }
    bool getMayUseAggregationFunctions() const { return mbMayUseAggregationFunctions; }
    void setMayUseAggregationFunctions(bool vbValue) { mbMayUseAggregationFunctions = vbValue; }
    bool getMayUseLateEvaluationFunctions() const { return mbMayUseLateEvaluationFunctions; }
    void setMayUseLateEvaluationFunctions(bool vbValue) { mbMayUseLateEvaluationFunctions = vbValue; }
    qint16 getNumOfAggregationFunctions() const { return miNumOfAggregationFunctions; }
    // Kept for the caller; the evaluator does not read it.
    std::shared_ptr<IProperty> getProperty() const { return moProperty; }
    void setProperty(std::shared_ptr<IProperty> voProperty) { moProperty = std::move(voProperty); }
    std::shared_ptr<IExpressionPage> getTemplatePage() const { return moTemplatePage; }
    void setTemplatePage(std::shared_ptr<IExpressionPage> voPage) { moTemplatePage = std::move(voPage); }
    bool getUsesAggregationFunctions() const { return miNumOfAggregationFunctions > 0; }

    // Puts the result of the property's expression (evaluation-ready text) into the
    // property; runtimeUse becomes False when the property refuses it. On any error
    // runtimeUse becomes False and the error is raised again; 5300 for an unknown expression.
    bool evaluate(const std::shared_ptr<IProperty>& voProperty, const std::shared_ptr<IGeneralControl>& voControl,
                  const std::shared_ptr<IExpressionPage>& voPage);
    // True for a blank text or a text that runs and uses only permitted functions; the
    // aggregation count and the used fields stay as far as the check got. Never raises.
    bool evaluateAtDesignTime(const QString& vsExpression) override;
    bool parse(const QString&) { return true; }
    // Whether the text calls rowCount outside its literals. Never raises.
    bool parseLateEvaluationFunctions(const QString& vsExpression);
    // Numbers the aggregation calls into vsReady and answers their count; with calls, the
    // two arguments receive fresh arrays with one element per call. Literals are left as written.
    qint16 parseAggregationFunctions(const QString& vsExpression, QString& vsReady,
                                     std::shared_ptr<clsArrayDouble>& voResults,
                                     std::shared_ptr<clsArrayInteger>& voCounts);
    // Rewrites every whole-word data-field name of the page outside the literals into a look-up;
    // the ids of the rewritten names, one per occurrence.
    std::shared_ptr<clsStringList> extractDataFieldsFromExpressionValue(const QString& vsExpression, QString& vsReady);
    // The same ids, for a caller that keeps the text as written: no rewritten text is made.
    std::shared_ptr<clsStringList> dataFieldsOfExpressionValue(const QString& vsExpression);
    // 5300 for an unknown expression; a used field missing from voDataFields raises 91.
    bool isExpressionReadyToBeEvaluated(const QString& vsExpressionId, const std::shared_ptr<clsExpressions>& voExpressions,
                                        const std::shared_ptr<clsDataFields>& voDataFields);
    bool isPropertyReadyToBeEvaluated(const std::shared_ptr<IProperty>& voProperty,
                                      const std::shared_ptr<clsExpressions>& voExpressions,
                                      const std::shared_ptr<clsDataFields>& voDataFields);

    // The evaluator sends no parser messages, so it keeps no listener.
    void addListenerParser(IListenerParser*) override {}
    std::shared_ptr<clsKeyValueList> getConstants() override { return moConstants->getConstantsList(); }


    // The data-field look-up that an evaluation-ready text holds for a field name.
    static QString dataFieldLookup(const QString& vsSuppliedName);

private:
    // The function library, made at its first use: a template is read without it.
    ExpressionEvalFunctions& functions();
    // dataFieldLookup of the name, kept for the last name asked: the expressions of a
    // template mostly read the same few fields.
    const QString& lookupOf(const QString& vsSuppliedName);
    // The ids of the names the text reads; the rewritten text too where vsReady is given.
    std::shared_ptr<clsStringList> extractDataFields(const QString& vsExpression, QString* vsReady);
    // The two ways of extractDataFieldsFromExpressionValue's rewrite, which answer alike: one
    // pass over the text's words, for the names of words that moFieldNames holds (false for a
    // text it cannot take, nothing written), and a search of the text for each name in turn.
    // Without vsReady the one pass takes the ids alone.
    bool rewriteWords(const QString& vsText, QString* vsReady, clsStringList& voUsed) const;
    void rewriteNameByName(const clsDataFields& voFields, QString& vsText, clsStringList& voUsed);
    void bindAggregationArrays(const std::shared_ptr<IGeneralControl>& voControl);
    void addScriptObjects(const std::shared_ptr<IExpressionPage>& voPage, const std::shared_ptr<IGeneralControl>& voControl);

    bool mbMayUseLateEvaluationFunctions = false;
    bool mbMayUseAggregationFunctions = false;
    std::shared_ptr<clsConstants> moConstants;
    std::shared_ptr<ExpressionEvalFunctions> moFunctions;
    qint16 miNumOfAggregationFunctions = 0;
    std::shared_ptr<IGeneralControl> moControl;
    std::shared_ptr<clsStringList> moDataFieldsUsed;
    std::shared_ptr<ExtraData> moExtraData;
    std::shared_ptr<IProperty> moProperty;
    std::shared_ptr<IExpressionPage> moTemplatePage;
    ScriptEngine moScriptControl;
    QString msLookupName;
    QString msLookup;
    DataFieldNames moFieldNames;
};
