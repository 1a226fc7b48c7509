#pragma once

#include "TicketLayout.h"
#include "TicketPrintPass.h"
#include "clsPrintJob.h"

#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class AggregateRun;
class ExpressionPageView;
class clsExpressionsEvaluator;
class clsTemplatePage;

// The print engine behind clsPrintJob: it prints a template with the data rows handed to it
// into the printer's callbacks, at character columns and line numbers. What each part of a
// template means when printed:
//
// - Reading order. The root section's bands print top to bottom; a section holds either
//   sections or text rows of leaf controls, a row being the controls that share a top line,
//   printed left to right. Static sections print once, loop sections once per data row,
//   their loop rows stacked repetition under repetition; what lies below a loop moves down
//   by the repetitions it added (or up, for no rows).
// - Data fields. Inside a loop section the fields hold the values of the repetition's row.
//   Everywhere else they hold the first data row's values (the preview hands over rows that
//   all carry the same values); with no rows they are empty.
// - Expressions. Every control's value, visible and font-colour expressions (a row prints in
//   the colour of its first field shown) and every section's visible, runtimeUse, mayShift
//   and doublePrint expressions are evaluated by the designer's own evaluator for the row at
//   hand, with "pageNumber", "pageCount" (when an expression asks for it, passes that print
//   nothing count the pages first, each told the count of the one before, starting from 1,
//   until the count holds), "rowNumber" (1-based, the repetition's row) and "rowCount" (the
//   data rows) in its extra data and the control tree under "Controls".
// - Aggregation boxes. A box in a static section shows its aggregate over all data rows; a
//   box inside a loop section the running aggregate up to its repetition (AggregateRun).
// - Fitting. A value is cut to the whole columns of its width (the designer's own rule rounds
//   an odd width one character short; a ticket must not lose a digit), and without lineBreak
//   to its first line. With lineBreak it breaks at its line breaks and at blanks into lines
//   of its width, as many as the control's height holds, or all of them when its section
//   may grow vertically: the rows below then move down. The reader
//   loads every control's mayGrowHorizontally, and a leaf control's mayGrowVertically, as
//   false, so no value widens and only sections grow.
// - textJustification: 0 left, 1 centre, 2 right, within the control's columns.
// - Visible false hides a control (its row keeps its line) or a section. A section prints
//   only when visible and runtimeUse are both true; a hidden section gives its lines back:
//   the sections below it that may shift (mayShift) move up, one that may not keeps its
//   designed line. Nothing ever prints over what printed before it.
// - doublePrint prints the section twice, the second copy right under the first.
// - Replacement: a section that another one replaces prints only while the replacing
//   section's visible and runtimeUse say it does not print; otherwise the replacing section
//   prints in its place.
// - Pages. Lines past the page's height go on a new page (endPage, newPage); a line that
//   spans several page lines (a larger font, a picture) is not split across pages. A line's
//   fields read "pageNumber" as the page the line prints on: a row whose lines go on to
//   another page is read again there for them. A section's expressions read the page its
//   first line prints on; its mayShift, which places it, the page of its designed line (below
//   what printed before it). Rows in a larger font print in their own
//   wider cells. More pages in a row without a line than
//   PageFeed::maximumSkippedPages (a section many pages tall) fail the print with an overflow
//   instead of paging without end.
// - Pictures go to the printer flagged as pictures, with their left column, width and height
//   (the printer shows a line that holds a picture as the picture alone).
// - Copies: printDocument prints max(1, copies) copies, each from a new page; its other
//   arguments are not used.
// - Loop rows. When an expression reads the rows of a loop section (countRowsWithValue,
//   rowCount or rowNumber given a loop section's id), every loop section is first given one
//   row per data row: copies of its leaf controls with their values for that row. Such an
//   expression thus sees all the rows, wherever it prints.
// Whatever cannot be evaluated (a failing expression, a result that is no truth value or
// colour where one is needed, a loop row whose values cannot be evaluated) prints as "#" over
// the field's width, never as a value; so do all fields below a section whose own
// expressions fail.
class TemplatePrintEngine : public clsPrintJob {
public:
    // Makes clsPrintJob::create() answer new engines.
    static void install();

    // The engine shows no texts of its own, so the language is not kept.
    void setDisplayLanguage(const QString&, const QStringList&) override {}
    // Reads the template through the template reader, its expressions ready to be
    // evaluated; the reader's errors are raised as they are.
    void loadTemplate(const QString& vsFilePath) override;
    // Discards the rows handed over so far.
    void beginData() override;
    void setDataFieldValue(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize) override;
    void endDataRow() override;
    // Raises 91 when no template is loaded; the printer's errors are raised as they are.
    void printDocument(qint32 vlCopies, const QString& vsParameter1, const QString& vsParameter2, qint32 vlMode,
                       const std::shared_ptr<IRealPrinter>& voPrinter) override;

private:
    using DataRow = TicketPrintPass::DataRow;

    void findAggregates();

    std::shared_ptr<clsTemplatePage> moPage;
    std::shared_ptr<clsExpressionsEvaluator> moEvaluator;
    std::shared_ptr<ExpressionPageView> moPageView;
    std::unique_ptr<TicketLayout> moLayout;
    QSet<QString> maRowReaders;
    bool mbCountsPages = false;
    std::map<QString, std::shared_ptr<AggregateRun>> maAggregates;
    std::map<QString, std::vector<std::shared_ptr<AggregateRun>>> maLoopAggregates;
    QList<DataRow> maRows;
    DataRow maOpenRow;
};
