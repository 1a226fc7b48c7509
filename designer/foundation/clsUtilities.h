#pragma once

#include "clsArraySingle.h"
#include "clsCollectionObjects.h"
#include "clsObjectList.h"

#include <QString>

#include <memory>

// The designer's process-wide services: the size of a character cell, conversions
// between the template units, the point sizes of the font-size codes, the unique ids
// of controls, expressions ("D") and text rows ("R") on one shared 16-bit counter, the
// data-field name rule, and the layout engine's undo collections.
class clsUtilities {
public:
    static constexpr qint32 UnitTwips = 1;
    static constexpr qint32 UnitCharacters = 4;
    static constexpr qint32 UnitInches = 5;
    static constexpr qint32 UnitCentimetres = 7;
    static constexpr double TwipsPerInch = 1440.0;
    static constexpr double TwipsPerCentimetre = 567.0;

    clsUtilities();
    // Empties the two undo collections: whoever still holds one keeps no snapshot alive.
    ~clsUtilities();
    clsUtilities(const clsUtilities&) = delete;
    clsUtilities& operator=(const clsUtilities&) = delete;

    // The process-wide object, made on first use and again on the first use after release().
    // Handed out without a reference of its own (a reader asks for it for every control):
    // a caller that keeps it across a release() copies it.
    static const std::shared_ptr<clsUtilities>& instance();
    static void release();

    float getCharacterHeight() const { return m_characterHeight; }
    // Twips per character line; values not greater than 0 (and NaN) are ignored.
    void setCharacterHeight(float vsngValue);
    float getCharacterWidth() const { return m_characterWidth; }
    void setCharacterWidth(float vsngValue);

    std::shared_ptr<clsCollectionObjects> getOldValues() const { return m_oldValues; }
    std::shared_ptr<clsObjectList> getOldValuesLines() const { return m_oldValuesLines; }

    // The point size of a font-size code: 0 is 10, 1 and 2 are 20. Raises for a code
    // outside the table.
    float getRealFontSize(qint32 veFontSize) const;

    // ^[a-zA-Z]([.]?[a-zA-Z0-9_])*$ : an ASCII letter, then letters, digits and "_", a
    // single "." allowed before any of them. Never raises.
    static bool isDataFieldNameValid(const QString& vsName);

    // "R" + number for type 0, "D" + number for any other type. At 32767 raises overflow
    // (6) and the counter stays.
    QString generateUniqueId(qint32 vType);
    // Pushes the counter past an id read from a template: the id without its first
    // character, read as a 16-bit number. Raises 5, 13 or 6 for an id that gives none.
    void updateLastUniqueId(const QString& vsValue);

    // Converts a length between units 1, 4, 5 and 7; any other unit passes the value
    // through. vbHorizontalValue picks the character width (else the height);
    // vbRoundForChars rounds a result in characters up to a whole number. Raises 11 into
    // characters while the matching character size is 0, 6 when the result overflows.
    float convertValue(float vsngValue, qint32 vFromUnit, qint32 vToUnit, bool vbHorizontalValue,
                       bool vbRoundForChars) const;
    float convertValueToCharacters(qint32 vUnit, float vsngValue, bool vbHorizontalValue, bool vbRoundForChars) const;
    float convertValueToCm(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const;
    float convertValueToInchs(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const;
    float convertValueToTwips(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const;

private:
    double cell(bool horizontal) const { return horizontal ? m_characterWidth : m_characterHeight; }
    // Twips of one unit; 0 for a unit that does not convert.
    double twipsPerUnit(qint32 unit, bool horizontal) const;
    float convertTo(double targetTwipsPerUnit, qint32 targetUnit, qint32 vUnit, float value, bool horizontal) const;

    float m_characterHeight = 0.0f;
    float m_characterWidth = 0.0f;
    qint16 m_lastUniqueId = 0;
    std::shared_ptr<clsArraySingle> m_realFontSizes;
    std::shared_ptr<clsCollectionObjects> m_oldValues;
    std::shared_ptr<clsObjectList> m_oldValuesLines;
};
