#pragma once

#include "ScriptNode.h"
#include "Variant.h"

// The VBScript operators on variants: Null propagates, Empty counts as 0 or "", Integer and
// Long results widen to Long and Double instead of overflowing, strings compare binary.
// Errors: 13 type mismatch, 6 overflow, 11 division by zero, 424 Is without objects.
namespace ScriptOperators {

Variant power(const Variant& a, const Variant& b);
Variant negate(const Variant& a);
Variant multiply(const Variant& a, const Variant& b);
Variant divide(const Variant& a, const Variant& b); // always Double
Variant intDivide(const Variant& a, const Variant& b); // operands rounded half to even
Variant mod(const Variant& a, const Variant& b);
Variant add(const Variant& a, const Variant& b); // joins two strings
Variant subtract(const Variant& a, const Variant& b);
Variant concat(const Variant& a, const Variant& b); // Null reads as "" unless both are Null

// Comparison: Boolean or Null. A number against a string compares as VBScript does: when
// one side is a literal of the text, the other side is converted to the literal's kind;
// otherwise the number is the smaller.
Variant compare(ScriptNode::Op op, const Variant& a, const Variant& b, bool aLiteral = false, bool bLiteral = false);
Variant is(const Variant& a, const Variant& b);

// Three-valued with Null, bitwise on integers.
Variant logicalNot(const Variant& a);
Variant logical(ScriptNode::Op op, const Variant& a, const Variant& b);

// Any binary operator of ScriptNode::Op.
Variant binary(ScriptNode::Op op, const Variant& a, const Variant& b, bool aLiteral = false, bool bLiteral = false);

} // namespace ScriptOperators
