#include "IListenerPage.h"
#include "Notifier.h"
#include "PaneTestSupport.h"
#include "RaisedError.h"
#include "ValueListCombo.h"
#include "frmPageSetup.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The page viewer as the dialog sees it: records the events, may refuse or fail.
class FakePageListener : public IListenerPage {
public:
    void resizePage(const std::shared_ptr<clsEventPage>& voEvent) override
    {
        events.append({voEvent->getNewWidth(), voEvent->getNewHeight(), voEvent->getDocumentType()});
        if (fail)
            throw RaisedError(interfaceError(7), QStringLiteral("clsPageViewer"));
        if (refuse)
            voEvent->setAcceptNewValue(false);
    }
    struct Seen {
        float width;
        float height;
        qint32 documentType;
    };
    QList<Seen> events;
    bool refuse = false;
    bool fail = false;
};

class PageSetupTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        dialog = std::make_unique<frmPageSetup>();
        dialog->setPageSize(40, 30);
        dialog->setDocumentType(2);
        dialog->addListenerPage(&page);
        dialog->show();
    }
    void enter(QDoubleSpinBox* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void ok() { QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton); }

    ScopedRecordingNotifier notifier;
    FakePageListener page;
    std::unique_ptr<frmPageSetup> dialog;
};

TEST_F(PageSetupTest, CaptionsAndDocumentTypesComeFromTheLanguageTexts)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("t26"));
    EXPECT_EQ(dialog->cmdOk()->text(), QStringLiteral("t106"));
    EXPECT_EQ(dialog->cmdCancel()->text(), QStringLiteral("t87"));
    EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("fraPageSize"))->title(), QStringLiteral("t107"));
    EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("fraOthers"))->title(), QStringLiteral("t108"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblHeight"))->text(), QStringLiteral("t11"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblWidth"))->text(), QStringLiteral("t25"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblDocumentType"))->text(), QStringLiteral("t109"));
    ValueListCombo* types = dialog->vlcDocumentTypes();
    QStringList entries;
    for (int i = 0; i < types->count(); ++i)
        entries << types->getList(i) + QLatin1Char('=') + QString::number(types->getItemData(i));
    EXPECT_EQ(entries, (QStringList{"t110=1", "t111=2", "t112=0"}));
    EXPECT_EQ(types->currentText(), QStringLiteral("t111"));
    EXPECT_EQ(dialog->tdbHeight()->value(), 40.0);
    EXPECT_EQ(dialog->tdbWidth()->value(), 30.0);
}

TEST_F(PageSetupTest, OkSendsOnePageEventAndClosesWhenAccepted)
{
    enter(dialog->tdbWidth(), QStringLiteral("42"));
    dialog->vlcDocumentTypes()->setSelectedValue(0);
    ok();
    ASSERT_EQ(page.events.size(), 1);
    EXPECT_EQ(page.events[0].width, 42.0f);
    EXPECT_EQ(page.events[0].height, 40.0f);
    EXPECT_EQ(page.events[0].documentType, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

struct KeptOpenCase {
    const char* name;
    const char* width;
    const char* height;
    bool refuse;
    bool fail;
    int events;
};

class KeptOpen : public PageSetupTest, public ::testing::WithParamInterface<KeptOpenCase> {};

TEST_P(KeptOpen, WithoutAMessageAndWithTheTypedValues)
{
    const KeptOpenCase& c = GetParam();
    page.refuse = c.refuse;
    page.fail = c.fail;
    enter(dialog->tdbWidth(), QString::fromLatin1(c.width));
    enter(dialog->tdbHeight(), QString::fromLatin1(c.height));
    ok();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(page.events.size(), c.events);
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(dialog->tdbWidth()->value(), QString::fromLatin1(c.width).toDouble());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOpen,
                         ::testing::Values(KeptOpenCase{"ZeroWidth", "0", "40", false, false, 0},
                                           KeptOpenCase{"NegativeHeight", "30", "-2", false, false, 0},
                                           KeptOpenCase{"Refused", "300", "40", true, false, 1},
                                           KeptOpenCase{"ListenerFails", "30", "40", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box left without a number is no size: OK keeps the dialog open and sends nothing,
// rather than taking the size the box showed before.
TEST_F(PageSetupTest, ABoxWithoutANumberKeepsTheDialogOpen)
{
    for (QDoubleSpinBox* emptied : {dialog->tdbWidth(), dialog->tdbHeight()}) {
        QLineEdit* edit = emptied->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        ok();
        EXPECT_TRUE(dialog->isVisible()) << emptied->objectName().toStdString();
        EXPECT_TRUE(page.events.isEmpty()) << emptied->objectName().toStdString();
        EXPECT_TRUE(notifier->shown.isEmpty());
        enter(emptied, QStringLiteral("35."));
    }
    ok();
    EXPECT_EQ(page.events.size(), 1) << "with both numbers back the page event goes";
}

// The boxes show two decimals; a size left as shown goes back as the page holds it, so
// that an OK without a change leaves a page of 41 columns in inches at 41 columns.
TEST_F(PageSetupTest, SizesLeftAsShownGoBackAsThePageHoldsThem)
{
    const struct {
        float height, width;
    } cases[] = {{5.0f, 41.0f / 12.0f}, {2.3333333f, 8.4666667f}, {11.6929f, 8.2677f}};
    for (const auto& c : cases) {
        page.events.clear();
        dialog->setPageSize(c.height, c.width);
        dialog->show();
        ok();
        ASSERT_EQ(page.events.size(), 1);
        EXPECT_EQ(page.events[0].width, c.width);
        EXPECT_EQ(page.events[0].height, c.height);
    }
    page.events.clear();
    dialog->show();
    enter(dialog->tdbWidth(), QStringLiteral("3.5"));
    ok();
    ASSERT_EQ(page.events.size(), 1);
    EXPECT_EQ(page.events[0].width, 3.5f) << "a typed size is the one sent";
    EXPECT_EQ(page.events[0].height, 11.6929f);
}

TEST_F(PageSetupTest, WithoutAListenerPositiveSizesClose)
{
    dialog->addListenerPage(nullptr);
    ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PageSetupTest, WithoutADocumentTypeTheDialogStaysOpen)
{
    dialog->vlcDocumentTypes()->setSelectedValue(9);
    ok();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(page.events.isEmpty());
}

TEST_F(PageSetupTest, CancelSendsNothing)
{
    QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(page.events.isEmpty());
}

TEST_F(PageSetupTest, TheSizesShowThePagesUnitInTheHostsLanguageAndTheirWholeValue)
{
    const struct {
        const char* language;
        qint32 unit;
        const char* word;
        float height, width;
    } cases[] = {{"en", 4, " chars", 30, 40},         {"en", 5, " in", 11.69f, 8.27f}, {"en", 7, " cm", 29.7f, 21},
                 {"en", 4, " chars", 9999.99f, 1234.5f}, {"pt", 4, " car.", 30, 40},      {"pt", 5, " pol.", 11.69f, 8.27f},
                 {"pt-PT", 7, " cm", 29.7f, 21}};
    for (const auto& c : cases) {
        auto language = std::make_shared<clsMultiLanguageSupport>();
        language->setLanguageStringsForLanguageId(QString::fromLatin1(c.language), numberedTexts(130));
        clsMultiLanguageSupport::installProcessWide(language);
        dialog->setUnit(c.unit);
        dialog->setPageSize(c.height, c.width);
        QCoreApplication::processEvents();
        for (QDoubleSpinBox* box : {dialog->tdbWidth(), dialog->tdbHeight()}) {
            EXPECT_TRUE(box->text().endsWith(QString::fromLatin1(c.word))) << box->text().toStdString();
            const auto* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            // A line edit keeps two pixels either side of its text.
            EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->contentsRect().width() - 4)
                << edit->text().toStdString() << " in " << edit->contentsRect().width();
            const QWidget* frame = box->parentWidget();
            EXPECT_TRUE(frame->rect().contains(box->geometry())) << edit->text().toStdString() << " sticks out of its frame";
            EXPECT_TRUE(dialog->rect().contains(frame->geometry()));
        }
    }
    const auto* others = dialog->findChild<QGroupBox*>(QStringLiteral("fraOthers"));
    EXPECT_TRUE(dialog->rect().contains(others->geometry()));
    EXPECT_FALSE(others->geometry().intersects(dialog->tdbWidth()->parentWidget()->geometry()));
}

TEST_F(PageSetupTest, TheButtonsStandSideBySideInTheMiddle)
{
    const int okLeft = dialog->cmdOk()->x();
    EXPECT_EQ(okLeft, (dialog->width() - 2 * dialog->cmdOk()->width()) / 2);
    EXPECT_EQ(dialog->cmdCancel()->x(), okLeft + dialog->cmdOk()->width());
    EXPECT_EQ(dialog->tdbHeight()->x(), dialog->tdbWidth()->x());
}

} // namespace

namespace {

TEST_F(PaneTest, ALongSizeCaptionWidensBothLabelsAndTheDialog)
{
    auto texts = std::make_shared<clsKeyValueList>();
    for (int i = 0; i < 130; ++i)
        texts->add(QString(), i == 25 ? QStringLiteral("A very long caption for the width of the page, longer "
                                                       "than the whole dialog")
                                      : QStringLiteral("t%1").arg(i));
    auto language = std::make_shared<clsMultiLanguageSupport>();
    language->setLanguageStringsForLanguageId(QStringLiteral("en"), texts);
    clsMultiLanguageSupport::installProcessWide(language);
    frmPageSetup dialog;
    auto* width = dialog.findChild<QLabel*>(QStringLiteral("lblWidth"));
    auto* height = dialog.findChild<QLabel*>(QStringLiteral("lblHeight"));
    EXPECT_GE(width->width(), QFontMetrics(width->font()).horizontalAdvance(width->text()));
    EXPECT_EQ(height->width(), width->width());
    EXPECT_EQ(dialog.tdbWidth()->x(), width->x() + width->width() + 1);
    EXPECT_GE(dialog.width(), dialog.tdbHeight()->x() + dialog.tdbHeight()->width() + 1);
}

} // namespace
