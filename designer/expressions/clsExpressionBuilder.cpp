#include "clsExpressionBuilder.h"

#include "ErrorHandling.h"
#include "LogBox.h"
#include "LogCategories.h"
#include "XmlText.h"
#include "clsEventParser.h"
#include "clsMultiLanguageSupport.h"

#include <QTextEdit>

namespace {
struct Pair {
    qint32 key;
    const char* text;
};

struct TextPair {
    qint32 key;
    qint16 textId;
};

std::shared_ptr<clsKeyValueList> listOf(std::initializer_list<Pair> pairs)
{
    auto list = std::make_shared<clsKeyValueList>();
    for (const Pair& p : pairs)
        list->add(QString::number(p.key), QString::fromUtf8(p.text));
    return list;
}

std::shared_ptr<clsKeyValueList> captionsOf(std::initializer_list<TextPair> pairs)
{
    auto list = std::make_shared<clsKeyValueList>();
    for (const TextPair& p : pairs)
        list->add(QString::number(p.key), clsMultiLanguageSupport::text(p.textId));
    return list;
}

const char* const symbolTexts[IExpressionBuilderView::symbolCount] = {
    "+", "-", "*", "/", "=", ">", "<", "<>", " AND ", " OR ", " NOT ", "(", ")", " MOD "};

// Function item number -> signature shown in the information box.
const Pair functionSignatures[] = {
    {7, "Function CBool(value) As Boolean"},
    {8, "Function CDate(value) As DateTime"},
    {9, "Function CDbl(value) As Double"},
    {10, "Function CLng(value) As Long"},
    {11, "Function Date() As DateTime"},
    {12, "Function DateSerial(year As Integer,month As Integer,day As Integer) As Date"},
    {13, "Function DateValue(date) As DateTime"},
    {14, "Function Time() As DateTime"},
    {15, "Function TimeSerial(hour As Integer,minute As Integer ,second As Integer) As DateTime"},
    {16, "Function TimeValue(time) As DateTime"},
    {17, "Function Abs(Numeric) As Numeric"},
    {18, "Function Atn(Numeric) As Double"},
    {19, "Function Cos(Numeric) As Double"},
    {20, "Function Exp(Numeric) As Double"},
    {21, "Function Log(Numeric) As Double"},
    {22, "Function Fix(Numeric) As Integer"},
    {23, "Function Int(Numeric) As Integer"},
    {24, "Function Round(expression As Numeric,numberOfDecimals As Integer) As Numeric"},
    {25, "Function Sgn(Numeric) As Double"},
    {26, "Function Sin(Numeric) As Double"},
    {27, "Function Sqr(Numeric) As Double"},
    {28, "Function Tan(Numeric) As Double"},
    {75, "Public Function CalculateNewValueFromCurrentValue(vsOperator As String, vbNewValueAsFirstOperand As "
         "Boolean ,vvntNewValue) As Variant"},
    {29, "Function IsDate(expression) As Boolean"},
    {30, "Function IsNumeric(expression) As Boolean"},
    {31, "Function IIf_(condition,trueExpr,falseExpr)"},
    {32, "Function Avg(Numeric) As Numeric"},
    {33, "Function Sum(Numeric) As Numeric"},
    {34, "Function Max(Numeric) As Numeric"},
    {35, "Function Min(Numeric) As Numeric"},
    {36, "Function RowNumber(LoopControlId) As Integer"},
    {37, "Function RowCount(LoopControlId) As Integer"},
    {73, "Function PageNumber() As Integer"},
    {74, "Function CountRowsWithValue(LoopControlId, ControlId, Value,UseValueAsSearchString) As Integer"},
    {76, "Function getValueForVariable(DataFieldId As String) As Variant"},
    {77, "Function getValueForVariableIfValueDef(vsDataFieldId As String) As Variant"},
    {78, "Function getValueOfControl(vsControlID As String,vbIgnoreError As Boolean,vvntReturnThisValueOnError As "
         "Variant) As Variant"},
    {79, "Function PageCount() As Integer"},
    {80, "Function LastPage() As Boolean"},
    {38, "Function Asc(String) As Integer"},
    {39, "Function AscW(String) As Integer"},
    {40, "Function Chr(charcode) As String"},
    {41, "Function ChrW(charcode) As String"},
    {42, "Function Hex(number) As String"},
    {43, "Function InStr([start, ]string1, string2[, compare]) As Long"},
    {44, "Function InStrRev(stringcheck, stringmatch[, start[, compare]]) As Long"},
    {46, "Function LCase(String) As String"},
    {47, "Function Left(string As String,length As Long) As String"},
    {48, "Function Len(String) As Long"},
    {49, "Function LTrim(String) As String"},
    {50, "Function Mid(string, start[, length]) As String"},
    {51, "Function Oct(number) As String"},
    {52, "Function Replace(expression, find, replace[, start[, count[, compare]]]) As String"},
    {53, "Function Right(string, length) As String"},
    {54, "Function RTrim(String) as String"},
    {55, "Function Space(number) As String"},
    {57, "Function StrComp(string1, string2[, compare])) As Integer"},
    {58, "Function String(number, character) As String"},
    {59, "Function StrReverse(String) As String"},
    {60, "Function Trim(String) As String"},
    {61, "Function FStr(expression,format) As String"},
};

constexpr qint32 rowCountItem = 37;
constexpr qint16 lateFunctionText = 113;
}

clsExpressionBuilder::clsExpressionBuilder(std::unique_ptr<IExpressionBuilderView> voView)
    : mfrmExpressionBuilder(std::move(voView)),
      moFunctionDescriptions(std::make_shared<Descriptions>()),
      moSyntaxHighlighter(std::make_unique<clsSyntaxHighlighter>())
{
    if (!mfrmExpressionBuilder)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Designer.clsExpressionBuilder"));
    mfrmExpressionBuilder->setExpressionBuilder(this);
    createParserHighlighter();
}

clsExpressionBuilder::~clsExpressionBuilder()
{
    moSyntaxHighlighter.reset();
    mfrmExpressionBuilder->setExpressionBuilder(nullptr);
    mfrmExpressionBuilder->closeView();
}

void clsExpressionBuilder::createParserHighlighter()
{
    if (!moParserHighlighter)
        moParserHighlighter = std::make_shared<clsParserHighlighter>();
}

void clsExpressionBuilder::init(std::shared_ptr<IExpressionEvaluator> voExpressionEvaluator,
                                std::shared_ptr<clsDataFields> voDataFields, const QString& vsExpressionValue,
                                bool vbShowExpression)
{
    moExpressionEvaluator = std::move(voExpressionEvaluator);
    moDataFields = std::move(voDataFields);
    buildCatalogue();
    mfrmExpressionBuilder->loadSources();
    setExpressionValue(vsExpressionValue);
    mfrmExpressionBuilder->insertText(vsExpressionValue);
    moOutputLog.init(&moOutput);
    mfrmExpressionBuilder->rtbOutput()->setStore(&moOutput);
    if (!moExpressionEvaluator)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Designer.clsExpressionBuilder.init"));
    moParserHighlighter->init(moDataFields, moExpressionEvaluator->getConstants());
    moSyntaxHighlighter->init(mfrmExpressionBuilder->rtbEditor(), moParserHighlighter);
    if (vbShowExpression) {
        evaluateExpressionValue(vsExpressionValue);
        mfrmExpressionBuilder->showModal();
    }
}

std::shared_ptr<clsKeyValueList> clsExpressionBuilder::getGroupsForSource(qint32 vlSourceIndex) const
{
    if (vlSourceIndex < 0 || vlSourceIndex >= static_cast<qint32>(moSourceGroups.size()))
        return nullptr;
    return moSourceGroups[static_cast<size_t>(vlSourceIndex)];
}

std::shared_ptr<clsKeyValueList> clsExpressionBuilder::getItemsForGroup(qint32 vlGroupIndex) const
{
    if (vlGroupIndex < 0 || vlGroupIndex >= static_cast<qint32>(moGroupItems.size()))
        return nullptr;
    return moGroupItems[static_cast<size_t>(vlGroupIndex)];
}

std::shared_ptr<clsKeyValueList> clsExpressionBuilder::getSources() const
{
    return captionsOf({{0, 88}, {1, 31}, {2, 89}, {3, 90}});
}

bool clsExpressionBuilder::evaluateExpressionValue(const QString& vsValue)
{
    // A text the template file cannot hold is no expression the designer can keep.
    if (!XmlText::holdsAll(vsValue))
        return false;
    bool valid = false;
    try {
        valid = moExpressionEvaluator && moExpressionEvaluator->evaluateAtDesignTime(vsValue);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsExpressionBuilder.evaluateExpressionValue");
        valid = false;
    }
    if (valid)
        msExpressionValue = vsValue;
    return valid;
}

void clsExpressionBuilder::itemSelected(qint32 vlSourceIndex, qint32 vlGroupIndex, qint32 vlItemKey)
{
    try {
        auto items = getItemsForGroup(vlGroupIndex);
        if (!items)
            return;
        const QString key = QString::number(vlItemKey);
        bool found = false;
        items->resetFind();
        const QString text = items->findNext(key, found);
        mfrmExpressionBuilder->insertText(text);
        mfrmExpressionBuilder->setItemInfo(QString());
        if (vlSourceIndex == 2 && moFunctionDescriptions->exists(key)) {
            const auto description = moFunctionDescriptions->item(key);
            mfrmExpressionBuilder->setItemInfo(description->msValue + QStringLiteral("\r\n") +
                                               clsMultiLanguageSupport::text(static_cast<qint16>(description->mlValue)));
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsExpressionBuilder.itemSelected");
    }
}

void clsExpressionBuilder::symbolSelected(qint32 veSymbol)
{
    if (veSymbol >= 0 && veSymbol < IExpressionBuilderView::symbolCount)
        mfrmExpressionBuilder->insertText(QLatin1String(symbolTexts[veSymbol]));
}

void clsExpressionBuilder::newOutputMessage(const std::shared_ptr<clsEventParser>& voEvent)
{
    if (voEvent)
        moOutputLog.addEntry(voEvent->getMessage());
}

void clsExpressionBuilder::buildCatalogue()
{
    buildSourceGroups();
    buildGroupItems();
    buildFunctionDescriptions();
}

void clsExpressionBuilder::buildSourceGroups()
{
    moSourceGroups.clear();
    moSourceGroups.push_back(captionsOf({{2, 96}, {0, 103}, {1, 102}, {3, 99}}));
    moSourceGroups.push_back(captionsOf({{16, 92}, {4, 97}, {5, 101}, {6, 93}}));
    moSourceGroups.push_back(captionsOf({{11, 91}, {7, 95}, {8, 97}, {12, 98}, {9, 100}, {10, 94}, {13, 93}}));
    moSourceGroups.push_back(captionsOf({{14, 104}, {15, 105}}));
}

void clsExpressionBuilder::buildGroupItems()
{
    moGroupItems = {
        listOf({{1, "FONT_COURIER_NEW"}}),
        listOf({{2, "FONT_SIZE_BIG"}, {1, "FONT_SIZE_MEDIUM"}, {0, "FONT_SIZE_SMALL"}}),
        listOf({{0, "COLOR_BLACK"}, {255, "COLOR_RED"}}),
        listOf({{-1, "TRUE"}, {0, "FALSE"}}),
        listOf({}), // date data fields
        listOf({}), // numeric data fields
        listOf({}), // text data fields
        listOf({{7, "CBool(variant)"}, {8, "CDate(variant)"}, {9, "CDbl(variant)"}, {10, "CLng(variant)"}}),
        listOf({{11, "Date()"}, {12, "DateSerial()"}, {13, "DateValue()"}, {14, "Time()"}, {15, "TimeSerial()"},
                {16, "TimeValue()"}}),
        listOf({{17, "Abs()"}, {18, "Atn()"}, {19, "Cos()"}, {20, "Exp()"}, {22, "Fix()"}, {23, "Int()"}, {21, "Log()"},
                {24, "Round()"}, {25, "Sgn()"}, {26, "Sin()"}, {27, "Sqr()"}, {28, "Tan()"},
                {75, "CalculateNewValueFromCurrentValue()"}}),
        listOf({{31, "IIf_(condition,true,false)"}, {29, "IsDate()"}, {30, "IsNumeric(variant)"}}),
        listOf({{32, "Avg(number)"}, {34, "Max(number)"}, {35, "Min(number)"}, {33, "Sum(number)"}}),
        listOf({{36, "RowNumber()"}, {37, "RowCount()"}, {73, "PageNumber()"}, {74, "CountRowsWithValue()"},
                {76, "GetValueForVariable()"}, {77, "GetValueForVariableIfValueDef()"}, {78, "GetValueOfControl()"},
                {79, "PageCount()"}, {80, "LastPage()"}}),
        listOf({{38, "Asc(string)"}, {39, "AscW(string)"}, {40, "Chr()"}, {41, "ChrW()"}, {61, "FStr()"},
                {42, "Hex()"}, {43, "InStr()"}, {44, "InStrRev()"}, {46, "LCase()"}, {47, "Left()"}, {48, "Len()"},
                {49, "LTrim()"}, {50, "Mid()"}, {51, "Oct()"}, {52, "Replace()"}, {53, "Right()"}, {54, "RTrim()"},
                {55, "Space()"}, {57, "StrComp()"}, {58, "String()"}, {59, "StrReverse()"}, {60, "Trim()"}}),
        listOf({{68, "="}, {66, ">"}, {67, "<"}, {69, "<>"}, {70, "AND"}, {71, "OR"}, {72, "NOT"}}),
        listOf({{62, "+"}, {63, "-"}, {64, "*"}, {65, "/"}, {650, "MOD"}}),
        listOf({}), // Boolean data fields
    };
    fillDataFieldGroups(*moGroupItems[5], *moGroupItems[4], *moGroupItems[6], *moGroupItems[16]);
}

void clsExpressionBuilder::fillDataFieldGroups(clsKeyValueList& numeric, clsKeyValueList& date,
                                               clsKeyValueList& text, clsKeyValueList& boolean)
{
    if (!moDataFields)
        return;
    for (qint32 i = moDataFields->getCount(); i >= 1; --i) {
        const auto field = moDataFields->item(i);
        clsKeyValueList* group = nullptr;
        switch (field->getType()) {
        case 5: group = &numeric; break;
        case 7: group = &date; break;
        case 8: group = &text; break;
        case 11: group = &boolean; break;
        default: break;
        }
        if (group)
            group->add(QString::number(i), field->getSuppliedName());
    }
    // Shown by name, whatever order the host declared them in.
    for (clsKeyValueList* group : {&numeric, &date, &text, &boolean})
        group->sortByValue();
}

void clsExpressionBuilder::buildFunctionDescriptions()
{
    moFunctionDescriptions->removeAll();
    for (const Pair& row : functionSignatures) {
        QString signature = QString::fromUtf8(row.text);
        if (row.key == rowCountItem)
            signature += QStringLiteral("\r\n") + clsMultiLanguageSupport::text(lateFunctionText);
        moFunctionDescriptions->add(std::make_shared<clsStringLongItem>()->init(signature, -1), QString::number(row.key));
    }
}
