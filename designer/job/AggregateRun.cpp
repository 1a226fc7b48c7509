#include "AggregateRun.h"

#include "AggregationDataTextBox.h"
#include "INonContainer.h"
#include "StringLiterals.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsExpression.h"
#include "clsExpressionsEvaluator.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// An aggregation call in evaluation-ready form: its slot number is the first argument.
const QRegularExpression& callPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\b(sum|avg|max|min)\s*\(\s*(\d+)\s*,)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The position past the parenthesis that closes the one before vFrom; -1 when none does.
qsizetype closingParenthesis(const QString& text, qsizetype vFrom)
{
    int depth = 1;
    bool quoted = false;
    for (qsizetype i = vFrom; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted; // a doubled quote closes and reopens
        else if (quoted)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i + 1;
    }
    return -1;
}

constexpr double lowest = -std::numeric_limits<double>::max();
constexpr double highest = std::numeric_limits<double>::max();
}

AggregateRun::AggregateRun(std::shared_ptr<IGeneralControl> voBox, std::shared_ptr<clsExpression> voExpression,
                           clsExpressionsEvaluator& voEvaluator, std::shared_ptr<IExpressionPage> voPage)
    : moBox(std::move(voBox)), moAggregation(dynamic_cast<AggregationDataTextBox*>(moBox.get())),
      moExpression(std::move(voExpression)), moEvaluator(voEvaluator), moPage(std::move(voPage))
{
    if (moExpression)
        msText = moExpression->getValue();
    findCalls();
    reset();
}

void AggregateRun::findCalls()
{
    mbFailed = !moAggregation || !moExpression;
    auto matches = callPattern().globalMatch(maskStringLiterals(msText));
    while (matches.hasNext()) {
        const auto match = matches.next();
        Call call;
        call.start = match.capturedStart(1);
        call.end = closingParenthesis(msText, match.capturedEnd(0));
        call.slot = match.captured(2).toInt();
        const QString name = match.captured(1).toLower();
        call.kind = name == QLatin1String("sum")   ? Kind::Sum
                    : name == QLatin1String("avg") ? Kind::Average
                    : name == QLatin1String("max") ? Kind::Maximum
                                                   : Kind::Minimum;
        if (call.end < 0)
            mbFailed = true;
        else
            maCalls.push_back(call);
    }
}

void AggregateRun::reset()
{
    if (!moAggregation)
        return;
    auto results = moAggregation->getResultsPrevious();
    auto counts = moAggregation->getNumberOfValues();
    try {
        for (const Call& call : maCalls) {
            const double start = call.kind == Kind::Maximum   ? lowest
                                 : call.kind == Kind::Minimum ? highest
                                                              : 0.0;
            results->setItem(call.slot, start);
            counts->setItem(call.slot, 0);
        }
    } catch (...) {
        mbFailed = true;
    }
}

std::optional<Variant> AggregateRun::evaluate(const QString& vsText)
{
    if (mbFailed)
        return std::nullopt;
    auto asLeaf = std::dynamic_pointer_cast<INonContainer>(moBox);
    try {
        moExpression->setValue(vsText);
        moExpression->setState(2);
        moEvaluator.evaluate(asLeaf->getValue(), moBox, moPage);
        // The result as evaluated: the property turns a Null into "no value".
        const Variant result = moExpression->getResult();
        moExpression->setValue(msText);
        return result;
    } catch (...) {
        moExpression->setValue(msText);
        mbFailed = true;
        return std::nullopt;
    }
}

void AggregateRun::addRow()
{
    evaluate(msText);
}

QString AggregateRun::literalOf(const Call& call) const
{
    const double result = moAggregation->getResultsPrevious()->getItem(call.slot);
    const qint16 count = moAggregation->getNumberOfValues()->getItem(call.slot);
    double value = result;
    switch (call.kind) {
    case Kind::Sum:
        break;
    case Kind::Average:
        if (count == 0)
            return QStringLiteral("Null");
        value = result / count;
        break;
    case Kind::Maximum:
        if (result == lowest)
            return QStringLiteral("Null");
        break;
    case Kind::Minimum:
        if (result == highest)
            return QStringLiteral("Null");
        break;
    }
    if (!std::isfinite(value))
        return QStringLiteral("Null");
    return QLatin1Char('(') + QString::number(value, 'g', 17) + QLatin1Char(')');
}

std::optional<Variant> AggregateRun::value()
{
    if (mbFailed)
        return std::nullopt;
    QString text;
    qsizetype at = 0;
    try {
        for (const Call& call : maCalls) {
            if (call.start < at)
                continue; // inside a call already replaced
            text += msText.mid(at, call.start - at) + literalOf(call);
            at = call.end;
        }
    } catch (...) {
        mbFailed = true;
        return std::nullopt;
    }
    text += msText.mid(at);
    return evaluate(text);
}
