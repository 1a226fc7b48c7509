#include "ServerFixture.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
QString yesButtonText()
{
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
}
}

// Qt's standard buttons follow the language the program chose for its own texts, not the
// locale as such: Basque is shown in Spanish, German (no texts of ours) in English.
TEST_F(ServerFixture, StandardButtonsSpeakTheLanguageOfTheProgramsTexts)
{
    const struct {
        QLocale locale;
        const char* yes;
    } cases[] = {
        {QLocale(QLocale::Portuguese, QLocale::Portugal), "Sim"},
        {QLocale(QLocale::Spanish, QLocale::Argentina), "Sí"},
        {QLocale(QLocale::Basque, QLocale::Spain), "Sí"},
        {QLocale(QLocale::German, QLocale::Germany), "Yes"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        modMain::getLocalizer();
        EXPECT_EQ(yesButtonText(), QString::fromUtf8(c.yes)) << c.locale.name().toStdString();
        modMain::releaseGlobals();
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    modMain::getLocalizer();
    EXPECT_EQ(yesButtonText(), QStringLiteral("Yes"));
}
