#pragma once

#include "CommandBarControl.h"
#include "ICommandBars.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <Qt>

class QMainWindow;
class QToolBar;

// The command-bar host of a main window: its menu bar and toolbars, whose controls are
// found by command number. One control stands for a number wherever it appears, so a
// command picked in the menu or on a toolbar is the same control with one check mark.
// A picked control is reported with its check mark as it was before the pick: whoever
// handles the command decides whether the mark flips.
class CommandBars : public QObject, public ICommandBars {
    Q_OBJECT

public:
    explicit CommandBars(QMainWindow* host);

    // A popup on the menu bar; its menu is the control's menu().
    CommandBarControl* addPopup(qint32 id, const QString& caption);
    // A button at the end of the popup with that number; the control of a number already
    // placed elsewhere is reused. Nullptr when there is no such popup.
    CommandBarControl* addButton(qint32 popupId, qint32 id, const QString& caption, bool beginsGroup = false);
    QToolBar* addToolBar(const QString& name, Qt::ToolBarArea area);
    CommandBarControl* addButton(QToolBar* toolBar, qint32 id, const QString& caption);

    // The control with that number in any bar, submenus included; nullptr when none.
    CommandBarControl* findControl(qint32 vlId) override;
    QToolBar* toolBar(const QString& name) const;

signals:
    // A control was picked.
    void executed(CommandBarControl* control);

private:
    CommandBarControl* control(qint32 id, const QString& caption);

    QMainWindow* m_host;
    QHash<qint32, CommandBarControl*> m_controls;
};
