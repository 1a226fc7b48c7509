#include "clsUtilities.h"

#include "DecimalNumber.h"
#include "RaisedError.h"
#include "Variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {
const QString source = QStringLiteral("Designer.clsUtilities");

std::shared_ptr<clsUtilities>& slot()
{
    static std::shared_ptr<clsUtilities> utilities;
    return utilities;
}

float toSingle(double value)
{
    if (std::fabs(value) > FLT_MAX)
        throw RaisedError::vb(VbError::Overflow, source);
    return static_cast<float>(value);
}
}

clsUtilities::clsUtilities()
    : m_realFontSizes(std::make_shared<clsArraySingle>()), m_oldValues(std::make_shared<clsCollectionObjects>()),
      m_oldValuesLines(std::make_shared<clsObjectList>())
{
    m_realFontSizes->redim(3);
    m_realFontSizes->setItem(0, 10.0f);
    m_realFontSizes->setItem(1, 20.0f);
    m_realFontSizes->setItem(2, 20.0f);
}

clsUtilities::~clsUtilities()
{
    m_oldValues->removeAll();
    m_oldValuesLines->removeAll();
}

const std::shared_ptr<clsUtilities>& clsUtilities::instance()
{
    if (!slot())
        slot() = std::make_shared<clsUtilities>();
    return slot();
}

void clsUtilities::release()
{
    slot().reset();
}

void clsUtilities::setCharacterHeight(float vsngValue)
{
    if (vsngValue > 0.0f)
        m_characterHeight = vsngValue;
}

void clsUtilities::setCharacterWidth(float vsngValue)
{
    if (vsngValue > 0.0f)
        m_characterWidth = vsngValue;
}

float clsUtilities::getRealFontSize(qint32 veFontSize) const
{
    return m_realFontSizes->getItem(Variant(veFontSize).toInteger());
}

bool clsUtilities::isDataFieldNameValid(const QString& vsName)
{
    // Compared as ASCII codes, so that no Unicode case folding (the Kelvin sign, the long s)
    // lets other letters in, up to the very last character: a page checks each of its
    // fields, and a pattern match costs a hundred times this.
    const auto letter = [](char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); };
    const auto follows = [&](char16_t u) { return letter(u) || (u >= '0' && u <= '9') || u == '_'; };
    const qsizetype size = vsName.size();
    if (size == 0 || !letter(vsName.at(0).unicode()))
        return false;
    for (qsizetype i = 1; i < size; ++i) {
        char16_t u = vsName.at(i).unicode();
        // A "." only right before one of the others.
        if (u == '.') {
            if (++i == size)
                return false;
            u = vsName.at(i).unicode();
        }
        if (!follows(u))
            return false;
    }
    return true;
}

QString clsUtilities::generateUniqueId(qint32 vType)
{
    if (m_lastUniqueId == INT16_MAX)
        throw RaisedError::vb(VbError::Overflow, source);
    ++m_lastUniqueId;
    // In one allocation: every row made while a template is read takes an id.
    char text[8] = {vType == 0 ? 'R' : 'D'};
    const char* end = std::to_chars(text + 1, text + sizeof text, m_lastUniqueId).ptr;
    return QString::fromLatin1(text, end - text);
}

void clsUtilities::updateLastUniqueId(const QString& vsValue)
{
    if (vsValue.isEmpty())
        throw RaisedError::vb(VbError::InvalidProcedureCall, source);
    // Every id the designer writes is a letter and a few digits: read those directly, and
    // anything else by the variant's rules.
    const QStringView digits = QStringView(vsValue).mid(1);
    const std::optional<double> direct = wholeNumber(digits);
    const qint16 number = direct && *direct >= INT16_MIN && *direct <= INT16_MAX
                              ? qint16(*direct)
                              : Variant(digits.toString()).toInteger();
    if (number > m_lastUniqueId)
        m_lastUniqueId = number;
}

double clsUtilities::twipsPerUnit(qint32 unit, bool horizontal) const
{
    switch (unit) {
    case UnitTwips: return 1.0;
    case UnitCharacters: return cell(horizontal);
    case UnitInches: return TwipsPerInch;
    case UnitCentimetres: return TwipsPerCentimetre;
    default: return 0.0;
    }
}

float clsUtilities::convertValue(float vsngValue, qint32 vFromUnit, qint32 vToUnit, bool vbHorizontalValue,
                                 bool vbRoundForChars) const
{
    switch (vToUnit) {
    case UnitTwips: return convertValueToTwips(vFromUnit, vsngValue, vbHorizontalValue);
    case UnitCharacters: return convertValueToCharacters(vFromUnit, vsngValue, vbHorizontalValue, vbRoundForChars);
    case UnitInches: return convertValueToInchs(vFromUnit, vsngValue, vbHorizontalValue);
    case UnitCentimetres: return convertValueToCm(vFromUnit, vsngValue, vbHorizontalValue);
    default: return vsngValue;
    }
}

float clsUtilities::convertTo(double targetTwipsPerUnit, qint32 targetUnit, qint32 vUnit, float value,
                              bool horizontal) const
{
    if (vUnit == targetUnit)
        return value;
    const double from = twipsPerUnit(vUnit, horizontal);
    if (from == 0.0 && vUnit != UnitCharacters)
        return value; // a unit that does not convert
    if (targetTwipsPerUnit == 0.0)
        throw RaisedError::vb(VbError::DivisionByZero, source);
    return toSingle(double(value) * from / targetTwipsPerUnit);
}

float clsUtilities::convertValueToCharacters(qint32 vUnit, float vsngValue, bool vbHorizontalValue,
                                             bool vbRoundForChars) const
{
    const float r = convertTo(cell(vbHorizontalValue), UnitCharacters, vUnit, vsngValue, vbHorizontalValue);
    if (!vbRoundForChars)
        return r;
    const double whole = std::floor(double(r));
    if (!(whole >= double(INT32_MIN) && whole <= double(INT32_MAX)))
        throw RaisedError::vb(VbError::Overflow, source);
    return double(r) > whole ? static_cast<float>(whole + 1.0) : r;
}

float clsUtilities::convertValueToCm(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const
{
    return convertTo(TwipsPerCentimetre, UnitCentimetres, vUnit, vsngValue, vbHorizontalValue);
}

float clsUtilities::convertValueToInchs(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const
{
    return convertTo(TwipsPerInch, UnitInches, vUnit, vsngValue, vbHorizontalValue);
}

float clsUtilities::convertValueToTwips(qint32 vUnit, float vsngValue, bool vbHorizontalValue) const
{
    return convertTo(1.0, UnitTwips, vUnit, vsngValue, vbHorizontalValue);
}
