#pragma once

#include "Dispatch.h"
#include "ScriptLimits.h"
#include "ScriptNode.h"
#include "Variant.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Evaluates single VBScript expressions over named objects. The engine is always the safe
// subset: it creates no objects and reaches no files, processes or network; a text can
// only call the members of the objects it was given and the built-in functions.
//
// Names resolve, case-insensitively, to an added object, then to a member of an object
// added with global members (in the order they were added), then to a built-in function;
// a bare name that is none of these is Empty, a call of one is error 13.
//
// Every failure is a RaisedError: compile errors with VBScript's compile numbers and the
// source "VBScript compilation error", run-time errors with the VB numbers and the source
// "VBScript runtime error"; errors raised by an object's members pass through unchanged,
// but one without a source (a conversion or operator that a member called) gets the engine's.
// Parsed texts are cached, so evaluating the same text again only walks its tree.
class ScriptEngine {
public:
    using Clock = std::function<QDateTime()>;

    explicit ScriptEngine(ScriptLimits limits = {});

    // 457 for a name already added, 424 for no object, 5 for a name that is no identifier.
    void addObject(const QString& name, std::shared_ptr<Dispatch> object, bool globalMembers);
    // Forgets every added object; the parsed texts stay cached.
    void reset();

    Variant evaluate(const QString& text);

    // The local time that Date, Time, Now and Timer read; the system clock by default.
    void setClock(Clock clock);

    qsizetype cachedTexts() const { return m_cache.size(); }

private:
    ScriptLimits m_limits;
    Clock m_clock;
    struct Added {
        QString key; // folded
        std::shared_ptr<Dispatch> object;
        quint64 stamp; // the object's definition stamp as last seen
        bool global;
        bool operator==(const Added& o) const
        {
            return object == o.object && stamp == o.stamp && global == o.global && key == o.key;
        }
    };
    std::vector<Added> m_added; // in the order added since the last reset
    QHash<QString, qsizetype> m_objects; // folded name -> position in m_added
    std::vector<qsizetype> m_globals; // positions in m_added of the objects with global members
    // Names resolve by the set of objects: a host that resets and adds the same objects again
    // before each evaluation finds its names where they were found.
    quint64 m_generation = 1;
    quint64 m_lastGeneration = 1;
    std::vector<Added> m_addedBefore; // the set before the last reset, and its generation
    quint64 m_generationBefore = 0;
    QHash<QString, std::shared_ptr<const ScriptNode>> m_cache;
    // The cached texts by the address of their characters: a caller that passes the text it
    // passed before (its characters shared with the cache's key, so unchanged) skips hashing
    // the whole text.
    QHash<const QChar*, std::shared_ptr<const ScriptNode>> m_cacheByCharacters;
    qsizetype m_cachedCharacters = 0;
    // The tree evaluated last and its characters, valid while the cache holds it.
    const QChar* m_lastCharacters = nullptr;
    qsizetype m_lastSize = 0;
    const ScriptNode* m_lastTree = nullptr;
    std::deque<VariantList> m_argumentLists; // one a depth of nested calls, kept with their room
    qsizetype m_callDepth = 0;
    quint32 m_randomSeed = 0x50000; // Rnd's state before any seeding
    // While an evaluation runs, the trees the cache drops and the objects a reset forgets are
    // kept here until the outermost one ends, so the walk holds no reference of its own.
    int m_running = 0;
    std::vector<std::shared_ptr<const ScriptNode>> m_droppedTrees;
    std::vector<std::shared_ptr<Dispatch>> m_droppedObjects;

    const ScriptNode& compiled(const QString& text, std::shared_ptr<const ScriptNode>& uncached);
    void endRun();
    quint64 generation();
    void resolveName(const ScriptNode& node);
    Dispatch* addedObject(const ScriptNode& node);
    Variant eval(const ScriptNode& node);
    Variant evalName(const ScriptNode& node);
    Variant evalMember(const ScriptNode& node);
    Variant evalChain(const ScriptNode& node);
    Variant evalIndex(const ScriptNode& node);
    Variant call(const Dispatch::Member& member, const ScriptNode& node);
    Variant checked(Variant&& result) const;
};
