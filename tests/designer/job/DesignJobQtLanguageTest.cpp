#include "DesignJobTestSupport.h"

#include <QAbstractButton>
#include <QMessageBox>

// The host's language reaches Qt's own buttons too: a Portuguese host gets "Sim", an English one "Yes".
TEST(DesignJobLanguage, StandardButtonsFollowTheHostsLanguage)
{
    auto job = std::make_shared<clsDesignJob>();
    for (const auto& [language, yes] : {std::pair{"pt", "Sim"}, std::pair{"en", "Yes"}, std::pair{"pt", "Sim"}}) {
        job->setApplicationDisplayLanguageId(QString::fromLatin1(language), numberedTexts());
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QString::fromLatin1(yes)) << language;
    }
    job->setApplicationDisplayLanguageId(QStringLiteral("en"), numberedTexts());
}
