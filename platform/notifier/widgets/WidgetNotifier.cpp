#include "WidgetNotifier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

WidgetNotifier::WidgetNotifier(QString programTitle)
    : m_programTitle(std::move(programTitle))
{
}

Notifier::Answer WidgetNotifier::messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    using SB = QMessageBox::StandardButton;
    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case Buttons::Ok: standard = SB::Ok; break;
    case Buttons::OkCancel: standard = SB::Ok | SB::Cancel; break;
    case Buttons::AbortRetryIgnore: standard = SB::Abort | SB::Retry | SB::Ignore; break;
    case Buttons::YesNoCancel: standard = SB::Yes | SB::No | SB::Cancel; break;
    case Buttons::YesNo: standard = SB::Yes | SB::No; break;
    case Buttons::RetryCancel: standard = SB::Retry | SB::Cancel; break;
    }
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None: break;
    case Icon::Critical: qicon = QMessageBox::Critical; break;
    case Icon::Question: qicon = QMessageBox::Question; break;
    case Icon::Exclamation: qicon = QMessageBox::Warning; break;
    case Icon::Information: qicon = QMessageBox::Information; break;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return HeadlessNotifier::firstAnswer(buttons);
    const QString untitled = m_programTitle.isEmpty() ? QCoreApplication::applicationName() : m_programTitle;
    QMessageBox box(qicon, title.isEmpty() ? untitled : title, text, standard);
    // Messages carry paths, ids and values from stores and hosts: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case SB::Ok: return Answer::Ok;
    case SB::Cancel: return Answer::Cancel;
    case SB::Abort: return Answer::Abort;
    case SB::Retry: return Answer::Retry;
    case SB::Ignore: return Answer::Ignore;
    case SB::Yes: return Answer::Yes;
    case SB::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void WidgetNotifier::beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void WidgetNotifier::setBusy(bool busy)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
