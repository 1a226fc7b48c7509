#include "ExpressionEvalFunctions.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "INonContainer.h"
#include "LogCategories.h"
#include "ScriptFormat.h"
#include "ScriptOperators.h"
#include "TrimSpaces.h"
#include "clsLoopContainer.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <cmath>

namespace {
const QString classSource = QStringLiteral("ExpressionEvalFunctions");

RaisedError notSet(const char* member)
{
    return RaisedError::vb(VbError::ObjectVariableNotSet, classSource + QLatin1Char('.') + QLatin1String(member));
}

// The value of a leaf control's value property; 13 for a control that is not a leaf.
Variant leafValue(const std::shared_ptr<IObject>& data, const char* member)
{
    auto leaf = std::dynamic_pointer_cast<INonContainer>(data);
    if (!leaf)
        throw RaisedError::vb(data ? VbError::TypeMismatch : VbError::ObjectVariableNotSet,
                              classSource + QLatin1Char('.') + QLatin1String(member));
    auto property = leaf->getValue();
    if (!property)
        throw notSet(member);
    return property->getValue();
}

std::shared_ptr<clsTree> controlTree(const ExtraDataItem& item)
{
    auto tree = std::dynamic_pointer_cast<clsTree>(item.object);
    if (!tree)
        throw RaisedError::vb(VbError::ObjectRequired, classSource);
    return tree;
}

std::shared_ptr<IObject> nodeData(const clsTree& tree, const QString& id, const char* member)
{
    auto node = tree.item(id);
    if (!node)
        throw notSet(member);
    return node->getData();
}

// A running total beyond the Double range is an overflow, as the addition is in VB: the slot
// keeps its value rather than an infinity that would print.
double runningTotal(double previous, double value, const char* member)
{
    const double total = previous + value;
    if (!std::isfinite(total))
        throw RaisedError::vb(VbError::Overflow, classSource + QLatin1Char('.') + QLatin1String(member));
    return total;
}

// A slot array as scripts see it: a VBScript array of the slot values, or with an index the
// value of that slot, as moPreviousResults(0) reads it; Nothing when unset.
template <class Array>
Variant scriptArray(const std::shared_ptr<Array>& perSlot, const Variant& index)
{
    if (!perSlot)
        return Variant(std::shared_ptr<Dispatch>());
    if (!index.isEmpty())
        return Variant(perSlot->getItem(index.toLong()));
    QList<Variant> items;
    items.reserve(perSlot->getSize() + 1);
    for (qint32 i = 0; i <= perSlot->getSize(); ++i)
        items.append(Variant(perSlot->getItem(i)));
    return Variant(std::move(items));
}

template <class Body>
auto orValue(decltype(std::declval<Body>()()) neutral, Body&& body)
{
    return ErrorHandling::orNeutral(neutral, std::forward<Body>(body),
                                    ErrorHandling::clearedSink(lcDesigner(), "ExpressionEvalFunctions"));
}
}

ExpressionEvalFunctions::ExpressionEvalFunctions()
{
    const Param slot(QStringLiteral("slot"), VarType::Integer);
    const Param number(QStringLiteral("value"), VarType::Double);
    const Param optionalId(QStringLiteral("LoopControlId"), VarType::String, true, Variant(QString()));

    defineMethod(QStringLiteral("avg"), {slot, number},
                 [this](VariantList& a) { return Variant(avg(a[0].toInteger(), a[1].toDouble())); });
    defineMethod(QStringLiteral("max"), {slot, number},
                 [this](VariantList& a) { return Variant(max(a[0].toInteger(), a[1].toDouble())); });
    defineMethod(QStringLiteral("min"), {slot, number},
                 [this](VariantList& a) { return Variant(min(a[0].toInteger(), a[1].toDouble())); });
    defineMethod(QStringLiteral("pageNumber"), {}, [this](VariantList&) { return Variant(pageNumber()); });
    defineMethod(QStringLiteral("rowCount"), {optionalId},
                 [this](VariantList& a) { return Variant(rowCount(a[0].toString())); });
    defineMethod(QStringLiteral("rowNumber"), {optionalId},
                 [this](VariantList& a) { return Variant(rowNumber(a[0].toString())); });
    defineMethod(QStringLiteral("lastPage"), {}, [this](VariantList&) { return Variant(lastPage()); });
    defineMethod(QStringLiteral("pageCount"), {}, [this](VariantList&) { return Variant(pageCount()); });
    defineMethod(QStringLiteral("sum"), {slot, number},
                 [this](VariantList& a) { return Variant(sum(a[0].toInteger(), a[1].toDouble())); });
    defineMethod(QStringLiteral("FStr"),
                 {Param(QStringLiteral("value")), Param(QStringLiteral("format"), VarType::String, true, Variant(QString())),
                  Param(QStringLiteral("firstDayOfWeek"), VarType::Long, true, Variant(qint32(0))),
                  Param(QStringLiteral("firstWeekOfYear"), VarType::Long, true, Variant(qint32(0)))},
                 [](VariantList& a) {
                     return ScriptFormat::format(a[0], a[1].toString(), a[2].toLong(), a[3].toLong());
                 });
    defineMethod(QStringLiteral("IIf_"),
                 {Param(QStringLiteral("condition")), Param(QStringLiteral("trueExpr")), Param(QStringLiteral("falseExpr"))},
                 // A Null condition is not true, as in a VB conditional: the third argument.
                 [](VariantList& a) { return !a[0].isNull() && a[0].toBool() ? a[1] : a[2]; });
    defineMethod(QStringLiteral("calculateNewValueFromCurrentValue"),
                 {Param(QStringLiteral("vsOperator"), VarType::String), Param(QStringLiteral("vbNewValueAsFirstOperand")),
                  Param(QStringLiteral("vvntNewValue"))},
                 [this](VariantList& a) { return calculateNewValueFromCurrentValue(a[0].toString(), a[1].toBool(), a[2]); });
    defineMethod(QStringLiteral("getValueOfControl"),
                 {Param(QStringLiteral("vsControlID"), VarType::String),
                  Param(QStringLiteral("vbIgnoreError"), VarType::Boolean), Param(QStringLiteral("vvntReturnThisValueOnError"))},
                 [this](VariantList& a) { return getValueOfControl(a[0].toString(), a[1].toBool(), a[2]); });
    defineMethod(QStringLiteral("countRowsWithValue"),
                 {Param(QStringLiteral("LoopControlId"), VarType::String), Param(QStringLiteral("ControlId"), VarType::String),
                  Param(QStringLiteral("Value")),
                  Param(QStringLiteral("UseValueAsSearchString"), VarType::Boolean, true, Variant(false))},
                 [this](VariantList& a) {
                     return Variant(countRowsWithValue(a[0].toString(), a[1].toString(), a[2], a[3].toBool()));
                 });
    defineMethod(QStringLiteral("getValueForVariable"), {Param(QStringLiteral("DataFieldId"), VarType::String)},
                 [this](VariantList& a) { return getValueForVariable(a[0].toString()); });
    defineMethod(QStringLiteral("getValueForVariableIfValueDef"), {Param(QStringLiteral("vsDataFieldId"), VarType::String)},
                 [this](VariantList& a) { return getValueForVariableIfValueDef(a[0].toString()); });

    const Param optionalSlot(QStringLiteral("slot"), VarType::Variant, true);
    defineMethod(QStringLiteral("moNumberOfValues"), {optionalSlot},
                 [this](VariantList& a) { return scriptArray(moNumberOfValues, a[0]); });
    defineMethod(QStringLiteral("moPreviousResults"), {optionalSlot},
                 [this](VariantList& a) { return scriptArray(moPreviousResults, a[0]); });
    defineProperty(QStringLiteral("moDataFields"), [this] {
        return moDataFields ? Variant(std::shared_ptr<Dispatch>(dataFieldsScript())) : Variant(std::shared_ptr<Dispatch>());
    });

    // Layout functions: accepted, without effect.
    const auto answerTrue = [](VariantList&) { return Variant(true); };
    defineMethod(QStringLiteral("setControlTop"), {Param({}, VarType::Double)}, answerTrue);
    defineMethod(QStringLiteral("setControlMayGrow"), {Param({}, VarType::Boolean)}, answerTrue);
    defineMethod(QStringLiteral("setControlMayGrowV2"), {Param({}, VarType::String), Param({}, VarType::Boolean)},
                 answerTrue);
    defineMethod(QStringLiteral("getRowControlBottomPos"),
                 {Param({}, VarType::String), Param({}, VarType::String), Param({}, VarType::Long)},
                 [](VariantList&) { return Variant(qint32(0)); });
    defineMethod(QStringLiteral("setControlHeight"), {Param({}, VarType::Double)}, answerTrue);
    defineMethod(QStringLiteral("setControlCopies"), {Param({}, VarType::Long)}, answerTrue);
    defineMethod(QStringLiteral("rowNumberFixed"), {Param({}, VarType::Boolean, true, Variant(true))},
                 [](VariantList&) { return Variant(qint32(1)); });
}

clsArrayDouble& ExpressionEvalFunctions::results() const
{
    if (!moPreviousResults)
        throw notSet("moPreviousResults");
    return *moPreviousResults;
}

clsArrayInteger& ExpressionEvalFunctions::counts() const
{
    if (!moNumberOfValues)
        throw notSet("moNumberOfValues");
    return *moNumberOfValues;
}

double ExpressionEvalFunctions::avg(qint16 slot, double value)
{
    clsArrayDouble& sums = results();
    clsArrayInteger& numbers = counts();
    const double total = runningTotal(sums.getItem(slot), value, "avg");
    const qint16 count = numbers.getItem(slot);
    if (count == std::numeric_limits<qint16>::max())
        throw RaisedError::vb(VbError::Overflow, classSource + QStringLiteral(".avg"));
    sums.setItem(slot, total);
    numbers.setItem(slot, static_cast<qint16>(count + 1));
    return total / (count + 1);
}

double ExpressionEvalFunctions::max(qint16 slot, double value)
{
    if (value > results().getItem(slot)) {
        results().setItem(slot, value);
        return value;
    }
    return 0;
}

double ExpressionEvalFunctions::min(qint16 slot, double value)
{
    if (value < results().getItem(slot)) {
        results().setItem(slot, value);
        return value;
    }
    return 0;
}

double ExpressionEvalFunctions::sum(qint16 slot, double value)
{
    const double total = runningTotal(results().getItem(slot), value, "sum");
    results().setItem(slot, total);
    return total;
}

const ExtraDataItem ExpressionEvalFunctions::extra(const QString& key) const
{
    if (!moExtraData)
        throw notSet("moExtraData");
    return moExtraData->item(key);
}

std::shared_ptr<clsLoopContainer> ExpressionEvalFunctions::loopSection(const QString& id) const
{
    auto loop = std::dynamic_pointer_cast<clsLoopContainer>(
        nodeData(*controlTree(extra(QStringLiteral("Controls"))), id, "loopSection"));
    if (!loop || !loop->getRows())
        throw RaisedError::vb(VbError::TypeMismatch, classSource);
    return loop;
}

qint16 ExpressionEvalFunctions::pageNumber()
{
    return orValue(qint16(-1), [&] { return extra(QStringLiteral("pageNumber")).value.toInteger(); });
}

qint32 ExpressionEvalFunctions::pageCount()
{
    return orValue(qint32(-1), [&] { return extra(QStringLiteral("pageCount")).value.toLong(); });
}

bool ExpressionEvalFunctions::lastPage()
{
    return pageNumber() == pageCount();
}

qint16 ExpressionEvalFunctions::rowCount(const QString& loopSectionId)
{
    return orValue(qint16(0), [&] {
        if (loopSectionId.isEmpty())
            return extra(QStringLiteral("rowCount")).value.toInteger();
        return Variant(loopSection(loopSectionId)->getRows()->getCount()).toInteger();
    });
}

qint16 ExpressionEvalFunctions::rowNumber(const QString& loopSectionId)
{
    return orValue(qint16(-1), [&] {
        if (loopSectionId.isEmpty())
            return extra(QStringLiteral("rowNumber")).value.toInteger();
        return Variant(loopSection(loopSectionId)->getRows()->getCount()).toInteger();
    });
}

Variant ExpressionEvalFunctions::calculateNewValueFromCurrentValue(const QString& vsOperator,
                                                                   bool vbNewValueAsFirstOperand,
                                                                   const Variant& vvntNewValue)
{
    using Operation = Variant (*)(const Variant&, const Variant&);
    const QString op = vsOperator.toUpper();
    // The operator is checked first: an invalid one is that error whatever the control holds.
    const Operation operation = op == QLatin1String("+")     ? &ScriptOperators::add
                                : op == QLatin1String("-")   ? &ScriptOperators::subtract
                                : op == QLatin1String("*")   ? &ScriptOperators::multiply
                                : op == QLatin1String("/")   ? &ScriptOperators::divide
                                : op == QLatin1String("MOD") ? &ScriptOperators::mod
                                                             : nullptr;
    if (!operation)
        throw RaisedError(InvalidOperator, QStringLiteral("ExpressionEvalFunctions.calculateNewValueFromCurrentValue()"),
                          QStringLiteral("Operator '") + vsOperator + QStringLiteral("' is invalid."));
    const Variant current = leafValue(std::dynamic_pointer_cast<IObject>(moControlBeingEvaluated),
                                      "calculateNewValueFromCurrentValue");
    return vbNewValueAsFirstOperand ? operation(vvntNewValue, current) : operation(current, vvntNewValue);
}

Variant ExpressionEvalFunctions::getValueOfControl(const QString& vsControlID, bool /*vbIgnoreError*/,
                                                   const Variant& vvntReturnThisValueOnError)
{
    try {
        const auto tree = controlTree(extra(QStringLiteral("Controls")));
        return leafValue(nodeData(*tree, vsControlID, "getValueOfControl"), "getValueOfControl");
    } catch (...) {
        const RaisedError caught = RaisedError::current(classSource);
        if (caught.number == interfaceError(5003))
            return vvntReturnThisValueOnError;
        throw RaisedError(caught.number, caught.source,
                          QStringLiteral("ExpressionEvalFunctions.getValueOfControl()::\r\nControlID=") + vsControlID +
                              QStringLiteral("\r\n") + caught.source + QStringLiteral("\r\n") + caught.description);
    }
}

qint16 ExpressionEvalFunctions::countRowsWithValue(const QString& loopControlId, const QString& controlId,
                                                   const Variant& value, bool useValueAsSearchString)
{
    if (loopControlId.isEmpty() || controlId.isEmpty())
        return 0;
    return orValue(qint16(-1), [&] {
        const auto rows = loopSection(loopControlId)->getRows();
        const QString searchText = useValueAsSearchString ? value.toString() : QString();
        qint16 matches = 0;
        for (qint32 i = 1; i <= rows->getCount(); ++i) {
            const auto row = rows->item(i);
            if (!row)
                throw notSet("countRowsWithValue");
            const auto node = row->item(controlId);
            if (!node)
                continue;
            // A value that cannot be read or compared is no match.
            const bool match = orValue(false, [&] {
                const Variant current = leafValue(node->getData(), "countRowsWithValue");
                if (useValueAsSearchString)
                    return current.toString().contains(searchText, Qt::CaseInsensitive);
                const Variant equal = ScriptOperators::compare(ScriptNode::Op::Equal, current, value);
                return !equal.isNull() && equal.toBool();
            });
            if (match)
                matches = Variant(qint32(matches) + 1).toInteger();
        }
        return matches;
    });
}

Variant ExpressionEvalFunctions::getValueForVariable(const QString& name)
{
    return orValue(Variant::null(), [&] {
        auto field = moDataFields ? moDataFields->item(trimSpaces(name)) : nullptr;
        return field ? field->getValue() : Variant::null();
    });
}

Variant ExpressionEvalFunctions::getValueForVariableIfValueDef(const QString& name)
{
    return orValue(Variant::null(), [&] {
        auto field = moDataFields ? moDataFields->item(trimSpaces(name)) : nullptr;
        return field && field->getValueState() == 0 ? field->getValue() : Variant::null();
    });
}

std::shared_ptr<DataFieldsScriptObject> ExpressionEvalFunctions::dataFieldsScript()
{
    if (!moDataFields)
        throw notSet("moDataFields");
    if (!m_dataFieldsScript || m_dataFieldsScript->fields() != moDataFields)
        m_dataFieldsScript = std::make_shared<DataFieldsScriptObject>(moDataFields);
    return m_dataFieldsScript;
}
