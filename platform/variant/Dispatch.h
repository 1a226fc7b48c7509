#pragma once

#include "Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The one late-binding base that the expression engine and the automation layer call
// through: members looked up by name (case-insensitively), read, written and called with
// positional arguments converted to their declared types, as COM dispatch does.
class Dispatch {
public:
    struct Param {
        Param(QString name_ = {}, VarType type_ = VarType::Variant, bool optional_ = false, Variant default_ = {},
              bool byRef_ = false)
            : name(std::move(name_)), type(type_), optional(optional_), defaultValue(std::move(default_)),
              byRef(byRef_)
        {
        }
        QString name;
        VarType type = VarType::Variant; // Variant: passed as it comes
        bool optional = false;
        Variant defaultValue; // used when an optional argument is left out (Empty)
        bool byRef = false; // what the member writes into it goes back to a remote caller
    };

    // Whoever holds the object and wants its events (a connection point's sink).
    class EventSink {
    public:
        virtual ~EventSink();
        // wait: the raiser goes on only after the handler has run (a remote holder must
        // answer first); in process every event is delivered synchronously anyway.
        virtual void dispatchEvent(Dispatch& source, const QString& name, const VariantList& args, bool wait) = 0;
    };

    // Arguments arrive converted; a member may write back into them (by-reference arguments).
    using Method = std::function<Variant(VariantList& args)>;
    using Setter = std::function<void(const Variant& value)>;

    struct Member {
        QString name;
        QList<Param> params;
        Method call; // property get or method
        Setter put; // property put; empty when read-only
        bool isProperty = false;
        QString errorSource; // the object's, for errors of binding and of the member that name none
        bool plainParams = false; // all required and of any kind: a full list binds as it is
    };

    Dispatch() = default;
    virtual ~Dispatch();

    // The class name, for TypeName and messages.
    virtual QString typeName() const;

    // Nothing when the object has no such member.
    const Member* findMember(const QString& name) const;
    // The same for a name already folded with QString::toLower: callers that look the
    // same name up again and again fold it once.
    const Member* findFoldedMember(const QString& foldedName) const;
    QStringList memberNames() const;

    // For callers that remember where they found a member: the position of a folded name
    // (-1 when absent) and the member at a position found so. Positions stay valid while
    // definitionStamp() is unchanged: it is unique to this object and changes with every
    // member defined.
    qsizetype findFoldedMemberIndex(const QString& foldedName) const;
    const Member& memberAt(qsizetype index) const { return m_members[index]; }
    quint64 definitionStamp() const { return m_definitionStamp; }

    // Calls a method or reads a property: 438 unknown member, 450 wrong argument count,
    // 13 or 6 for an argument that does not convert. Errors of the member pass through.
    Variant invoke(const QString& name, VariantList args);
    // Writes a property: 438 unknown or read-only member.
    void put(const QString& name, const Variant& value);

    // Checks the count and converts the arguments of one call; left-out optional ones get
    // their defaults.
    static VariantList bindArguments(const Member& member, VariantList args);
    // The same in place, for callers that keep one argument list from call to call.
    static void bindArgumentsInPlace(const Member& member, VariantList& args);

    // Sinks are not owned; a sink removes itself before it goes away.
    void addEventSink(EventSink* sink);
    void removeEventSink(EventSink* sink);

protected:
    // Errors that leave this object's members without a source of their own (the argument
    // count, a conversion, a runtime error in a member's body) name errorSource, as a COM
    // server's runtime errors name their project. Members defined from here on take it.
    explicit Dispatch(QString errorSource) : m_errorSource(std::move(errorSource)) {}

    void defineMethod(const QString& name, QList<Param> params, Method call);
    void defineProperty(const QString& name, std::function<Variant()> get, Setter put = {});

    // Hands an event to every sink, in the order they were added; a sink removed by an
    // earlier one's handler is skipped.
    enum class EventDelivery { Notify, Wait };
    void raiseEvent(const QString& name, const VariantList& args = {}, EventDelivery delivery = EventDelivery::Notify);

private:
    Method namingErrors(Method call) const;

    static quint64 nextDefinitionStamp();

    QString m_errorSource;
    quint64 m_definitionStamp = nextDefinitionStamp();
    QList<Member> m_members;
    QHash<QString, qsizetype> m_index; // lower-case name -> position
    QList<EventSink*> m_sinks;
};
