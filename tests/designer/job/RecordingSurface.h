#pragma once

#include "PreviewSurface.h"
#include "RaisedError.h"

#include <QString>
#include <QStringList>

// Records what the printer draws, one entry per call that puts something on the page.
class RecordingSurface : public PreviewSurface {
public:
    void setMeasurementsUnit(qint32 vValue) override { unit = vValue; }
    void setDocumentName(const QString& vsName) override { documentName = vsName; }
    void setFontName(const QString& vsValue) override { fontName = vsValue; }
    void setFontSize(float vsngValue) override { fontSizes.append(vsngValue); }
    void setFontColor(qint32 vlValue) override
    {
        fontColor = vlValue;
        fontColors.append(vlValue);
    }
    void createPage(qint32 vlPageNumber, float vsngPageWidth, float vsngPageHeight) override
    {
        if (failCreatePage)
            throw RaisedError(7, QStringLiteral("surface"), QStringLiteral("no room"));
        calls.append(QStringLiteral("page %1 %2x%3").arg(vlPageNumber).arg(vsngPageWidth).arg(vsngPageHeight));
    }
    void printLine(const QString& vsValue, float vsngPosX, float vsngPosY) override
    {
        calls.append(QStringLiteral("line %1 @%2,%3").arg(QLatin1Char('[') + vsValue + QLatin1Char(']')).arg(vsngPosX).arg(vsngPosY));
        lines.append(vsValue);
    }
    void printPicture(const QString& vsValue, float x, float y, float w, float h) override
    {
        calls.append(QStringLiteral("picture %1 @%2,%3 %4x%5").arg(vsValue).arg(x).arg(y).arg(w).arg(h));
        lines.append(QStringLiteral("<picture %1>").arg(vsValue));
        if (vsValue == QLatin1String("missing.png"))
            throw RaisedError(53, QStringLiteral("surface"), QStringLiteral("File not found"));
    }
    void showPreview() override { ++shown; }

    qint32 unit = 0;
    QString documentName;
    QString fontName;
    QList<float> fontSizes;
    qint32 fontColor = -1;
    QList<qint32> fontColors; // every colour set, in order
    bool failCreatePage = false;
    QStringList calls;
    // Every printed line's text in order; a picture stands as <picture value>.
    QStringList lines;
    int shown = 0;
};
