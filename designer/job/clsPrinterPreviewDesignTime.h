#pragma once

#include "IRealPrinter.h"
#include "RaisedError.h"

#include <QString>

#include <memory>

class PreviewSurface;

// The printer the print preview hands to the print engine: it builds fixed-pitch lines of
// text from the fields the engine places at character columns and line numbers, padding
// with blanks, and draws each finished line or picture into the preview window. It reports
// a plain device and accepts every setting. Its end shows the window.
class clsPrinterPreviewDesignTime : public IRealPrinter {
public:
    static constexpr qint32 DeviceCreated = 0;
    static constexpr qint32 DeviceReady = 1;
    static constexpr qint32 DeviceOpen = 2;
    // Raised for a call in the wrong device state.
    static constexpr qint32 WrongDeviceState = interfaceError(5900);

    // Draws into a new, hidden preview window.
    clsPrinterPreviewDesignTime();
    explicit clsPrinterPreviewDesignTime(std::shared_ptr<PreviewSurface> voSurface);
    // Shows the surface; errors are ignored.
    ~clsPrinterPreviewDesignTime() override;
    clsPrinterPreviewDesignTime(const clsPrinterPreviewDesignTime&) = delete;
    clsPrinterPreviewDesignTime& operator=(const clsPrinterPreviewDesignTime&) = delete;

    // The page in its unit (4 characters, 5 inches, 7 centimetres); the device becomes ready.
    void init(qint32 veUnit, float vsngPageWidth, float vsngPageHeight);
    // Names the printed template in the preview's caption.
    void setDocumentName(const QString& vsName);
    float getCurrentX() const { return msngColumn; }
    float getCurrentY() const { return msngLine; }

    // A text field is padded to its width (a text longer than its width raises 5); a picture
    // field takes one blank and makes the line show that picture instead of its text.
    bool addToCurrentLine(float vsngPosLeft, float vsngWidth, const QString& vsValue, qint32 vFontType,
                          qint32 vFontColor, bool vbPictureControl, float vsngHeight) override;
    // False, adding nothing, for a line above the current one.
    bool addToLine(float vsngPosTop, float vsngPosLeft, float vsngWidth, const QString& vsValue, qint32 vFontType,
                   qint32 vFontColor, bool vbPictureControl, float vsngHeight) override;
    void closePrinter() override;
    bool dumpData() override { return false; }
    // Empty lines up to line vsngMoveDown - 1.
    void endPage(float vsngMoveDown) override;
    void newLine(qint16 viNumber) override;
    void newPage() override;
    void openPrinter() override;
    void printLine() override;
    qint32 getDeviceState() override { return mlDeviceState; }
    bool getDoublePrintActive() override { return false; }
    void setDoublePrintActive(bool) override {}
    qint32 getDocumentType() override { return 1; }
    void setDocumentType(qint32) override {}
    std::shared_ptr<IObject> getError() override { return nullptr; }
    float getPageWidth() override { return msngPageWidth; }
    void setPageWidth(float) override {}
    bool getInvertedPrintActive() override { return false; }
    void setInvertedPrintActive(bool) override {}
    bool getSavePaper() override { return false; }
    void setSavePaper(bool) override {}
    bool getUseTransactions() override { return false; }
    void setUseTransactions(bool) override {}
    void addListenerRealPrinter(IListenerRealPrinter*, bool) override {}
    void removeListenerRealPrinter() override {}

private:
    void padToColumn(float vsngX);
    void rememberPicture(const QString& vsValue, float vsngLeft, float vsngWidth, float vsngHeight);
    void printPendingPicture();
    void requireState(bool vbAllowed, const char* vsMember) const;

    qint32 mlDeviceState = DeviceCreated;
    QString msLineText;
    float msngColumn = 0.0f;
    float msngLine = 0.0f;
    qint32 mlPageCount = 0;
    qint32 mlUnit = 0;
    float msngPageWidth = 0.0f;
    float msngPageHeight = 0.0f;
    bool mbPicturePending = false;
    QString msPictureValue;
    float msngPictureLeft = 0.0f;
    float msngPictureWidth = 1.0f;
    float msngPictureHeight = 1.0f;
    std::shared_ptr<PreviewSurface> moSurface;
};
