#include "TemplatePrintEngine.h"

#include "AggregateRun.h"
#include "ControlValues.h"
#include "ExpressionPageView.h"
#include "TrimSpaces.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsExpressionsEvaluator.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "frmListener.h"

#include <QRegularExpression>

using namespace ControlValues;

namespace {
const QString engineSource = QStringLiteral("Tarrow10.clsPrintJob");

// Passes that count the pages at most: a layout whose count never holds (a line shown only on
// the last page that starts another page) prints with the last count.
constexpr qint32 maximumCountingPasses = 4;

QString fieldKey(const QString& id)
{
    return trimSpaces(id).toLower();
}

// Functions that read the rows of a loop section.
const QRegularExpression& rowFunctionPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(\bcountRowsWithValue\b|\brow(Count|Number)\s*\(\s*[^)\s])re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& pageCountPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\b(pageCount|lastPage)\b)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The loop section above the control; empty when it lies in none.
QString loopOf(const clsTree& tree, std::shared_ptr<IGeneralControl> control)
{
    for (qint32 steps = 0; control && steps < tree.getCount(); ++steps) {
        control = inTree(tree, control->getContainerId());
        auto asSection = control ? section(control) : nullptr;
        if (asSection && asSection->getType() == IContainer::TypeLoop)
            return control->getId();
    }
    return {};
}
}

void TemplatePrintEngine::install()
{
    clsPrintJob::setFactory([] { return std::make_shared<TemplatePrintEngine>(); });
}

void TemplatePrintEngine::loadTemplate(const QString& vsFilePath)
{
    frmListener listener;
    clsTemplateParser parser;
    auto evaluator = std::make_shared<clsExpressionsEvaluator>();
    parser.setExpressionsEvaluator(evaluator);
    // The integrity value that the designer may write guards its own editing, not printing.
    auto page = parser.parse(vsFilePath, true, &listener, clsTemplateParser::TemporaryOptionsWord);
    moPage = page;
    moEvaluator = evaluator;
    moPageView = std::make_shared<ExpressionPageView>(page);
    moLayout = std::make_unique<TicketLayout>(*page);
    maRowReaders.clear();
    mbCountsPages = false;
    auto expressions = page->getExpressions();
    for (qint32 i = 1; i <= expressions->getCount(); ++i) {
        auto expression = expressions->item(i);
        if (!expression)
            continue;
        if (rowFunctionPattern().match(expression->getValue()).hasMatch())
            maRowReaders.insert(expression->getId());
        if (pageCountPattern().match(expression->getValue()).hasMatch())
            mbCountsPages = true;
    }
    findAggregates();
}

void TemplatePrintEngine::findAggregates()
{
    maAggregates.clear();
    maLoopAggregates.clear();
    const clsTree& tree = *moPage->getControls();
    auto expressions = moPage->getExpressions();
    for (qint32 i = 1; i <= tree.getCount(); ++i) {
        auto node = tree.item(i);
        auto control = node ? ControlValues::control(node->getData()) : nullptr;
        auto asLeaf = control ? leaf(control) : nullptr;
        if (!asLeaf || asLeaf->getType() != INonContainer::TypeAggregationDataTextBox)
            continue;
        auto expression = expressions->item(trimSpaces(asLeaf->getValue()->getExpressionId()));
        auto run = std::make_shared<AggregateRun>(control, expression, *moEvaluator, moPageView);
        maAggregates[control->getId()] = run;
        const QString loop = loopOf(tree, control);
        maLoopAggregates[loop].push_back(run);
    }
}

void TemplatePrintEngine::beginData()
{
    maRows.clear();
    maOpenRow.clear();
}

void TemplatePrintEngine::setDataFieldValue(const QString& vsId, const Variant& vvntValue, qint32, qint16)
{
    maOpenRow.insert(fieldKey(vsId), vvntValue);
}

void TemplatePrintEngine::endDataRow()
{
    maRows.append(maOpenRow);
    maOpenRow.clear();
}

void TemplatePrintEngine::printDocument(qint32 vlCopies, const QString&, const QString&, qint32,
                                        const std::shared_ptr<IRealPrinter>& voPrinter)
{
    const QString source = engineSource + QStringLiteral(".printDocument()");
    if (!moPage || !moEvaluator || !moLayout || !voPrinter)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    TicketPrintPass::Template shape;
    shape.page = moPage.get();
    shape.evaluator = moEvaluator.get();
    shape.pageView = moPageView;
    shape.layout = moLayout.get();
    shape.rowReaders = &maRowReaders;
    shape.aggregates = &maAggregates;
    shape.loopAggregates = &maLoopAggregates;
    qint32 pageCount = -1;
    if (mbCountsPages) {
        // What prints may depend on the count (a line shown only on several pages), so the
        // pages are counted again with the last count until the count holds.
        pageCount = 1;
        for (qint32 pass = 0; pass < maximumCountingPasses; ++pass) {
            TicketPrintPass counting(shape, maRows, nullptr, pageCount);
            counting.run();
            const qint32 counted = counting.getPageCount();
            if (counted == pageCount)
                break;
            pageCount = counted;
        }
    }
    for (qint32 copy = 0; copy < std::max(1, vlCopies); ++copy) {
        TicketPrintPass pass(shape, maRows, voPrinter.get(), pageCount);
        pass.run();
    }
}
