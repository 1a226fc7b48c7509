// The template reader on any file, and the writer on every page it reads: a file the
// writer writes must read back, and the page it gives must write the same file again.
#include "FuzzSupport.h"

#include "NumberedLanguage.h"
#include "RaisedError.h"
#include "clsExpressionsEvaluator.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "frmListener.h"
#include "frmLog.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {
// Whatever the file says, the options word that accepts the integrity attribute.
constexpr qint32 options = clsTemplateParser::TemporaryOptionsWord;

std::shared_ptr<clsTemplatePage> read(const QString& path)
{
    frmListener measurer;
    clsTemplateParser reader;
    reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    return reader.parse(path, false, &measurer, options);
}

QByteArray written(const std::shared_ptr<clsTemplatePage>& page, const QString& name)
{
    const QString path = FuzzSupport::scratch() + QLatin1Char('/') + name;
    clsTemplateParser writer;
    if (!writer.saveTemplate(path, page, options))
        FuzzSupport::fail("the writer refused a page without raising");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::fail("the writer left no file", path);
    return file.readAll();
}

QString describe(const RaisedError& e)
{
    return QStringLiteral("%1 %2: %3").arg(e.number).arg(e.source, e.description);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    installNumberedLanguage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    frmLog::instance().clearLog();
    const QString input = FuzzSupport::writeScratch(QStringLiteral("input.tpl"),
                                                    QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::shared_ptr<clsTemplatePage> page;
    try {
        page = read(input);
    } catch (const RaisedError&) {
        return 0; // a file the reader refuses
    }
    if (!page)
        FuzzSupport::fail("the reader answered no page without raising");

    QByteArray first;
    try {
        first = written(page, QStringLiteral("round1.tpl"));
    } catch (const RaisedError&) {
        return 0; // a page the writer refuses, with its number
    }
    // A written file reads back, and its page writes the file again. Each reading takes
    // the data fields of an expression in reverse, so the bytes come back every second
    // round.
    QByteArray latest = first;
    for (int round = 2; round <= 3; ++round) {
        std::shared_ptr<clsTemplatePage> again;
        try {
            again = read(FuzzSupport::scratch() + QStringLiteral("/round%1.tpl").arg(round - 1));
        } catch (const RaisedError& e) {
            FuzzSupport::fail("a file the writer wrote does not read back", describe(e) + QLatin1Char('\n') + latest);
        }
        try {
            latest = written(again, QStringLiteral("round%1.tpl").arg(round));
        } catch (const RaisedError& e) {
            FuzzSupport::fail("a page read from the writer's file cannot be written", describe(e));
        }
    }
    if (latest != first)
        FuzzSupport::fail("a written page read back twice writes other bytes", first + QStringLiteral("\n----\n") + latest);
    return 0;
}
