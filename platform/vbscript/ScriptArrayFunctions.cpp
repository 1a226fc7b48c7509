#include "ScriptBuiltins.h"

#include "RaisedError.h"

#include <limits>

namespace {

using namespace ScriptFunctionSets;
using A = const ScriptArgs&;
using C = const ScriptCallContext&;

[[noreturn]] void outOfRange()
{
    throw RaisedError::vb(VbError::SubscriptOutOfRange);
}

Variant split(A a)
{
    const QString text = textArg(a[0]);
    const QString delimiter = a.given(1) ? textArg(a[1]) : QStringLiteral(" ");
    const qint32 limit = a.given(2) ? longArg(a[2]) : -1;
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    if (limit < -1)
        invalidCall();
    VariantList parts;
    if (text.isEmpty() || limit == 0)
        return Variant(parts);
    qsizetype from = 0;
    // The last part holds the rest of the text, delimiters and all.
    while (!delimiter.isEmpty() && (limit < 0 || parts.size() < limit - 1)) {
        const qsizetype at = text.indexOf(delimiter, from, cs);
        if (at < 0)
            break;
        parts.append(Variant(text.mid(from, at - from)));
        from = at + delimiter.size();
    }
    parts.append(Variant(text.mid(from)));
    return Variant(parts);
}

Variant join(A a, C context)
{
    const VariantList& items = a[0].toArray();
    const QString delimiter = a.given(1) ? textArg(a[1]) : QStringLiteral(" ");
    QStringList texts;
    texts.reserve(items.size());
    qint64 length = 0;
    for (const Variant& item : items) {
        texts << item.toString();
        length += texts.back().size() + (texts.size() > 1 ? delimiter.size() : 0);
        checkLength(length, context);
    }
    return Variant(texts.join(delimiter));
}

Variant filter(A a)
{
    const VariantList& items = a[0].toArray();
    const QString value = textArg(a[1]);
    const bool include = a.given(2) ? boolArg(a[2]) : true;
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    VariantList kept;
    for (const Variant& item : items) {
        const QString text = item.toString();
        if (text.contains(value, cs) == include)
            kept.append(Variant(text));
    }
    return Variant(kept);
}

// Arrays here have one dimension and start at 0.
Variant bound(A a, bool upper)
{
    const VariantList& items = a[0].toArray();
    if (a.given(1) && longArg(a[1]) != 1)
        outOfRange();
    return Variant(qint32(upper ? items.size() - 1 : 0));
}

} // namespace

Variant ScriptFunctionSets::element(const Variant& array, const ScriptArgs& indices)
{
    const VariantList& items = array.toArray();
    if (indices.size() != 1)
        outOfRange();
    const qint32 i = longArg(indices[0]);
    if (i < 0 || i >= items.size())
        outOfRange();
    return items[i];
}

void ScriptFunctionSets::addArrays(ScriptBuiltins::Table& t)
{
    add(t, "Array", 0, std::numeric_limits<int>::max(), [](A a, C) { return Variant(VariantList(a.begin(), a.end())); });
    add(t, "Split", 1, 4, [](A a, C) { return split(a); });
    add(t, "Join", 1, 2, [](A a, C c) { return join(a, c); });
    add(t, "Filter", 2, 4, [](A a, C) { return filter(a); });
    add(t, "LBound", 1, 2, [](A a, C) { return bound(a, false); });
    add(t, "UBound", 1, 2, [](A a, C) { return bound(a, true); });
}
