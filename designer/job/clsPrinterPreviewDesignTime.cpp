#include "clsPrinterPreviewDesignTime.h"

#include "ErrorHandling.h"
#include "LogCategories.h"
#include "PreviewSurface.h"
#include "Variant.h"
#include "frmPageViewerPreview.h"

namespace {
const QString lineFont = QStringLiteral("Courier New");

// To the nearest whole number, halves to even; overflow raises.
qint32 whole(double value)
{
    return Variant(value).toLong();
}

QString blanks(qint32 count)
{
    if (count < 0)
        throw RaisedError::vb(VbError::InvalidProcedureCall);
    return QString(count, QLatin1Char(' '));
}
}

clsPrinterPreviewDesignTime::clsPrinterPreviewDesignTime() : clsPrinterPreviewDesignTime(frmPageViewerPreview::create())
{
}

clsPrinterPreviewDesignTime::clsPrinterPreviewDesignTime(std::shared_ptr<PreviewSurface> voSurface)
    : moSurface(std::move(voSurface))
{
}

clsPrinterPreviewDesignTime::~clsPrinterPreviewDesignTime()
{
    try {
        if (moSurface)
            moSurface->showPreview();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPrinterPreviewDesignTime.~clsPrinterPreviewDesignTime");
    }
}

void clsPrinterPreviewDesignTime::init(qint32 veUnit, float vsngPageWidth, float vsngPageHeight)
{
    mlUnit = veUnit;
    msngPageWidth = vsngPageWidth;
    msngPageHeight = vsngPageHeight;
    moSurface->setMeasurementsUnit(veUnit);
    mlDeviceState = DeviceReady;
}

void clsPrinterPreviewDesignTime::setDocumentName(const QString& vsName)
{
    moSurface->setDocumentName(vsName);
}

void clsPrinterPreviewDesignTime::requireState(bool vbAllowed, const char* vsMember) const
{
    if (!vbAllowed)
        throw RaisedError(WrongDeviceState,
                          QStringLiteral("Designer.clsPrinterOPos.") + QLatin1String(vsMember) + QStringLiteral("()"));
}

void clsPrinterPreviewDesignTime::openPrinter()
{
    requireState(mlDeviceState != DeviceCreated, "openPrinter");
    mlDeviceState = DeviceOpen;
}

void clsPrinterPreviewDesignTime::closePrinter()
{
    requireState(mlDeviceState == DeviceOpen, "closePrinter");
    mlDeviceState = DeviceReady;
}

void clsPrinterPreviewDesignTime::newPage()
{
    requireState(mlDeviceState == DeviceOpen, "newPage");
    const QString source = QStringLiteral("Designer.clsPrinterOPos.newPage()");
    try {
        msngColumn = 0.0f;
        msngLine = 0.0f;
        ++mlPageCount;
        moSurface->createPage(mlPageCount, msngPageWidth, msngPageHeight);
    } catch (...) {
        const RaisedError caught = RaisedError::current(source);
        throw RaisedError(interfaceError(caught.number), source, caught.description);
    }
}

void clsPrinterPreviewDesignTime::padToColumn(float vsngX)
{
    try {
        if (vsngX > msngColumn) {
            msLineText += blanks(whole(static_cast<double>(vsngX) - msngColumn));
            msngColumn = vsngX;
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPrinterPreviewDesignTime.padToColumn");
    }
}

void clsPrinterPreviewDesignTime::rememberPicture(const QString& vsValue, float vsngLeft, float vsngWidth,
                                                  float vsngHeight)
{
    mbPicturePending = !vsValue.isEmpty();
    msPictureValue = vsValue;
    msngPictureLeft = vsngLeft;
    msngPictureWidth = vsngWidth;
    msngPictureHeight = vsngHeight;
}

void clsPrinterPreviewDesignTime::printPendingPicture()
{
    try {
        moSurface->printPicture(msPictureValue, msngPictureLeft, msngLine, msngPictureWidth, msngPictureHeight);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPrinterPreviewDesignTime.printPendingPicture");
        // A picture that cannot be loaded leaves its line empty.
    }
}

bool clsPrinterPreviewDesignTime::addToCurrentLine(float vsngPosLeft, float vsngWidth, const QString& vsValue,
                                                   qint32 vFontType, qint32 vFontColor, bool vbPictureControl,
                                                   float vsngHeight)
{
    // A line is printed in the font of its first field.
    if (msLineText.isEmpty()) {
        moSurface->setFontName(lineFont);
        moSurface->setFontColor(vFontColor);
        moSurface->setFontSize(static_cast<float>(vFontType));
    }
    if (vbPictureControl) {
        msLineText += QLatin1Char(' ');
        rememberPicture(vsValue, vsngPosLeft, vsngWidth, vsngHeight);
        return true;
    }
    rememberPicture(QString(), 0.0f, 1.0f, 1.0f);
    padToColumn(vsngPosLeft);
    const QString padding = blanks(whole(static_cast<double>(vsngWidth) - vsValue.size()));
    msLineText += vsValue + padding;
    msngColumn += vsngWidth;
    return true;
}

bool clsPrinterPreviewDesignTime::addToLine(float vsngPosTop, float vsngPosLeft, float vsngWidth,
                                            const QString& vsValue, qint32 vFontType, qint32 vFontColor,
                                            bool vbPictureControl, float vsngHeight)
{
    if (vsngPosTop < msngLine)
        return false;
    if (vsngPosTop > msngLine) {
        printLine();
        newLine(static_cast<qint16>(Variant(static_cast<double>(vsngPosTop) - msngLine).toInteger()));
    }
    return addToCurrentLine(vsngPosLeft, vsngWidth, vsValue, vFontType, vFontColor, vbPictureControl, vsngHeight);
}

void clsPrinterPreviewDesignTime::printLine()
{
    if (mbPicturePending) {
        printPendingPicture();
        rememberPicture(QString(), 0.0f, 1.0f, 1.0f);
    } else {
        moSurface->printLine(msLineText, msngColumn, msngLine);
    }
    msngLine += 1.0f;
    msngColumn = 0.0f;
    msLineText.clear();
}

void clsPrinterPreviewDesignTime::newLine(qint16 viNumber)
{
    if (viNumber < 1)
        return;
    moSurface->setFontSize(0.0f);
    for (qint16 i = 0; i < viNumber; ++i)
        moSurface->printLine(QString(), 0.0f, msngLine);
    msngLine += static_cast<float>(viNumber);
    msngColumn = 0.0f;
    msLineText.clear();
}

void clsPrinterPreviewDesignTime::endPage(float vsngMoveDown)
{
    newLine(Variant(static_cast<double>(vsngMoveDown) - 1.0 - msngLine).toInteger());
}
