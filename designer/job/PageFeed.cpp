#include "PageFeed.h"

#include "IRealPrinter.h"
#include "RaisedError.h"

#include <algorithm>

PageFeed::PageFeed(IRealPrinter* voPrinter, float vPageLines) : moPrinter(voPrinter), msngPageLines(vPageLines) {}

void PageFeed::start()
{
    if (moPrinter) {
        moPrinter->openPrinter();
        moPrinter->newPage();
    }
    mlPage = 1;
}

qint32 PageFeed::pageOf(float vFlowLine, float vSpan) const
{
    if (msngPageLines <= 0.0f)
        return mlPage;
    // The steps print takes: the whole pages the line lies below, then one more when the rest
    // of the page it reaches cannot hold it. A line further than maximumSkippedPages away is
    // never printed (nextPage raises).
    qint32 page = mlPage;
    float line = pageLine(vFlowLine);
    float bottom = msngBottom;
    while (line >= msngPageLines && page - mlPage <= maximumSkippedPages) {
        line -= msngPageLines;
        bottom = 0.0f;
        ++page;
    }
    return fits(std::max(line, bottom), std::max(1.0f, vSpan)) ? page : page + 1;
}

void PageFeed::nextPage()
{
    mlSkipped = mbLanded ? 0 : mlSkipped + 1;
    if (mlSkipped > maximumSkippedPages) {
        if (moPrinter) {
            moPrinter->endPage(msngPageLines - msngExtra + 1.0f);
            moPrinter->closePrinter();
        }
        throw RaisedError(VbError::Overflow, QStringLiteral("Tarrow10.clsPrintJob.printDocument()"),
                          QStringLiteral("The template's lines lie more than %1 pages below the last line printed.")
                              .arg(maximumSkippedPages));
    }
    if (moPrinter) {
        if (mbPending)
            moPrinter->printLine();
        // endPage fills up to the line before its argument.
        moPrinter->endPage(msngPageLines - msngExtra + 1.0f);
        moPrinter->newPage();
    }
    mbPending = false;
    mbLanded = false;
    msngPageStart += msngPageLines;
    msngExtra = 0.0f;
    msngDeviceLine = 0.0f;
    msngBottom = 0.0f;
    ++mlPage;
}

void PageFeed::print(float vFlowLine, float vSpan, qint32 vFontSize, qint32 vFontColor,
                     const std::vector<Field>& vFields)
{
    const float span = std::max(1.0f, vSpan);
    if (msngPageLines > 0.0f) {
        while (pageLine(vFlowLine) >= msngPageLines)
            nextPage();
        // A line never prints over the one above it, so it starts no higher than that one's end.
        const float line = std::max(pageLine(vFlowLine), msngBottom);
        if (!fits(line, span)) {
            // The line does not fit what is left of the page: it and all after it move to
            // the next page's top.
            msngPushed += msngPageLines - line;
            nextPage();
        }
    }
    mbLanded = true;
    const float line = std::max(pageLine(vFlowLine), msngBottom);
    const float deviceLine = line - msngExtra;
    msngBottom = line + span;
    if (vFields.empty())
        return;
    bool first = true;
    for (const Field& field : vFields) {
        if (moPrinter) {
            const float height = field.picture ? field.pictureLines : span;
            if (first)
                moPrinter->addToLine(deviceLine, field.column, field.columns, field.text, vFontSize, vFontColor,
                                     field.picture, height);
            else
                moPrinter->addToCurrentLine(field.column, field.columns, field.text, vFontSize, vFontColor,
                                            field.picture, height);
        }
        first = false;
    }
    mbPending = true;
    msngExtra += span - 1.0f;
    msngDeviceLine = deviceLine + 1.0f;
}

void PageFeed::finish(float vMinimumLines)
{
    if (!moPrinter)
        return;
    if (mbPending)
        moPrinter->printLine();
    mbPending = false;
    const float pageLines = msngPageLines > 0.0f ? msngPageLines : std::max(vMinimumLines, msngBottom);
    moPrinter->endPage(std::max(msngDeviceLine, pageLines - msngExtra) + 1.0f);
    moPrinter->closePrinter();
}
