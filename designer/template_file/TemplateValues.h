#pragma once

#include "Variant.h"

#include <QString>

#include <pugixml.hpp>

// The text forms of a template file: how values are written into attributes, and how
// attributes and element text are read back. Independent of the regional settings.
namespace TemplateValues {

// "." as the only decimal separator, no exponent, no fraction for a whole value, and as
// few digits as read back to the same 32-bit value.
QString singleText(float vsngValue);
// Integers in decimal, Single and Double as above, Booleans "True" and "False", texts
// unchanged; other kinds in their variant text form.
QString valueText(const Variant& vvntValue);
// The ASCII text valueText gives a Boolean or a number, written into vBuffer (PlainTextSize
// bytes); -1 for any other kind.
inline constexpr qsizetype PlainTextSize = 512;
qsizetype plainValueText(const Variant& vvntValue, char* vBuffer);

void setAttribute(pugi::xml_node voNode, const char* vsName, const QString& vsValue);
// The attribute's value; raises 91 when the node does not carry it.
QString requiredAttribute(const pugi::xml_node& voNode, const char* vsName, const QString& vsSource);
bool hasAttributes(const pugi::xml_node& voNode);
// The concatenated text of every text and CDATA node below the node.
QString nodeText(const pugi::xml_node& voNode);

// The first element named vsName from voNode on along its siblings (voNode included); null
// when none.
pugi::xml_node elementFrom(pugi::xml_node voNode, const char* vsName);
// The element after voAfter (the first one for a null voAfter) that the two-name path
// "vsOuter/vsInner" selects below voParent, in document order as the XPath selection gives
// them; null after the last. Walked without evaluating XPath: the reader takes such a step
// for every control and expression of a file.
pugi::xml_node nextOnPath(const pugi::xml_node& voParent, const char* vsOuter, const char* vsInner,
                          const pugi::xml_node& voAfter);

} // namespace TemplateValues
