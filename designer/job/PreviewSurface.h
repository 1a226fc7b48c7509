#pragma once

#include <QString>
#include <QtGlobal>

// What the design-time line printer draws into: the preview window on screen, a recorder in
// tests. Positions and sizes are in the surface's measurement unit.
class PreviewSurface {
public:
    virtual ~PreviewSurface() = default;

    virtual void setMeasurementsUnit(qint32 vValue) = 0;
    // The name of what is printed, for the caption.
    virtual void setDocumentName(const QString& vsName) = 0;
    virtual void setFontName(const QString& vsValue) = 0;
    // A font-size code (0, 1, 2).
    virtual void setFontSize(float vsngValue) = 0;
    virtual void setFontColor(qint32 vlValue) = 0;
    virtual void createPage(qint32 vlPageNumber, float vsngPageWidth, float vsngPageHeight) = 0;
    virtual void printLine(const QString& vsValue, float vsngPosX, float vsngPosY) = 0;
    // Raises when the picture file cannot be loaded.
    virtual void printPicture(const QString& vsPictureControlValue, float vsngPosX, float vsngPosY,
                              float vsngPictureWidth, float vsngPictureHeight) = 0;
    // The printing is over: the user gets to see the result.
    virtual void showPreview() = 0;
};
