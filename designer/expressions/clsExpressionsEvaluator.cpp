#include "clsExpressionsEvaluator.h"

#include "AggregationDataTextBox.h"
#include "ErrorHandling.h"
#include "INonContainer.h"
#include "LogCategories.h"
#include "NameCharacters.h"
#include "StringLiterals.h"
#include "TrimSpaces.h"

#include <QRegularExpression>
#include <QStringBuilder>
#include <QVarLengthArray>

#include <algorithm>

namespace {
const QString classSource = QStringLiteral("Designer.clsExpressionsEvaluator");

const QRegularExpression& lateFunctionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re((^|\W)rowCount(\s*\(|\s*$))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The last word of a piece before "(" is an aggregation function.
const QRegularExpression& aggregationPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(((^|[\s\\\/\+\-\*\(])sum(\s*\(|\s*$))|((^|[\s\\\/\+\-\*\(])avg(\s*\(|\s*$))|)re"
                       R"re(((^|[\s\\\/\+\-\*\(])max(\s*\(|\s*$))|((^|[\s\\\/\+\-\*\(])min(\s*\(|\s*$)))re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isNameCharacter(QChar c)
{
    return isFieldNameCharacter(c.unicode()) || c == QLatin1Char('"');
}

// A character lies inside a double-quoted literal when an odd number of quotes stands before it;
// a doubled quote inside a literal leaves the count odd after it, as it should.
bool insideStringLiteral(const QString& text, qsizetype pos)
{
    return QStringView(text).left(pos).count(QLatin1Char('"')) % 2 == 1;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// What the pattern's \s stands for.
bool isPatternBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The aggregation pattern's rule on an ASCII piece, which holds no "(": its last word, blanks
// after it allowed, is one of the four, at its start or after a blank or one of \ / + - *.
bool endsWithAggregationCall(QStringView piece)
{
    qsizetype end = piece.size();
    while (end > 0 && isPatternBlank(piece[end - 1].unicode()))
        --end;
    if (end < 3)
        return false;
    const QStringView name = piece.mid(end - 3, 3);
    if (name.compare(u"sum", Qt::CaseInsensitive) != 0 && name.compare(u"avg", Qt::CaseInsensitive) != 0
        && name.compare(u"max", Qt::CaseInsensitive) != 0 && name.compare(u"min", Qt::CaseInsensitive) != 0)
        return false;
    if (end == 3)
        return true;
    const char16_t before = piece[end - 4].unicode();
    return isPatternBlank(before) || before == u'\\' || before == u'/' || before == u'+' || before == u'-'
           || before == u'*';
}

// False only where the late function pattern cannot match: ASCII text without its name. Most
// expressions never compile the pattern; text beyond ASCII goes to it, for its letter case rules.
bool mayCallLateFunction(QStringView text)
{
    return !isAscii(text) || text.contains(u"rowcount", Qt::CaseInsensitive);
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// False only where the aggregation pattern cannot match: a piece of ASCII text naming none of
// the four functions. Spares the pattern for most pieces; text beyond ASCII goes to the
// pattern, whose letter case rules reach there.
bool mayCallAggregation(QStringView piece)
{
    if (piece.size() < 3)
        return false;
    if (!isAscii(piece))
        return true;
    for (qsizetype i = 0; i + 3 <= piece.size(); ++i) {
        const char16_t a = asciiLower(piece[i].unicode());
        if (a != u's' && a != u'a' && a != u'm')
            continue; // most letters start none of the names: the two after them go unread
        const char16_t b = asciiLower(piece[i + 1].unicode()), c = asciiLower(piece[i + 2].unicode());
        if ((a == u's' && b == u'u' && c == u'm') || (a == u'a' && b == u'v' && c == u'g') ||
            (a == u'm' && ((b == u'a' && c == u'x') || (b == u'i' && c == u'n'))))
            return true;
    }
    return false;
}

// QString::indexOf without regard to letter case. Where text and name are both ASCII only
// A-Z fold, so a plain scan gives the same answer; elsewhere folding reaches beyond ASCII
// (the Kelvin sign folds to k) and Qt's search answers.
qsizetype indexOfCaseBlind(const QString& text, const QString& name, qsizetype from, bool vbBothAscii)
{
    if (!vbBothAscii)
        return text.indexOf(name, from, Qt::CaseInsensitive);
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* n = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype size = name.size();
    const char16_t first = asciiLower(n[0]);
    for (qsizetype i = from; i + size <= text.size(); ++i) {
        if (asciiLower(t[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < size && asciiLower(t[i + k]) == asciiLower(n[k]))
            ++k;
        if (k == size)
            return i;
    }
    return -1;
}

// Every evaluator answers the same constants and none changes them: one table for the process.
const std::shared_ptr<clsConstants>& sharedConstants()
{
    static const std::shared_ptr<clsConstants> constants = std::make_shared<clsConstants>();
    return constants;
}

RaisedError notSet(const char* what)
{
    return RaisedError::vb(VbError::ObjectVariableNotSet, classSource + QLatin1Char('.') + QLatin1String(what));
}
}

clsExpressionsEvaluator::clsExpressionsEvaluator()
    : moConstants(sharedConstants()), moExtraData(std::make_shared<ExtraData>())
{
}

clsExpressionsEvaluator::~clsExpressionsEvaluator()
{
    moScriptControl.reset();
}

ExpressionEvalFunctions& clsExpressionsEvaluator::functions()
{
    if (!moFunctions)
        moFunctions = std::make_shared<ExpressionEvalFunctions>();
    return *moFunctions;
}

QString clsExpressionsEvaluator::dataFieldLookup(const QString& vsSuppliedName)
{
    // The name goes into a string literal: its quotes are doubled, so no name can end the
    // literal and add script text of its own.
    const QLatin1String head("oDf.item(\""), tail("\").getValue");
    if (!vsSuppliedName.contains(QLatin1Char('"')))
        return head % vsSuppliedName % tail;
    QString lookup;
    lookup.reserve(head.size() + 2 * vsSuppliedName.size() + tail.size());
    lookup += head;
    for (const QChar c : vsSuppliedName) {
        lookup += c;
        if (c == QLatin1Char('"'))
            lookup += c;
    }
    lookup += tail;
    return lookup;
}

const QString& clsExpressionsEvaluator::lookupOf(const QString& vsSuppliedName)
{
    if (msLookup.isNull() || vsSuppliedName != msLookupName) {
        msLookup = dataFieldLookup(vsSuppliedName);
        msLookupName = vsSuppliedName;
    }
    return msLookup;
}

void clsExpressionsEvaluator::bindAggregationArrays(const std::shared_ptr<IGeneralControl>& voControl)
{
    auto box = std::dynamic_pointer_cast<AggregationDataTextBox>(voControl);
    if (!box)
        throw RaisedError::vb(voControl ? VbError::TypeMismatch : VbError::ObjectVariableNotSet,
                              classSource + QStringLiteral(".bindAggregationArrays"));
    functions().moPreviousResults = box->getResultsPrevious();
    functions().moNumberOfValues = box->getNumberOfValues();
}

void clsExpressionsEvaluator::addScriptObjects(const std::shared_ptr<IExpressionPage>& voPage,
                                               const std::shared_ptr<IGeneralControl>& voControl)
{
    if (!voPage)
        throw notSet("addScriptObjects");
    auto fields = voPage->getDataFields();
    if (!fields)
        throw notSet("addScriptObjects");
    moScriptControl.addObject(QStringLiteral("oConstants"), moConstants, true);
    functions().moExtraData = moExtraData;
    moScriptControl.addObject(QStringLiteral("oFunctions"), moFunctions, true);
    moFunctions->moDataFields = fields;
    moFunctions->moControlBeingEvaluated = voControl;
    moScriptControl.addObject(QStringLiteral("oDf"), moFunctions->dataFieldsScript(), false);
}

bool clsExpressionsEvaluator::evaluateAtDesignTime(const QString& vsExpression)
{
    if (trimSpaces(vsExpression).isEmpty())
        return true;
    if (!parse(vsExpression))
        return false;
    try {
        moScriptControl.reset();
        if (!moControl)
            throw notSet("evaluateAtDesignTime");
        if (moControl->getControlFamilyType() == IGeneralControl::FamilyLeaf) {
            auto leaf = std::dynamic_pointer_cast<INonContainer>(moControl);
            if (leaf && leaf->getType() == INonContainer::TypeAggregationDataTextBox)
                bindAggregationArrays(moControl);
        }
        addScriptObjects(moTemplatePage, moControl);
        const QString source = classSource + QStringLiteral(".evaluateAtDesignTime()");
        if (parseLateEvaluationFunctions(vsExpression) && !mbMayUseLateEvaluationFunctions)
            throw RaisedError(FunctionNotAllowed, source);

        QString ready;
        std::shared_ptr<clsArrayDouble> results;
        std::shared_ptr<clsArrayInteger> counts;
        const qint16 n = parseAggregationFunctions(vsExpression, ready, results, counts);
        functions().moNumberOfValues = counts;
        functions().moPreviousResults = results;
        miNumOfAggregationFunctions = n;
        if (n > 0 && !mbMayUseAggregationFunctions)
            throw RaisedError(FunctionNotAllowed, source);

        const QString aggregated = ready;
        moDataFieldsUsed = extractDataFieldsFromExpressionValue(aggregated, ready);
        moScriptControl.evaluate(ready);
        moScriptControl.reset();
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsExpressionsEvaluator.evaluateAtDesignTime");
        return false;
    }
}

bool clsExpressionsEvaluator::parseLateEvaluationFunctions(const QString& vsExpression)
{
    // A call written in a literal is text, as in the two rewrites.
    const QString masked = maskStringLiterals(vsExpression);
    return mayCallLateFunction(masked) && lateFunctionPattern().match(masked).hasMatch();
}

qint16 clsExpressionsEvaluator::parseAggregationFunctions(const QString& vsExpression, QString& vsReady,
                                                          std::shared_ptr<clsArrayDouble>& voResults,
                                                          std::shared_ptr<clsArrayInteger>& voCounts)
{
    // No piece can call one where the whole text names none: the pieces would join again
    // into the text itself. Masking the literals names none anew, so the text as written
    // tells most texts apart before a masked copy is made.
    if (!mayCallAggregation(vsExpression)) {
        vsReady = vsExpression;
        return 0;
    }
    // Split at every "(" outside the literals; a piece is matched without its literals.
    const QString masked = maskStringLiterals(vsExpression);
    if (!mayCallAggregation(masked)) {
        vsReady = vsExpression;
        return 0;
    }
    QString ready;
    qint32 n = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype open = masked.indexOf(QLatin1Char('('), start);
        const qsizetype end = open < 0 ? masked.size() : open;
        const QString piece = vsExpression.mid(start, end - start);
        const QStringView maskedPiece = QStringView(masked).mid(start, end - start);
        // ASCII pieces, nearly all, are read without compiling the pattern.
        const bool calls = mayCallAggregation(maskedPiece)
                           && (isAscii(maskedPiece) ? endsWithAggregationCall(maskedPiece)
                                                    : aggregationPattern().match(maskedPiece.toString()).hasMatch());
        if (calls) {
            ready += piece + QLatin1Char('(') + QString::number(n) + QLatin1Char(',');
            n = Variant(n + 1).toInteger(); // more calls than a 16-bit count holds overflow
        } else {
            ready += piece;
            if (open >= 0)
                ready += QLatin1Char('(');
        }
        if (open < 0)
            break;
        start = open + 1;
    }
    vsReady = ready;
    if (n > 0) {
        voResults = std::make_shared<clsArrayDouble>();
        voResults->redim(n - 1);
        voCounts = std::make_shared<clsArrayInteger>();
        voCounts->redim(n - 1);
    }
    return static_cast<qint16>(n);
}

std::shared_ptr<clsStringList> clsExpressionsEvaluator::extractDataFieldsFromExpressionValue(const QString& vsExpression,
                                                                                             QString& vsReady)
{
    return extractDataFields(vsExpression, &vsReady);
}

std::shared_ptr<clsStringList> clsExpressionsEvaluator::dataFieldsOfExpressionValue(const QString& vsExpression)
{
    return extractDataFields(vsExpression, nullptr);
}

std::shared_ptr<clsStringList> clsExpressionsEvaluator::extractDataFields(const QString& vsExpression, QString* vsReady)
{
    auto used = std::make_shared<clsStringList>();
    if (!moTemplatePage)
        throw notSet("extractDataFieldsFromExpressionValue");
    const auto fields = moTemplatePage->getDataFields();
    if (!fields)
        throw notSet("extractDataFieldsFromExpressionValue");
    moFieldNames.follow(fields);
    if (!moFieldNames.namesAreWords() || !rewriteWords(vsExpression, vsReady, *used)) {
        QString ready = vsExpression;
        rewriteNameByName(*fields, ready, *used);
        if (vsReady)
            *vsReady = ready;
    }
    return used;
}

bool clsExpressionsEvaluator::rewriteWords(const QString& vsText, QString* vsReady, clsStringList& voUsed) const
{
    // Every name is a word of name characters, so a name stands whole exactly where a word
    // of the text (a longest run of name characters) is that name: one pass over the words
    // finds what the search name by name finds, the look-ups making no new words of names.
    struct Found {
        qsizetype start;
        qsizetype end;
        const DataFieldNames::Field* field;
    };
    QVarLengthArray<Found, 8> found;
    qsizetype readySize = vsText.size();
    bool inLiteral = false; // an odd number of quotes so far
    const QChar* text = vsText.constData();
    const qsizetype size = vsText.size();
    for (qsizetype i = 0; i < size;) {
        if (!isNameCharacter(text[i])) {
            // Beyond ASCII only A-Z fold to ASCII letters but for a few (the Kelvin sign is
            // a k): a text with one of those is searched name by name.
            if (text[i].unicode() >= 0x80 && QChar::toCaseFolded(text[i].unicode()) < 0x80)
                return false;
            ++i;
            continue;
        }
        const qsizetype start = i;
        const bool outsideLiterals = !inLiteral;
        bool quoted = false;
        for (; i < size && isNameCharacter(text[i]); ++i)
            if (text[i] == QLatin1Char('"')) {
                quoted = true;
                inLiteral = !inLiteral;
            }
        if (quoted || !outsideLiterals)
            continue;
        if (const auto* field = moFieldNames.find(QStringView(text + start, i - start))) {
            found.append(Found{start, i, field});
            readySize += field->lookup.size() - (i - start);
        }
    }
    if (vsReady && found.isEmpty()) {
        *vsReady = vsText;
    } else if (vsReady) {
        QString ready(readySize, Qt::Uninitialized);
        QChar* out = ready.data();
        qsizetype copied = 0;
        for (const Found& f : found) {
            out = std::copy(text + copied, text + f.start, out);
            out = std::copy(f.field->lookup.cbegin(), f.field->lookup.cend(), out);
            copied = f.end;
        }
        std::copy(text + copied, text + size, out);
        *vsReady = ready;
    }
    // Field by field in the page's order, each field's occurrences in the text's order.
    const auto byPosition = [](const Found& a, const Found& b) { return a.field->position < b.field->position; };
    if (!std::is_sorted(found.begin(), found.end(), byPosition))
        std::stable_sort(found.begin(), found.end(), byPosition);
    for (const Found& f : found)
        voUsed.add(f.field->id);
    return true;
}

void clsExpressionsEvaluator::rewriteNameByName(const clsDataFields& voFields, QString& vsText, clsStringList& voUsed)
{
    // In the page's order: an expression's record takes the list last first and the writer
    // writes the record last first, so a saved file keeps the order it was read in.
    bool textIsAscii = isAscii(vsText);
    for (qint32 f = 1; f <= voFields.getCount(); ++f) {
        const auto field = voFields.item(f);
        const QString name = field->getSuppliedName();
        if (name.isEmpty())
            continue;
        const bool nameIsAscii = isAscii(name); // and so is its look-up
        QString lookup; // made at the first rewrite of the name
        qsizetype p = 0; // 0-based here
        while (true) {
            p = indexOfCaseBlind(vsText, name, p, textIsAscii && nameIsAscii);
            if (p < 0)
                break;
            const qsizetype after = p + name.size();
            // A whole word outside the literals: a name written inside a text is that text.
            const bool rewrite = !insideStringLiteral(vsText, p) && (p == 0 || !isNameCharacter(vsText[p - 1])) &&
                                 (after >= vsText.size() || !isNameCharacter(vsText[after]));
            if (rewrite) {
                voUsed.add(field->getId());
                if (lookup.isNull())
                    lookup = lookupOf(name);
                vsText.replace(p, name.size(), lookup);
                textIsAscii = textIsAscii && nameIsAscii;
                p += lookup.size() - 1; // on the look-up's last character
            } else {
                p += name.size() == 1 ? 1 : name.size() - 1;
            }
        }
    }
}

bool clsExpressionsEvaluator::evaluate(const std::shared_ptr<IProperty>& voProperty,
                                       const std::shared_ptr<IGeneralControl>& voControl,
                                       const std::shared_ptr<IExpressionPage>& voPage)
{
    const auto dropRuntimeUse = [&] {
        if (voControl)
            if (auto use = voControl->getRuntimeUse())
                use->setValue(Variant(false), true);
    };
    try {
        if (!voProperty)
            throw notSet("evaluate");
        const QString id = voProperty->getExpressionId();
        if (trimSpaces(id).isEmpty())
            return true;
        if (!voPage || !voPage->getExpressions())
            throw notSet("evaluate");
        auto expression = voPage->getExpressions()->item(id);
        if (!expression)
            throw RaisedError(ExpressionNotFound, classSource + QStringLiteral(".evaluate()"));
        Variant value;
        if (expression->getState() != 0) {
            moScriptControl.reset();
            if (expression->getUsesAggregationFunctions())
                bindAggregationArrays(voControl);
            addScriptObjects(voPage, voControl);
            value = moScriptControl.evaluate(expression->getValue());
            moScriptControl.reset();
            expression->setResult(value);
        } else {
            value = expression->getResult();
        }
        if (!voProperty->setValue(value, true))
            dropRuntimeUse();
        return true;
    } catch (...) {
        const RaisedError caught = RaisedError::current(classSource + QStringLiteral(".evaluate()"));
        try {
            dropRuntimeUse();
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsExpressionsEvaluator.evaluate");
        }
        throw caught;
    }
}

bool clsExpressionsEvaluator::isExpressionReadyToBeEvaluated(const QString& vsExpressionId,
                                                             const std::shared_ptr<clsExpressions>& voExpressions,
                                                             const std::shared_ptr<clsDataFields>& voDataFields)
{
    const QString source = classSource + QStringLiteral(".isExpressionReadyToBeEvaluated()");
    if (trimSpaces(vsExpressionId).isEmpty())
        return true;
    if (!voExpressions)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    auto expression = voExpressions->item(vsExpressionId);
    if (!expression)
        throw RaisedError(ExpressionNotFound, source);
    if (expression->getState() == 0)
        return true;
    const auto used = expression->getDataFieldsUsed();
    for (qint32 i = used ? used->getCount() - 1 : -1; i >= 0; --i) {
        auto field = voDataFields ? voDataFields->item(used->item(i)) : nullptr;
        if (!field)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
        if (field->getValueState() == 1 || field->getValueState() == 2)
            return false;
    }
    return true;
}

bool clsExpressionsEvaluator::isPropertyReadyToBeEvaluated(const std::shared_ptr<IProperty>& voProperty,
                                                           const std::shared_ptr<clsExpressions>& voExpressions,
                                                           const std::shared_ptr<clsDataFields>& voDataFields)
{
    if (!voProperty)
        throw notSet("isPropertyReadyToBeEvaluated");
    return isExpressionReadyToBeEvaluated(voProperty->getExpressionId(), voExpressions, voDataFields);
}
