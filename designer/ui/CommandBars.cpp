#include "CommandBars.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>

CommandBars::CommandBars(QMainWindow* host) : QObject(host), m_host(host) {}

CommandBarControl* CommandBars::addPopup(qint32 id, const QString& caption)
{
    CommandBarControl* popup = control(id, caption);
    popup->setMenu(new QMenu(caption, m_host));
    m_host->menuBar()->addAction(popup);
    return popup;
}

CommandBarControl* CommandBars::addButton(qint32 popupId, qint32 id, const QString& caption, bool beginsGroup)
{
    CommandBarControl* popup = findControl(popupId);
    QMenu* menu = popup ? popup->menu() : nullptr;
    if (!menu)
        return nullptr;
    if (beginsGroup && !menu->actions().isEmpty())
        menu->addSeparator();
    CommandBarControl* button = control(id, caption);
    menu->addAction(button);
    return button;
}

QToolBar* CommandBars::addToolBar(const QString& name, Qt::ToolBarArea area)
{
    auto* bar = new QToolBar(name, m_host);
    bar->setObjectName(name);
    m_host->addToolBar(area, bar);
    return bar;
}

CommandBarControl* CommandBars::addButton(QToolBar* toolBar, qint32 id, const QString& caption)
{
    CommandBarControl* button = control(id, caption);
    toolBar->addAction(button);
    return button;
}

CommandBarControl* CommandBars::findControl(qint32 vlId)
{
    return m_controls.value(vlId, nullptr);
}

QToolBar* CommandBars::toolBar(const QString& name) const
{
    return m_host->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
}

CommandBarControl* CommandBars::control(qint32 id, const QString& caption)
{
    if (CommandBarControl* existing = findControl(id))
        return existing;
    auto* button = new CommandBarControl(id, caption, this);
    m_controls.insert(id, button);
    connect(button, &QAction::triggered, this, [this, button] {
        // The action has already flipped a checkable mark; give the handler the mark the
        // user saw.
        if (button->isCheckable()) {
            const QSignalBlocker blocker(button);
            button->QAction::setChecked(!button->isChecked());
        }
        emit executed(button);
    });
    return button;
}
