#pragma once

#include "PageFeed.h"
#include "TicketLayout.h"
#include "Variant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AggregateRun;
class IExpressionPage;
class IProperty;
class IRealPrinter;
class clsExpressionsEvaluator;
class clsTemplatePage;

// One walk of a loaded template down its pages into a printer (or, without one, only to
// count the pages). The meaning of every rule it applies is written down once, with the
// engine (TemplatePrintEngine.h).
class TicketPrintPass {
public:
    using DataRow = QHash<QString, Variant>; // keyed by the lower-case field id

    struct Template {
        clsTemplatePage* page = nullptr;
        clsExpressionsEvaluator* evaluator = nullptr;
        std::shared_ptr<IExpressionPage> pageView;
        const TicketLayout* layout = nullptr;
        // Expressions that read the rows of loop sections, by id: the rows are filled first.
        const QSet<QString>* rowReaders = nullptr;
        // The aggregation boxes by control id, and listed under the id of the loop section
        // they lie in ("" for none).
        std::map<QString, std::shared_ptr<AggregateRun>>* aggregates = nullptr;
        std::map<QString, std::vector<std::shared_ptr<AggregateRun>>>* loopAggregates = nullptr;
    };

    // vPageCount: the count of an earlier pass, -1 when unknown.
    TicketPrintPass(const Template& voTemplate, const QList<DataRow>& vaRows, IRealPrinter* voPrinter,
                    qint32 vPageCount);

    void run();
    qint32 getPageCount() const { return m_feed.getPageCount(); }

private:
    struct Flow {
        float offset = 0.0f; // printed minus designed position after the last band
        float cursor = 0.0f; // the line below the last band printed
    };
    // What a band's expressions say for the current row.
    struct Decision {
        bool prints = true;
        bool unknown = false;
    };

    // vUnknown: an enclosing section's expressions could not be evaluated, so every field
    // below prints as unknown.
    Flow printBands(const std::vector<TicketLayout::Band>& vBands, float vBase, float vCursor, bool vUnknown);
    float printBand(const TicketLayout::Band& vBand, float vTop, bool vUnknown);
    float printLoop(const TicketLayout::Band& vBand, float vTop, bool vUnknown);
    float printRows(const TicketLayout::Band& vBand, float vTop, bool vUnknown);
    // Gives every loop section one row per data row: copies of its leaf controls holding
    // their values for that row, as the row functions of the expressions read them. A value
    // that cannot be evaluated leaves the row readers unknown.
    void fillLoopRows(const TicketLayout::Band& vBand);
    bool m_rowsFilled = true;
    Decision decide(const TicketLayout::Band& vBand);
    // Where a band prints and whether it does, as its expressions say on the page it starts on.
    struct Placement {
        Decision decision;
        bool mayShift = true;
        bool mayShiftUnknown = false;
        float top = 0.0f;
    };
    // Where the band's first line lies below its top, and the page lines it spans, as designed.
    static std::pair<float, float> firstLine(const TicketLayout::Band& vBand);
    // A flag's value for the row at hand; vNeutral when it has none, or when it cannot be
    // evaluated, which also sets vUnknown.
    bool flag(const std::shared_ptr<IProperty>& voProperty, const std::shared_ptr<IGeneralControl>& voControl,
              bool vNeutral, bool& vUnknown);

    // A row's fields as they print for the page number at hand.
    struct RowText {
        struct Placed {
            const TicketLayout::Field* field;
            QStringList lines;
        };
        std::vector<Placed> placed; // the fields shown
        qsizetype lines = 1; // printer lines: the most of any field shown
        float pictureLines = 0.0f; // the tallest picture shown
        float designedLines = 1.0f; // the tallest field
        qint32 colour = 0;
    };
    RowText rowText(const TicketLayout::Row& vRow, bool vMayGrow, bool vUnknown);
    // The text a field prints, or nullopt when it cannot be evaluated.
    std::optional<QString> fieldText(const TicketLayout::Field& vField, bool& vVisible);
    // The property's value for the row at hand: its expression's result, else its own value
    // (Empty for none); nullopt when the expression cannot be evaluated.
    std::optional<Variant> valueOf(const std::shared_ptr<IProperty>& voProperty,
                                   const std::shared_ptr<IGeneralControl>& voControl);
    void useRow(qsizetype vRow);
    void setExtra(const QString& vsKey, const Variant& vValue);
    void setPageNumber(qint32 vPage);
    void staleResults();

    Template m_template;
    const QList<DataRow>& m_rows;
    PageFeed m_feed;
    qint32 m_pageCount;
    qint32 m_pageNumber = 0;
    qsizetype m_row = -2; // the data row the fields hold; -1 for none
};
