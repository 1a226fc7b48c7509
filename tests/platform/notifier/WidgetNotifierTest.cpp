#include "WidgetNotifier.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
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

// The text of the box the notifier shows, as a reader of the screen is given it: a label
// that takes its text for formatting gives what the formatting leaves.
QString shownText(WidgetNotifier& notifier, const QString& text)
{
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == text)
                    shown = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            }
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    EXPECT_EQ(notifier.message(text, Notifier::Icon::Critical, QStringLiteral("t")), Notifier::Answer::Ok);
    return shown;
}
}

TEST(WidgetNotifier, ATextThatLooksLikeMarkupIsShownAsWritten)
{
    WidgetNotifier notifier(QStringLiteral("Dunmere"));
    for (const QString text : {"<b>FT 1</b> não foi transferido", "<img src=\"x.png\">/srv/loja", "&lt;FT 4&gt;",
                               "a <i>b", "<br><br>"})
        EXPECT_EQ(shownText(notifier, text), text) << text.toStdString();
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
