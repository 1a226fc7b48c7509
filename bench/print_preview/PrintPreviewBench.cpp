// The preview of a ticket with a header, a loop section of data rows with four data boxes
// and a footer with three aggregation boxes must take under 50 ms at 1,000 rows, as the
// user waits for it: from printDocument into the design-time printer to the preview window
// shown with its pages drawn (offscreen or on the display the program is given), and stay
// linear in the rows (500 to 1,000 rows: at most twice the time plus 20 %). Closing the
// window is not timed. The work is all on the program's one thread and waits on nothing, so
// on an idle machine the wait is that thread's CPU time; the bounds are checked on it, as
// the shared machine gives a process a share of a core only. The wall time is printed
// beside it. The program checks both bounds after the run and prints PASS or FAIL.
#include "ControlValues.h"
#include "FixedCellMeasurer.h"
#include "MedianReporter.h"
#include "TemplatePrintEngine.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsPrinterPreviewDesignTime.h"
#include "clsStringList.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsUtilities.h"
#include "frmPageViewerPreview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Notes the first expose of the window it watches; the window has drawn itself by the time
// the event has been delivered.
class ExposeWatch : public QObject {
public:
    bool exposed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            exposed = true;
        return false;
    }
};

// The preview window the printer's end showed: the one top-level window shown.
QWidget* shownPreview()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmPageViewerPreview*>(top) && top->isVisible())
            return top;
    return nullptr;
}

// The ticket, written once to a template file.
QString writeTicket(const QTemporaryDir& folder)
{
    FixedCellMeasurer cells;
    auto page = std::make_shared<clsTemplatePage>();
    page->addListenerTemplate(&cells);
    auto fields = page->getDataFields();
    fields->add(QStringLiteral("Item"), 8, QString(), 12);
    fields->add(QStringLiteral("Quantity"), 5, 0, 4);
    fields->add(QStringLiteral("Price"), 5, 0, 8);
    fields->add(QStringLiteral("Code"), 8, QString(), 6);
    page->CreateContainer(0, 0, 0, QString());
    bool raise = false;
    auto section = [&](float top, qint32 type, float height) {
        auto s = page->CreateContainer(0, top, type, QString());
        ControlValues::put(s->getHeight(), height);
    };
    auto leaf = [&](float left, float top, float width, qint32 type, const QString& field) {
        auto c = page->createNonContainer(left, top, 1, width, type, field, raise);
        ControlValues::put(c->getWidth(), width);
        return c;
    };
    section(0, 0, 2);
    ControlValues::put(ControlValues::leaf(leaf(0, 0, 8, INonContainer::TypeLabel, {}))->getValue(),
                       QStringLiteral("THE SHOP"));
    section(2, 1, 2);
    section(2, 2, 1);
    leaf(0, 2, 12, INonContainer::TypeDataTextBox, QStringLiteral("Item"));
    leaf(13, 2, 4, INonContainer::TypeDataTextBox, QStringLiteral("Quantity"));
    leaf(18, 2, 8, INonContainer::TypeDataTextBox, QStringLiteral("Price"));
    leaf(27, 2, 6, INonContainer::TypeDataTextBox, QStringLiteral("Code"));
    section(4, 0, 2);
    const QStringList totals = {QStringLiteral("Sum(Price)"), QStringLiteral("Avg(Price)"), QStringLiteral("Max(Quantity)")};
    for (qsizetype i = 0; i < totals.size(); ++i) {
        auto box = leaf(static_cast<float>(i) * 10.0f, 4, 8, INonContainer::TypeAggregationDataTextBox, {});
        auto expression = page->createExpression(box, ControlValues::leaf(box)->getValue(), totals[i], 1);
        expression->setNumOfAggregationFunctions(1);
        expression->getDataFieldsUsed()->add(i == 2 ? QStringLiteral("Quantity") : QStringLiteral("Price"));
    }
    const QString file = folder.filePath(QStringLiteral("ticket.tpl"));
    clsTemplateParser().saveTemplate(file, page, 0);
    page->addListenerTemplate(nullptr);
    return file;
}

QString& ticketFile()
{
    static QString file;
    return file;
}

void preview(benchmark::State& state)
{
    TemplatePrintEngine engine;
    engine.loadTemplate(ticketFile());
    engine.beginData();
    for (qint64 row = 0; row < state.range(0); ++row) {
        engine.setDataFieldValue(QStringLiteral("Code"), QStringLiteral("C%1").arg(row), 8, 6);
        engine.setDataFieldValue(QStringLiteral("Price"), 1.25 + static_cast<double>(row % 7), 5, 8);
        engine.setDataFieldValue(QStringLiteral("Quantity"), static_cast<qint32>(row % 5 + 1), 5, 4);
        engine.setDataFieldValue(QStringLiteral("Item"), QStringLiteral("Item %1").arg(row), 8, 12);
        engine.endDataRow();
    }
    qint64 lines = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto printer = std::make_shared<clsPrinterPreviewDesignTime>();
        printer->init(clsUtilities::UnitCharacters, 40, 30);
        engine.printDocument(0, QString(), QString(), 3, printer);
        // The printer's end shows the window.
        printer.reset();
        QWidget* window = shownPreview();
        if (!window || !window->windowHandle()) {
            state.SkipWithError("no preview window was shown");
            break;
        }
        ExposeWatch watch;
        window->windowHandle()->installEventFilter(&watch);
        QDeadlineTimer deadline(10000);
        while (!watch.exposed && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        if (!watch.exposed) {
            state.SkipWithError("the preview window was never exposed");
            break;
        }
        lines = static_cast<frmPageViewerPreview*>(window)->lines().size() - 1; // less the line template
        window->removeEventFilter(&watch);
        delete window;
    }
    if (lines >= 0 && lines < state.range(0))
        state.SkipWithError("fewer lines than rows");
}

constexpr qint64 half = 500;
constexpr qint64 full = 1000;
BENCHMARK(preview)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As in the designer: the raster engine's large fills go to one thread of the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QTemporaryDir folder;
    ticketFile() = writeTicket(folder);
    // The window measures characters in the designer's cells, as the page viewer sets them.
    clsUtilities::instance()->setCharacterWidth(120.0f);
    clsUtilities::instance()->setCharacterHeight(240.0f);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.cpuMilliseconds["preview"];
    const auto& wall = reporter.milliseconds["preview"];
    bool ok = !reporter.failed && times.count(half) && times.count(full);
    if (ok) {
        const double atHalf = times.at(half);
        const double atFull = times.at(full);
        const double ratio = atFull / atHalf;
        const bool linear = ratio <= 2.0 * 1.2;
        const bool fast = atFull < 50.0;
        std::printf("\npreview shown (CPU): %.2f ms at %lld rows, %.2f ms at %lld rows, ratio %.2f"
                    " (bound: <= 2.4, under 50 ms) %s%s; wall %.2f and %.2f ms\n",
                    atHalf, static_cast<long long>(half), atFull, static_cast<long long>(full), ratio,
                    linear ? "linear" : "NOT LINEAR", fast ? "" : ", OVER 50 ms", wall.at(half), wall.at(full));
        ok = linear && fast;
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
