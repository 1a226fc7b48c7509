#pragma once

#include "Variant.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AggregationDataTextBox;
class IExpressionPage;
class IGeneralControl;
class clsExpression;
class clsExpressionsEvaluator;

// The aggregate of one aggregation data text box over data rows. Each row runs the box's
// value expression once through the evaluator, so the function library updates the box's
// slots as it does at design time; the value shown is then the expression evaluated with
// every call replaced by its slot's aggregate: the sum, the sum over the count, the
// greatest or the least value so far. An average, greatest or least value over no row is
// Null. A failure of any row makes the run fail for good.
class AggregateRun {
public:
    AggregateRun(std::shared_ptr<IGeneralControl> voBox, std::shared_ptr<clsExpression> voExpression,
                 clsExpressionsEvaluator& voEvaluator, std::shared_ptr<IExpressionPage> voPage);

    // Back to no rows.
    void reset();
    // Adds the row whose values the page's data fields hold now.
    void addRow();
    // The value over the rows added so far; nullopt when the run failed.
    std::optional<Variant> value();
    const std::shared_ptr<IGeneralControl>& getBox() const { return moBox; }

private:
    enum class Kind { Sum, Average, Maximum, Minimum };
    struct Call {
        qsizetype start = 0; // the function name's first character
        qsizetype end = 0; // past the closing parenthesis
        qint32 slot = 0;
        Kind kind = Kind::Sum;
    };
    void findCalls();
    QString literalOf(const Call& call) const;
    std::optional<Variant> evaluate(const QString& vsText);

    std::shared_ptr<IGeneralControl> moBox;
    AggregationDataTextBox* moAggregation = nullptr;
    std::shared_ptr<clsExpression> moExpression;
    clsExpressionsEvaluator& moEvaluator;
    std::shared_ptr<IExpressionPage> moPage;
    QString msText; // the evaluation-ready text as loaded
    std::vector<Call> maCalls;
    bool mbFailed = false;
};
