#pragma once

#include "Dispatch.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// How a creatable class is served: one process per object over a pipe, or one process for
// every client over the local socket. The numbers are those of the class records.
enum class Instancing { NotCreatable = 0, SingleUse = 1, MultiUse = 2 };

// The classes a server program makes for its clients.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Dispatch>()>;

    struct Class {
        QString progId;
        QString classId; // "{...}"
        Instancing instancing;
        Factory create;
    };

    void add(Class entry);
    // ProgIDs compare without regard to case; nullptr when there is none.
    const Class* find(const QString& progId) const;
    const QList<Class>& classes() const { return m_classes; }

private:
    QList<Class> m_classes;
};
