#include "WidgetNotifier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The title of the box the notifier shows; the box is answered with OK.
QString shownTitle(WidgetNotifier& notifier, const QString& title)
{
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    EXPECT_EQ(notifier.message(QStringLiteral("text"), Notifier::Icon::None, title), Notifier::Answer::Ok);
    return shown;
}
}

TEST(WidgetNotifier, ABoxWithoutATitleTakesTheProgramsTitle)
{
    const QString previousName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Dunmere"));
    const struct {
        QString programTitle;
        QString title;
        QString shown;
    } cases[] = {
        { "Dunmere Link", "", "Dunmere Link" },
        { "Dunmere Link", "Caldoria", "Caldoria" },
        { "", "", "Dunmere" },
        { "", "Caldoria", "Caldoria" },
    };
    for (const auto& c : cases) {
        WidgetNotifier notifier(c.programTitle);
        EXPECT_EQ(shownTitle(notifier, c.title), c.shown) << c.programTitle.toStdString() << "/" << c.title.toStdString();
    }
    QCoreApplication::setApplicationName(previousName);
}
