#include "CommandBarControl.h"

#include <QCursor>
#include <QMenu>

CommandBarControl::CommandBarControl(qint32 id, const QString& caption, QObject* parent)
    : QAction(caption, parent), m_id(id)
{
}

void CommandBarControl::setChecked(bool vbValue)
{
    if (!isCheckable())
        setCheckable(true);
    QAction::setChecked(vbValue);
}

void CommandBarControl::showAsPopup()
{
    if (QMenu* popup = menu())
        popup->popup(QCursor::pos());
}
