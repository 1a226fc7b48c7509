#pragma once

#include "clsPrintJob.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class ExpressionPageView;
class clsExpressionsEvaluator;
class clsTemplatePage;

// The print engine behind clsPrintJob: it prints a template with the data rows handed to it
// into the printer's callbacks, on one page, at character columns and line numbers. Every
// text row of the page becomes one printed line, its controls the line's fields in the order
// of their left edges: labels with their text, data text boxes with the value of the data
// field their value names (else their own value), pictures with their file path. Rows inside
// a loop section are printed once per data row, each repetition under the one before, and
// whatever lies below the loop moves down by the added repetitions; every other row takes
// the first data row's values. Rows in a larger font print in columns of their own wider
// cells.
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
    // One copy, whatever the copies and mode say. Raises 91 when no template is loaded;
    // the printer's errors are raised as they are.
    void printDocument(qint32 vlCopies, const QString& vsParameter1, const QString& vsParameter2, qint32 vlMode,
                       const std::shared_ptr<IRealPrinter>& voPrinter) override;

private:
    using DataRow = QHash<QString, Variant>; // keyed by the lower-case field id

    std::shared_ptr<clsTemplatePage> moPage;
    std::shared_ptr<clsExpressionsEvaluator> moEvaluator;
    std::shared_ptr<ExpressionPageView> moPageView;
    QList<DataRow> maRows;
    DataRow maOpenRow;
};
