#pragma once

#include "IObject.h"

#include <QString>

#include <memory>

class IListenerRealPrinter;

// The printer that the print engine prints a document into, line by line.
class IRealPrinter {
public:
    virtual ~IRealPrinter() = default;

    virtual bool addToCurrentLine(float vsngPosLeft, float vsngWidth, const QString& vsValue, qint32 vFontType,
                                  qint32 vFontColor, bool vbPictureControl, float vsngHeight) = 0;
    virtual bool addToLine(float vsngPosTop, float vsngPosLeft, float vsngWidth, const QString& vsValue,
                           qint32 vFontType, qint32 vFontColor, bool vbPictureControl, float vsngHeight) = 0;
    virtual void closePrinter() = 0;
    virtual bool dumpData() = 0;
    virtual void endPage(float vsngMoveDown) = 0;
    virtual void newLine(qint16 viNumber) = 0;
    virtual void newPage() = 0;
    virtual void openPrinter() = 0;
    virtual void printLine() = 0;
    virtual qint32 getDeviceState() = 0;
    virtual bool getDoublePrintActive() = 0;
    virtual void setDoublePrintActive(bool vbValue) = 0;
    virtual qint32 getDocumentType() = 0;
    virtual void setDocumentType(qint32 veValue) = 0;
    // The engine's error object; nullptr when there is none.
    virtual std::shared_ptr<IObject> getError() = 0;
    virtual float getPageWidth() = 0;
    virtual void setPageWidth(float vsngValue) = 0;
    virtual bool getInvertedPrintActive() = 0;
    virtual void setInvertedPrintActive(bool vbValue) = 0;
    virtual bool getSavePaper() = 0;
    virtual void setSavePaper(bool vbValue) = 0;
    virtual bool getUseTransactions() = 0;
    virtual void setUseTransactions(bool vbValue) = 0;
    // The listener is not owned.
    virtual void addListenerRealPrinter(IListenerRealPrinter* voListener, bool vbRaiseEventInsteadOfUsingMsgBox) = 0;
    virtual void removeListenerRealPrinter() = 0;
};
