#include "ScriptEngine.h"

#include "RaisedError.h"
#include "ScriptBuiltins.h"
#include "ScriptErrors.h"
#include "ScriptOperators.h"
#include "ScriptParser.h"

#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// An ASCII letter, then ASCII letters, digits and underscores: checked for every object a
// script is given, so without a pattern match.
bool isIdentifier(const QString& name)
{
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (name.isEmpty() || !letter(name.front().unicode()))
        return false;
    return std::all_of(name.cbegin() + 1, name.cend(), [&](QChar c) {
        const char16_t u = c.unicode();
        return letter(u) || (u >= u'0' && u <= u'9') || u == u'_';
    });
}

// Operators and built-ins raise bare VB numbers; the engine names itself as their source.
template <class F>
Variant stamped(F f)
{
    try {
        return f();
    } catch (RaisedError& e) {
        if (e.source.isEmpty())
            e.source = ScriptErrors::runtimeSource();
        throw;
    }
}

bool isBlank(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

ScriptEngine::ScriptEngine(ScriptLimits limits)
    : m_limits(limits), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void ScriptEngine::addObject(const QString& name, std::shared_ptr<Dispatch> object, bool globalMembers)
{
    if (!isIdentifier(name))
        throw ScriptErrors::runtime(VbError::InvalidProcedureCall, name);
    if (!object)
        throw ScriptErrors::runtime(VbError::ObjectRequired, name);
    QString key = name.toLower();
    if (m_objects.contains(key))
        throw ScriptErrors::runtime(VbError::KeyAlreadyExists, name);
    const qsizetype position = qsizetype(m_added.size());
    m_objects.insert(key, position);
    if (globalMembers)
        m_globals.push_back(position);
    const quint64 stamp = object->definitionStamp();
    m_added.push_back(Added{std::move(key), std::move(object), stamp, globalMembers});
    m_generation = m_added == m_addedBefore ? m_generationBefore : ++m_lastGeneration;
}

void ScriptEngine::reset()
{
    if (m_running > 0)
        for (const Added& added : m_added)
            m_droppedObjects.push_back(added.object);
    if (!m_added.empty()) {
        m_addedBefore = std::move(m_added);
        m_generationBefore = m_generation;
    }
    m_added.clear();
    m_objects.clear();
    m_globals.clear();
    m_generation = ++m_lastGeneration;
}

void ScriptEngine::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

Variant ScriptEngine::evaluate(const QString& text)
{
    ++m_running;
    const auto done = qScopeGuard([this] { endRun(); });
    try {
        if (isBlank(text))
            return Variant();
        std::shared_ptr<const ScriptNode> uncached;
        return eval(compiled(text, uncached));
    } catch (const RaisedError&) {
        throw;
    } catch (...) {
        throw RaisedError::current(ScriptErrors::runtimeSource());
    }
}

void ScriptEngine::endRun()
{
    if (--m_running > 0 || (m_droppedTrees.empty() && m_droppedObjects.empty()))
        return;
    // Taken out first: a destructor that evaluates again finds the lists empty.
    const auto trees = std::move(m_droppedTrees);
    const auto objects = std::move(m_droppedObjects);
    m_droppedTrees.clear();
    m_droppedObjects.clear();
}

namespace {

// Characters held by reference count: while the cache holds a copy they cannot change in
// place, so their address stands for the text. Raw and literal data is never taken so.
const QChar* sharedCharacters(const QString& text)
{
    return text.data_ptr().isMutable() ? text.constData() : nullptr;
}

} // namespace

const ScriptNode& ScriptEngine::compiled(const QString& text, std::shared_ptr<const ScriptNode>& uncached)
{
    const QChar* characters = sharedCharacters(text);
    if (characters) {
        if (characters == m_lastCharacters && text.size() == m_lastSize)
            return *m_lastTree;
        const auto known = m_cacheByCharacters.constFind(characters);
        if (known != m_cacheByCharacters.cend()) {
            m_lastCharacters = characters;
            m_lastSize = text.size();
            m_lastTree = known->get();
            return *m_lastTree;
        }
    }
    const auto it = m_cache.constFind(text);
    if (it != m_cache.cend())
        return **it;
    std::shared_ptr<const ScriptNode> tree = ScriptParser::parse(text, m_limits);
    if (text.size() > m_limits.maxCachedCharacters) {
        uncached = std::move(tree);
        return *uncached;
    }
    // A full cache drops texts in no particular order until the new one fits.
    while (!m_cache.isEmpty() && (m_cache.size() >= m_limits.maxCachedTexts ||
                                  m_cachedCharacters + text.size() > m_limits.maxCachedCharacters)) {
        const auto victim = m_cache.begin();
        m_cachedCharacters -= victim.key().size();
        m_cacheByCharacters.remove(victim.key().constData());
        m_lastCharacters = nullptr;
        m_lastTree = nullptr;
        if (m_running > 1) // an evaluation that called this one may be walking it
            m_droppedTrees.push_back(victim.value());
        m_cache.erase(victim);
    }
    if (m_cache.size() >= m_limits.maxCachedTexts) { // a cache of no texts
        uncached = std::move(tree);
        return *uncached;
    }
    m_cache.insert(text, tree);
    m_cachedCharacters += text.size();
    if (characters)
        m_cacheByCharacters.insert(characters, tree);
    return *tree;
}

quint64 ScriptEngine::generation()
{
    // A global object that defined a member since may now answer a name another answered.
    for (const qsizetype g : m_globals) {
        Added& added = m_added[size_t(g)];
        if (added.object->definitionStamp() != added.stamp) {
            added.stamp = added.object->definitionStamp();
            m_generation = ++m_lastGeneration;
        }
    }
    return m_generation;
}

Variant ScriptEngine::eval(const ScriptNode& n)
{
    switch (n.kind) {
    case ScriptNode::Kind::Literal: return n.value;
    case ScriptNode::Kind::Name: return evalName(n);
    case ScriptNode::Kind::Member: return evalMember(n);
    case ScriptNode::Kind::Chain: return evalChain(n);
    case ScriptNode::Kind::Index: return evalIndex(n);
    case ScriptNode::Kind::Unary: {
        const Variant v = eval(*n.operand);
        return stamped([&] {
            if (n.op == ScriptNode::Op::Negate)
                return ScriptOperators::negate(v);
            if (n.op == ScriptNode::Op::Not)
                return ScriptOperators::logicalNot(v);
            if (v.isObject() || v.isArray())
                throw ScriptErrors::runtime(VbError::TypeMismatch);
            return v;
        });
    }
    }
    return Variant();
}

Variant ScriptEngine::evalChain(const ScriptNode& n)
{
    Variant left = eval(*n.operand);
    bool leftLiteral = n.operand->isLiteral();
    for (const auto& link : n.chain) {
        const ScriptNode::Op op = link.first;
        const ScriptNode& rightNode = *link.second;
        const Variant right = eval(rightNode);
        left = checked(stamped(
            [&] { return ScriptOperators::binary(op, left, right, leftLiteral, rightNode.isLiteral()); }));
        leftLiteral = false;
    }
    return left;
}

namespace {

// The same characters, not only equal ones: a copy of the literal that a list kept.
bool sameText(const Variant& held, const Variant& literal)
{
    const QString* a = held.text();
    const QString* b = literal.text();
    return a && b && a->constData() == b->constData() && a->size() == b->size();
}

// Releases what an argument list holds after its call, but keeps the copies of the call's
// literal texts where they are: the next call at this depth, usually of the same text, finds
// them there and copies nothing (a text's copy and release are atomic operations). A value
// the member wrote into a slot is released as any other; values that hold no text or
// reference stay until the next call overwrites them.
void keepLiteralTexts(VariantList& args, const ScriptNode& n)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Variant& v = args.at(i);
        if (!v.isString() && !v.isObject() && !v.isArray())
            continue;
        if (i < qsizetype(n.args.size()) && n.args[size_t(i)]->isLiteral() && sameText(v, n.args[size_t(i)]->value))
            continue;
        args[i] = Variant();
    }
}

} // namespace

Variant ScriptEngine::call(const Dispatch::Member& member, const ScriptNode& n)
{
    if (n.args.empty() && member.params.isEmpty()) {
        if (!member.call)
            throw ScriptErrors::runtime(VbError::ObjectDoesNotSupport, n.name);
        VariantList none;
        return stamped([&] { return member.call(none); });
    }
    if (m_callDepth == qsizetype(m_argumentLists.size()))
        m_argumentLists.emplace_back();
    VariantList& args = m_argumentLists[size_t(m_callDepth)];
    ++m_callDepth;
    const auto done = qScopeGuard([&] {
        keepLiteralTexts(args, n);
        --m_callDepth;
    });
    try {
        const qsizetype count = qsizetype(n.args.size());
        args.resize(count);
        Variant* slot = args.data(); // only deeper calls run meanwhile, on lists of their own
        for (qsizetype i = 0; i < count; ++i) {
            const ScriptNode& a = *n.args[size_t(i)];
            if (!a.isLiteral())
                slot[i] = eval(a);
            else if (!sameText(slot[i], a.value))
                slot[i] = a.value;
        }
        Dispatch::bindArgumentsInPlace(member, args);
    } catch (RaisedError& e) {
        // Argument errors are the engine's; errors of the arguments' own calls pass as they are.
        if (e.source.isEmpty())
            e.source = ScriptErrors::runtimeSource();
        throw;
    }
    if (!member.call)
        throw ScriptErrors::runtime(VbError::ObjectDoesNotSupport, n.name);
    // A member's own errors keep their source; what it meets in the conversions and operators
    // it calls names none, and is the engine's as the same failure outside a member is.
    return stamped([&] { return member.call(args); });
}

void ScriptEngine::resolveName(const ScriptNode& n)
{
    n.foundGeneration = m_generation;
    const auto it = m_objects.constFind(n.key);
    if (it != m_objects.cend()) {
        n.found = ScriptNode::Found::Object;
        n.foundOwner = *it;
        return;
    }
    for (const qsizetype g : m_globals) {
        const qsizetype index = m_added[size_t(g)].object->findFoldedMemberIndex(n.key);
        if (index >= 0) {
            n.found = ScriptNode::Found::GlobalMember;
            n.foundOwner = g;
            n.foundIndex = index;
            return;
        }
    }
    n.found = ScriptNode::Found::Neither;
}

Variant ScriptEngine::evalName(const ScriptNode& n)
{
    if (n.foundGeneration != generation())
        resolveName(n);
    if (n.found == ScriptNode::Found::Object) {
        if (n.called)
            throw ScriptErrors::runtime(VbError::ObjectDoesNotSupport, n.name);
        return Variant(m_added[size_t(n.foundOwner)].object);
    }
    if (n.found == ScriptNode::Found::GlobalMember) // a reset by the member keeps its object until the run ends
        return call(m_added[size_t(n.foundOwner)].object->memberAt(n.foundIndex), n);
    if (const ScriptBuiltin* b = n.builtin) {
        if (qsizetype(n.args.size()) < b->minArgs || qsizetype(n.args.size()) > b->maxArgs)
            throw ScriptErrors::runtime(VbError::WrongNumberOfArguments, b->name);
        QVarLengthArray<Variant, 4> args;
        QVarLengthArray<bool, 4> omitted;
        for (const auto& a : n.args) {
            if (a->omitted && qsizetype(omitted.size()) < b->minArgs)
                throw ScriptErrors::runtime(VbError::WrongNumberOfArguments, b->name); // a required one
            args.append(eval(*a));
            omitted.append(a->omitted);
        }
        const ScriptCallContext context{m_limits, m_clock, m_randomSeed};
        return checked(stamped(
            [&] { return b->call(ScriptArgs(args.data(), args.size(), omitted.constData()), context); }));
    }
    if (n.called)
        throw ScriptErrors::runtime(VbError::TypeMismatch, n.name);
    return Variant(); // an undeclared variable
}

Variant ScriptEngine::evalIndex(const ScriptNode& n)
{
    const Variant base = eval(*n.operand);
    QVarLengthArray<Variant, 1> indices;
    for (const auto& a : n.args)
        indices.append(eval(*a));
    return stamped([&] { return ScriptFunctionSets::element(base, ScriptArgs(indices.constData(), indices.size())); });
}

Dispatch* ScriptEngine::addedObject(const ScriptNode& n)
{
    if (n.kind != ScriptNode::Kind::Name || n.called)
        return nullptr;
    if (n.foundGeneration != generation())
        resolveName(n);
    return n.found == ScriptNode::Found::Object ? m_added[size_t(n.foundOwner)].object.get() : nullptr;
}

Variant ScriptEngine::evalMember(const ScriptNode& n)
{
    // An added object stays alive through its member's call (see m_droppedObjects); any
    // other is held by its value.
    Dispatch* const added = addedObject(*n.operand);
    const Variant base = added ? Variant() : eval(*n.operand);
    Dispatch* const object = added ? added : base.object();
    if (!object)
        throw ScriptErrors::runtime(VbError::ObjectRequired, n.name);
    if (object->definitionStamp() != n.foundStamp) {
        const qsizetype index = object->findFoldedMemberIndex(n.key);
        if (index < 0)
            throw ScriptErrors::runtime(VbError::ObjectDoesNotSupport, n.name);
        n.foundStamp = object->definitionStamp();
        n.foundIndex = index;
    }
    return call(object->memberAt(n.foundIndex), n);
}

Variant ScriptEngine::checked(Variant&& result) const
{
    if (const QString* text = result.text(); text && text->size() > m_limits.maxStringLength)
        throw ScriptErrors::runtime(VbError::OutOfStringSpace);
    return std::move(result);
}
