#pragma once

#include "IListenerTemplatePage.h"

#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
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
    class SharedFont;
    // A font-size code's font: what the process has measured of it, and this measurer's
    // metrics, made only to measure what the process has not.
    struct Font {
        std::shared_ptr<SharedFont> shared;
        std::optional<QFontMetrics> metrics;
    };
    Font& fontFor(qint32 veFontSize);
    int advanceOf(Font& voFont, char32_t vcCharacter);
    QFontMetrics makeMetrics(qreal vdPoints) const;

    qint32 mlScaleUnit = 1;
    // The memory surface that fixes the resolution of the measurements.
    QImage moSurface;
    std::array<Font, 3> moFonts;
    // A code out of the table, measured afresh each time.
    Font moOtherFont;
    // The size of "X" last answered, for the font-size code, unit and rounding it was
    // measured in: a read asks for it with every control, nearly always alike.
    struct Cell {
        qint32 fontSize;
        qint32 unit;
        bool round;
        float width;
        float height;
    };
    std::optional<Cell> moLastCell;
};
