#pragma once

#include "ICommandBarControl.h"

#include <QAction>

// One command of the command bars: an action that carries the command's number. The same
// control stands in every menu and toolbar that shows the command.
class CommandBarControl : public QAction, public ICommandBarControl {
    Q_OBJECT

public:
    CommandBarControl(qint32 id, const QString& caption, QObject* parent);

    qint32 getId() const override { return m_id; }
    bool getChecked() const override { return isChecked(); }
    // Any command can carry a check mark.
    void setChecked(bool vbValue) override;
    // Opens the menu of a popup control at the mouse position; nothing for a button.
    void showAsPopup() override;

private:
    qint32 m_id;
};
