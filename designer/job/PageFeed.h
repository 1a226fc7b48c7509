#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class IRealPrinter;

// Hands printed lines to the printer page by page. Callers place lines at rising flow
// lines (page lines of one endless page); a line that would pass the page's last line
// starts a new page (endPage, newPage) and every later line moves down with it. A line
// spans one or more page lines (a larger font, a picture) but is one printer line, so the
// printer's line numbers on a page fall behind the page's by the extra lines of such
// lines. Without a printer the feed only counts pages.
class PageFeed {
public:
    struct Field {
        float column = 0.0f;
        float columns = 0.0f;
        QString text; // a picture's reference for a picture
        bool picture = false;
        float pictureLines = 1.0f;
    };

    // Pages in a row on which no line lands. A template that leaves more has lines far below
    // its page (a section many pages tall): printing on would make pages without end, so the
    // feed closes the printer and raises an overflow instead.
    static constexpr qint32 maximumSkippedPages = 100;

    // vPageLines 0 or less: one page that grows with its lines.
    PageFeed(IRealPrinter* voPrinter, float vPageLines);

    // openPrinter and the first page.
    void start();
    // The page the line at vFlowLine spanning vSpan lines will print on, 1-based.
    qint32 pageOf(float vFlowLine, float vSpan) const;
    // One printer line of fields; a line without fields only keeps its place.
    void print(float vFlowLine, float vSpan, qint32 vFontSize, qint32 vFontColor, const std::vector<Field>& vFields);
    // Fills the last page up to its end (a growing page to its last line, at least vMinimumLines) and
    // closes the printer.
    void finish(float vMinimumLines);
    qint32 getPageCount() const { return mlPage; }

private:
    // The page line of a flow line on the current page.
    float pageLine(float vFlowLine) const { return vFlowLine + msngPushed - msngPageStart; }
    // Whether a line starting at page line vLine fits what is left of its page; one at the
    // page's top fits however tall it is.
    bool fits(float vLine, float vSpan) const { return !(vLine > 0.0f && vLine + vSpan > msngPageLines); }
    void nextPage();

    IRealPrinter* moPrinter;
    float msngPageLines;
    qint32 mlPage = 0;
    float msngPageStart = 0.0f; // flow line (after pushes) where the current page begins
    float msngPushed = 0.0f; // lines every flow line moved down by page breaks
    float msngExtra = 0.0f; // page lines on this page beyond their printer lines
    float msngDeviceLine = 0.0f; // the printer's next line on this page
    float msngBottom = 0.0f; // page line below the last line printed on this page
    bool mbPending = false;
    bool mbLanded = false; // a line, with fields or without, lies on this page
    qint32 mlSkipped = 0; // pages in a row closed without a line
};
