#pragma once

#include "IListenerTemplatePage.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

// Measures text for a template page while a template file is read, in the printer font
// "Courier New", on a memory surface: it needs no window. It answers only text-size
// requests (event mask 2) and reports sizes in the page unit set by setUnit (twips until
// then).
class frmListener : public IListenerTemplatePage {
public:
    frmListener();

    // Width and height of the text at the font-size code (0 small, 1 medium, 2 big) in the
    // current unit; with vbRoundUpDown each value with a fraction is rounded up. A text of
    // several lines is as wide as its widest line and as high as all of them.
    void calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight, const QString& vsText,
                                 bool vbRoundUpDown);

    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override {}
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override {}
    // The text's size into X and Y, the size of "X" into the character width and height.
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override;
    qint32 getEventsHandled() override { return 2; }
    // 1 twips, 4 characters, 5 inches, 7 centimetres; another code keeps the current unit.
    void setUnit(qint32 veValue) override;

private:
    // A font-size code's metrics with the two sizes asked for every request: the line height
    // and the advance of "X", in pixels.
    struct Face {
        QFontMetrics metrics;
        int lineHeight;
        int characterAdvance;
    };
    // The face of a font-size code, made once; a code out of the table is measured afresh.
    const Face& faceFor(qint32 veFontSize);
    int advanceOf(qint32 veFontSize, const QFontMetrics& voMetrics, QStringView vsCharacter);
    // Pixels into the current unit, each value with a fraction rounded up with vbRoundUpDown.
    void toUnits(int vlWidth, double vdHeight, bool vbRoundUpDown, float& vsngWidth, float& vsngHeight) const;

    qint32 mlScaleUnit = 1;
    // The memory surface that fixes the resolution of the measurements.
    QImage moSurface;
    std::array<std::optional<Face>, 3> moFaces;
    std::optional<Face> moOtherFace;
    // Advances by font-size code and character (one code unit, or a surrogate pair).
    std::array<QHash<char32_t, int>, 3> moAdvances;
};
