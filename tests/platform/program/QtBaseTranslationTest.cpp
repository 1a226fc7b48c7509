#include "QtBaseTranslation.h"
#include "WidgetNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The texts of a question box's buttons as the notifier shows it, without their mnemonics;
// the box is answered No.
QStringList questionButtons()
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    WidgetNotifier notifier;
    EXPECT_EQ(notifier.messageBox(QStringLiteral("Save?"), Notifier::Buttons::YesNo, Notifier::Icon::Question,
                                  QStringLiteral("Title")),
              Notifier::Answer::No);
    texts.sort();
    return texts;
}

struct Case {
    QLocale language;
    bool emptyFolder;
    bool found;
    QStringList buttons;
};

class QtBaseTranslationTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { QtBaseTranslation::install(QLocale(QLocale::English), empty.path()); }
    QTemporaryDir empty;
};
}

TEST_P(QtBaseTranslationTest, AQuestionBoxNamesItsButtonsInTheProgramsLanguage)
{
    const Case& c = GetParam();
    // A Portuguese box first, so a language that finds nothing must also take it away.
    QtBaseTranslation::install(QLocale(QLocale::Portuguese));
    EXPECT_EQ(QtBaseTranslation::install(c.language, c.emptyFolder ? empty.path() : QString()), c.found);
    EXPECT_EQ(questionButtons(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QtBaseTranslationTest,
    ::testing::Values(Case{QLocale(QLocale::Portuguese, QLocale::Brazil), false, true, {"Não", "Sim"}},
                      // Qt has Portuguese only as Brazilian.
                      Case{QLocale(QLocale::Portuguese, QLocale::Portugal), false, true, {"Não", "Sim"}},
                      Case{QLocale(QLocale::Spanish, QLocale::Mexico), false, true, {"No", "Sí"}},
                      Case{QLocale(QLocale::English), false, true, {"No", "Yes"}},
                      // No translation file where the program looks: Qt's English stays.
                      Case{QLocale(QLocale::Portuguese, QLocale::Brazil), true, false, {"No", "Yes"}}));
