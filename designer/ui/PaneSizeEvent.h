#pragma once

#include <QEvent>

// Posted by a pane to its parent widget when it was made too narrow to show its content:
// the width, in twips, that the pane last accepted (0 before any). What the docking host
// does with it is its own business.
class PaneSizeEvent : public QEvent {
public:
    explicit PaneSizeEvent(qint32 vlLastAcceptedWidth)
        : QEvent(eventType()), mlLastAcceptedWidth(vlLastAcceptedWidth)
    {
    }

    qint32 getLastAcceptedWidth() const { return mlLastAcceptedWidth; }

    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    qint32 mlLastAcceptedWidth;
};
