// Opening and saving a template beside pugixml's own work on the same bytes, as a user meets
// them: the goals are ratios, so a busy machine slows both sides alike.
//   open a generated 10,000-control template, warm  <= 5 x pugixml's parse of the file
//   the first open in a fresh process                <= 1.5 x pugixml's first parse in one
//   save it                                          <= 1.2 x pugixml's durable save of the document
//                                                       (both written, synced and renamed; in turns)
//   open a 20-control ticket, warm                   <= 3 x pugixml's parse
//   the whole process's peak after opening the big one <= 1.5 x pugixml's in a plain process
// and, beside them with no goal, the warm open of the big template on a page of 40 data fields.
// Warm figures are medians of back-to-back runs, the two sides taking turns. The first open
// and the peak come from fresh processes, one per side and round, the sides taking turns:
// the designer's is this program run again, pugixml's a program of pugixml alone.
#include "BenchSupport.h"
#include "NumberedLanguage.h"
#include "ProgramHeap.h"
#include "ControlValues.h"
#include "FontConfigWarmUp.h"
#include "RaisedError.h"
#include "WindowFonts.h"
#include "clsDataFields.h"
#include "clsExpressionsEvaluator.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "frmListener.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>

using namespace ControlValues;

namespace {

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Both sides in turns, the first of each round changing, so a busy stretch of the machine
// (or of its disk) falls on both: the medians of each side's times. setUp, when given, runs
// untimed before every run of either side; the first warmUpRounds rounds are not counted.
std::pair<double, double> interleavedMedians(int rounds, const std::function<void()>& ours,
                                             const std::function<void()>& theirs,
                                             const std::function<void()>& setUp = {}, int warmUpRounds = 0)
{
    std::vector<double> ourTimes;
    std::vector<double> theirTimes;
    const auto timed = [&](const std::function<void()>& side) {
        if (setUp)
            setUp();
        return millisecondsOf(side);
    };
    for (int i = 0; i < warmUpRounds + rounds; ++i) {
        double ourTime = 0;
        double theirTime = 0;
        if (i % 2 == 0) {
            ourTime = timed(ours);
            theirTime = timed(theirs);
        } else {
            theirTime = timed(theirs);
            ourTime = timed(ours);
        }
        if (i < warmUpRounds)
            continue;
        ourTimes.push_back(ourTime);
        theirTimes.push_back(theirTime);
    }
    return {median(ourTimes), median(theirTimes)};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A seed page made through the page itself, so the file is what the designer writes: a
// static section with a row of a label and a data box, and a loop section whose row holds
// one data box. The generator below repeats its elements.
QByteArray seedFile(const QString& path)
{
    FixedCells cells;
    auto page = std::make_shared<clsTemplatePage>();
    page->addListenerTemplate(&cells);
    page->getDataFields()->add(QStringLiteral("Total"), 5, Variant::null(), 10);
    auto root = page->CreateContainer(0, 0, 0, QString());
    put(root->getHeight(), 20.0f);
    page->setHeight(20.0f);
    auto fixed = page->CreateContainer(0, 0, IContainer::TypeStatic, QString());
    put(fixed->getHeight(), 4.0f);
    auto loop = page->CreateContainer(0, 5, IContainer::TypeLoop, QString());
    put(loop->getHeight(), 4.0f);
    auto loopRow = page->CreateContainer(0, 5, IContainer::TypeLoopRow, QString());
    put(loopRow->getHeight(), 3.0f);
    bool raise = false;
    auto label = page->createNonContainer(0, 0, 1, 6, INonContainer::TypeLabel, QString(), raise);
    auto box = page->createNonContainer(8, 0, 1, 10, INonContainer::TypeDataTextBox, QStringLiteral("Total"), raise);
    auto loopBox = page->createNonContainer(0, 5, 1, 10, INonContainer::TypeDataTextBox, QStringLiteral("Total"), raise);
    if (!fixed || !loop || !loopRow || !label || !box || !loopBox) {
        std::fprintf(stderr, "the seed page could not be built\n");
        std::exit(2);
    }
    put(label->getProperty("value"), QStringLiteral("Label"));
    clsTemplateParser writer;
    writer.saveTemplate(path, page, 0);
    return readAll(path);
}

class Renumber {
public:
    explicit Renumber(int first) : m_next(first) {}
    QByteArray next() { return "D" + QByteArray::number(m_next++); }

private:
    int m_next;
};

pugi::xml_node propertyOf(pugi::xml_node control, const char* id)
{
    return control.child("properties").find_child_by_attribute("property", "id", id);
}

void setProperty(pugi::xml_node control, const char* id, const std::string& value)
{
    propertyOf(control, id).attribute("value").set_value(value.c_str());
}

// A document as the generator writes it.
QByteArray savedBytes(const pugi::xml_document& doc)
{
    struct Bytes : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
    } out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.bytes;
}

// The seed grown to `leaves` leaf controls: 90 % in the static section (rows of a label
// and a data box), the rest data boxes of the loop row, one per row. Every data box has an
// expression of its own, as the designer gives one to each.
QByteArray generate(const QByteArray& seed, int leaves)
{
    pugi::xml_document doc;
    doc.load_buffer(seed.constData(), size_t(seed.size()));
    pugi::xml_node tpl = doc.document_element();
    pugi::xml_node expressions = tpl.child("expressions");
    const pugi::xml_node expressionSeed = expressions.first_child();
    pugi::xml_node root = tpl.child("controls").child("control");
    pugi::xml_node fixed = root.child("controls").first_child();
    pugi::xml_node loop = fixed.next_sibling();
    pugi::xml_node loopRow = loop.child("controls").first_child();
    pugi::xml_node fixedChildren = fixed.child("controls");
    pugi::xml_node loopChildren = loopRow.child("controls");
    const pugi::xml_node labelSeed = fixedChildren.first_child();
    const pugi::xml_node boxSeed = labelSeed.next_sibling();
    const pugi::xml_node loopBoxSeed = loopChildren.first_child();

    pugi::xml_document scratch;
    pugi::xml_node kept = scratch.append_child("kept");
    const pugi::xml_node label = kept.append_copy(labelSeed);
    const pugi::xml_node box = kept.append_copy(boxSeed);
    const pugi::xml_node loopBox = kept.append_copy(loopBoxSeed);
    const pugi::xml_node expression = kept.append_copy(expressionSeed);
    while (fixedChildren.first_child())
        fixedChildren.remove_child(fixedChildren.first_child());
    while (loopChildren.first_child())
        loopChildren.remove_child(loopChildren.first_child());
    while (expressions.first_child())
        expressions.remove_child(expressions.first_child());

    Renumber ids(1000);
    auto addBox = [&](pugi::xml_node into, const pugi::xml_node& like, int top, int left) {
        pugi::xml_node made = into.append_copy(like);
        const QByteArray id = ids.next();
        const QByteArray expressionId = ids.next();
        made.attribute("id").set_value(id.constData());
        setProperty(made, "posTop", std::to_string(top));
        setProperty(made, "posLeft", std::to_string(left));
        propertyOf(made, "value").attribute("expressionId").set_value(expressionId.constData());
        pugi::xml_node e = expressions.append_copy(expression);
        e.attribute("id").set_value(expressionId.constData());
        e.child("controls").child("control").attribute("id").set_value(id.constData());
    };
    const int fixedLeaves = leaves * 9 / 10;
    const int fixedRows = (fixedLeaves + 1) / 2;
    for (int i = 0; i < fixedLeaves; ++i) {
        const int row = i / 2;
        if (i % 2 == 0) {
            pugi::xml_node made = fixedChildren.append_copy(label);
            made.attribute("id").set_value(ids.next().constData());
            setProperty(made, "posTop", std::to_string(row));
        } else {
            addBox(fixedChildren, box, row, 8);
        }
    }
    const int loopRows = leaves - fixedLeaves;
    for (int i = 0; i < loopRows; ++i)
        addBox(loopChildren, loopBox, i, 0);
    setProperty(fixed, "height", std::to_string(fixedRows + 1));
    setProperty(loopRow, "height", std::to_string(loopRows + 1));
    setProperty(loop, "height", std::to_string(loopRows + 2));
    setProperty(loop, "posTop", std::to_string(fixedRows + 2));
    setProperty(root, "height", std::to_string(fixedRows + loopRows + 6));

    return savedBytes(doc);
}

// The same template for a page of `fields` data fields, as real tickets have tens of them:
// each expression reads two of them, the fields taking turns.
QByteArray withDataFields(const QByteArray& bytes, int fields)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    pugi::xml_node tpl = doc.document_element();
    pugi::xml_node declared = tpl.child("dataFields");
    const auto nameOf = [](int i) { return "Field" + std::to_string(i + 1); };
    for (int i = 0; i < fields; ++i) {
        pugi::xml_node field = declared.append_child("dataField");
        const std::string name = nameOf(i);
        field.append_attribute("id").set_value(name.c_str());
        field.append_attribute("suppliedName").set_value(name.c_str());
        field.append_attribute("type").set_value("8");
        field.append_attribute("size").set_value("20");
    }
    int next = 0;
    for (pugi::xml_node e : tpl.child("expressions").children("expression")) {
        const std::string first = nameOf(next++ % fields);
        const std::string second = nameOf(next++ % fields);
        e.child("value").text().set((first + " & \" \" & " + second).c_str());
        pugi::xml_node used = e.child("dataFields");
        while (used.first_child())
            used.remove_child(used.first_child());
        used.append_child("dataField").append_attribute("id").set_value(second.c_str());
        used.append_child("dataField").append_attribute("id").set_value(first.c_str());
    }
    return savedBytes(doc);
}

// As a design job opens it: a measurer and a reader of its own.
std::shared_ptr<clsTemplatePage> open(const QString& path)
{
    frmListener measurer;
    clsTemplateParser parser;
    parser.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    return parser.parse(path, false, &measurer, 0);
}

void pugiParse(const QString& path)
{
    // Read whole, then parsed, as the reader does.
    const QByteArray bytes = readAll(path);
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        std::exit(3);
}

// Durable as the designer's save: written to a temporary file beside the target, synced to
// the disk and renamed over it (QSaveFile's commit).
void pugiDurableSave(const pugi::xml_document& doc, const QString& path)
{
    struct Bytes : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
    } out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.bytes) != out.bytes.size() || !file.commit())
        std::exit(4);
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A side's figure from a process of its own: what it printed, -1 when it failed. The
// designer's side is this program again; pugixml's is a program of pugixml alone, so its
// process carries none of Qt.
double childFigure(const QString& side, const QString& what, const QString& path)
{
    QProcess child;
    if (side == QStringLiteral("pugixml"))
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/template_file_pugixml"), {what, path});
    else
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), what, path});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double figure = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? figure : -1;
}

// The median figure of each side over fresh processes, the sides taking turns; false when
// a process failed.
bool freshProcesses(int rounds, const QString& what, const QString& path, double& ours, double& theirs)
{
    std::vector<double> designer;
    std::vector<double> pugixml;
    for (int i = 0; i < rounds; ++i) {
        designer.push_back(childFigure(QStringLiteral("designer"), what, path));
        pugixml.push_back(childFigure(QStringLiteral("pugixml"), what, path));
    }
    if (*std::min_element(designer.begin(), designer.end()) < 0 || *std::min_element(pugixml.begin(), pugixml.end()) < 0)
        return false;
    ours = median(designer);
    theirs = median(pugixml);
    return true;
}

// Opens of a warm process and pugixml's parses of the same file in turns, after one round
// that warms up. Each open starts as a design job's does in a process of its own: with a
// fresh id counter (16 bits wide) and no page before it. Dropping the page is no part of
// the time, and no page is held while pugixml parses.
std::pair<double, double> opensAndParses(int rounds, const QString& path)
{
    std::shared_ptr<clsTemplatePage> page;
    return interleavedMedians(
        rounds, [&] { page = open(path); }, [&] { pugiParse(path); },
        [&] {
            page.reset();
            clsUtilities::release();
        },
        1);
}

// A figure shown beside the goals, without one of its own.
void reportFigure(const char* what, double ours, double theirs, const char* unit)
{
    std::printf("%-34s %10.3f %s  pugixml %10.3f %s  ratio %6.2f\n", what, ours, unit, theirs, unit, ours / theirs);
}

bool report(const char* what, double ours, double theirs, double bound, const char* unit)
{
    const double ratio = ours / theirs;
    const bool pass = ratio <= bound;
    std::printf("%-34s %10.3f %s  pugixml %10.3f %s  ratio %6.2f  (goal <= %.1f)  %s\n", what, ours, unit, theirs, unit,
                ratio, bound, pass ? "PASS" : "FAIL");
    return pass;
}

} // namespace

int main(int argc, char** argv)
try {
    // Every process starts as the designer's main does: the font configuration read on a
    // thread while the application object is made, then the families the designer's windows
    // use looked up there while it goes on. So none is a single thread, as the designer never
    // is: reference counts and the heap take the locked paths they take in a user's designer.
    // A fresh process, and one that repeats a side to profile it, fixes the heap's
    // thresholds as the designer does.
    if (argc >= 4 && (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--repeat") == 0))
        ProgramHeap::keepFreedMemory();
    std::optional<FontConfigWarmUp> fontConfig(std::in_place);
    QGuiApplication app(argc, argv);
    // The font thread ends before the application object goes, on every way out.
    const auto endFontThread = qScopeGuard([&] { fontConfig.reset(); });
    installNumberedLanguage();
    fontConfig->lookUp(WindowFonts::firstWindow() << QGuiApplication::font().family());
    const QStringList args = app.arguments();
    // One side again and again, to profile it: --repeat open|save <file> [times].
    if (args.size() >= 4 && args[1] == QStringLiteral("--repeat")) {
        auto page = open(args[3]);
        const int times = args.size() > 4 ? args[4].toInt() : 10;
        for (int i = 0; i < times; ++i) {
            if (args[2] == QStringLiteral("save")) {
                clsTemplateParser().saveTemplate(args[3] + QStringLiteral(".saved"), page, 0);
            } else {
                page.reset();
                clsUtilities::release();
                page = open(args[3]);
            }
        }
        return 0;
    }
    // The designer's side in a fresh process, as a user's designer meets its first file:
    // --child first <file> prints the milliseconds of the open, --child peak <file> the
    // process's peak resident size after it, in kB.
    if (args.size() == 4 && args[1] == QStringLiteral("--child")) {
        std::shared_ptr<clsTemplatePage> page;
        const double milliseconds = millisecondsOf([&] { page = open(args[3]); });
        if (args[2] == QStringLiteral("first"))
            std::printf("%.3f\n", milliseconds);
        else
            std::printf("%ld\n", peakKilobytes());
        return 0;
    }

    QTemporaryDir dir;
    const QByteArray seed = seedFile(dir.filePath(QStringLiteral("seed.tpl")));
    const QString big = dir.filePath(QStringLiteral("big.tpl"));
    const QString ticket = dir.filePath(QStringLiteral("ticket.tpl"));
    const QString fielded = dir.filePath(QStringLiteral("fields.tpl"));
    for (const auto& [path, leaves] : {std::pair{big, 9996}, std::pair{ticket, 16}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(generate(seed, leaves)) < 0)
            return 2;
    }
    {
        QFile file(fielded);
        if (!file.open(QIODevice::WriteOnly) || file.write(withDataFields(readAll(big), 40)) < 0)
            return 2;
    }
    if (qEnvironmentVariableIsSet("BENCH_KEEP"))
        for (const QString& name : {QStringLiteral("seed.tpl"), QStringLiteral("ticket.tpl"), QStringLiteral("big.tpl"),
                                    QStringLiteral("fields.tpl")})
            QFile::copy(dir.filePath(name), qEnvironmentVariable("BENCH_KEEP") + QLatin1Char('/') + name);
    if (args.contains(QStringLiteral("--files-only")))
        return 0;
    const QByteArray bigBytes = readAll(big);

    bool ok = true;
    clsUtilities::release();
    auto loaded = open(big);
    const qint32 controls = loaded->getControls()->getCount();
    std::printf("template: %d controls, %.1f MB\n", controls, bigBytes.size() / 1e6);

    loaded.reset();
    // The sides share this process's heap: fixed thresholds, so that what one side happened
    // to allocate and free (the malloc moves its thresholds to the largest mapped block
    // freed) does not make the other map, unmap and fault in its memory anew every round.
    // The fresh processes fix theirs as the designer does.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const auto [openBig, parseBig] = opensAndParses(15, big);
    ok &= report("open 10,000 controls, warm", openBig, parseBig, 5, "ms");

    double firstOpen = 0;
    double firstParse = 0;
    if (freshProcesses(9, QStringLiteral("first"), big, firstOpen, firstParse)) {
        ok &= report("first open in a fresh process", firstOpen, firstParse, 1.5, "ms");
    } else {
        std::printf("the first open could not be measured: FAIL\n");
        ok = false;
    }

    clsUtilities::release();
    loaded = open(big);
    const QString saved = dir.filePath(QStringLiteral("saved.tpl"));
    pugi::xml_document document;
    document.load_buffer(bigBytes.constData(), size_t(bigBytes.size()));
    const auto [saveBig, durableSave] = interleavedMedians(
        11,
        [&] {
            clsTemplateParser writer;
            writer.saveTemplate(saved, loaded, 0);
        },
        [&] { pugiDurableSave(document, dir.filePath(QStringLiteral("pugi.tpl"))); },
        // Each save starts on a settled disk, as a user's does: what the one before left going
        // (the freeing of the file it replaced) is over, and falls on neither side.
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    ok &= report("save it", saveBig, durableSave, 1.2, "ms");
    loaded.reset();

    const auto [openTicket, parseTicket] = opensAndParses(51, ticket);
    ok &= report("open a 20-control ticket, warm", openTicket, parseTicket, 3, "ms");

    const auto [openFielded, parseFielded] = opensAndParses(9, fielded);
    reportFigure("open it with 40 data fields, warm", openFielded, parseFielded, "ms");

    double ourPeak = 0;
    double pugiPeak = 0;
    if (freshProcesses(3, QStringLiteral("peak"), big, ourPeak, pugiPeak)) {
        ok &= report("peak memory, whole process", ourPeak / 1024.0, pugiPeak / 1024.0, 1.5, "MB");
    } else {
        std::printf("peak memory could not be measured: FAIL\n");
        ok = false;
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
} catch (const RaisedError& e) {
    std::fprintf(stderr, "error %d (%s): %s\n", e.number, qPrintable(e.source), qPrintable(e.description));
    return 2;
}
