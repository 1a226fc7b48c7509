#pragma once

#include "DataFieldsScriptObject.h"
#include "Dispatch.h"
#include "ExtraDataItem.h"
#include "RaisedError.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsDataFields.h"

#include <limits>
#include <memory>

class IGeneralControl;
class clsLoopContainer;

// The designer's functions for expressions, added to the script engine with global
// members: running aggregates per slot, page and row numbers from the extra data, FStr,
// IIf_, arithmetic on the evaluated control's value, values of other controls and of data
// fields, and layout functions that only answer. The evaluator fills the five variables
// before every evaluation; the library owns none of them. Scripts read the arrays and the
// data fields under the variables' names; the extra data and the control have no script
// form.
class ExpressionEvalFunctions : public Dispatch {
public:
    static constexpr qint32 InvalidOperator = interfaceError(6800);

    ExpressionEvalFunctions();

    QString typeName() const override { return QStringLiteral("ExpressionEvalFunctions"); }

    std::shared_ptr<clsArrayInteger> moNumberOfValues;
    std::shared_ptr<clsArrayDouble> moPreviousResults;
    std::shared_ptr<ExtraData> moExtraData;
    std::shared_ptr<IGeneralControl> moControlBeingEvaluated;
    std::shared_ptr<clsDataFields> moDataFields;

    double avg(qint16 slot, double value);
    double max(qint16 slot, double value);
    double min(qint16 slot, double value);
    double sum(qint16 slot, double value);
    qint16 pageNumber();
    qint32 pageCount();
    bool lastPage();
    qint16 rowCount(const QString& loopSectionId = {});
    qint16 rowNumber(const QString& loopSectionId = {});
    Variant calculateNewValueFromCurrentValue(const QString& vsOperator, bool vbNewValueAsFirstOperand,
                                              const Variant& vvntNewValue);
    Variant getValueOfControl(const QString& vsControlID, bool vbIgnoreError, const Variant& vvntReturnThisValueOnError);
    qint16 countRowsWithValue(const QString& loopControlId, const QString& controlId, const Variant& value,
                              bool useValueAsSearchString = false);
    Variant getValueForVariable(const QString& name);
    Variant getValueForVariableIfValueDef(const QString& name);

    // The script view of moDataFields, which the evaluator adds as oDf: made again only
    // when moDataFields is another collection, so its field objects outlive an evaluation.
    std::shared_ptr<DataFieldsScriptObject> dataFieldsScript();

private:
    clsArrayDouble& results() const;
    clsArrayInteger& counts() const;
    // Raises when there is no extra data or no such entry.
    const ExtraDataItem extra(const QString& key) const;
    std::shared_ptr<clsLoopContainer> loopSection(const QString& id) const;

    std::shared_ptr<DataFieldsScriptObject> m_dataFieldsScript;
};
