#include "DesignJobTestSupport.h"

#include "ErrorOf.h"

#include "FixedCellMeasurer.h"
#include "IGeneralControl.h"
#include "INonContainer.h"
#include "IProperty.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"

#include <QDir>
#include <QFile>

namespace {

using namespace jobtest;

const QString crlf = QStringLiteral("\r\n");

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesignJobTemplateFileTest : public JobFixture {
protected:
    // A job on a new template at a.tpl whose page has a root section of 40 by 20.
    std::shared_ptr<clsDesignJob> jobOnNewPage()
    {
        auto job = newJob();
        job->init(true, path("a.tpl"));
        page = job->getDummyPage();
        page->addListenerTemplate(&listener);
        page->setWidth(40);
        page->setHeight(20);
        rootSection = page->CreateContainer(0, 0, 0, QString());
        return job;
    }
    std::shared_ptr<IGeneralControl> boxOn(const QString& field, float top)
    {
        page->getDataFields()->add(field, 5, Variant::null(), 10);
        bool raise = false;
        return page->createNonContainer(1, top, 1, 5, INonContainer::TypeDataTextBox, field, raise);
    }
    // A template file at t.tpl whose boxes show the numeric fields A, B and C.
    void templateWithFields(qint32 options = 0)
    {
        auto maker = jobOnNewPage();
        boxOn("A", 1);
        boxOn("B", 3);
        boxOn("C", 5);
        maker->setOptions(options);
        ASSERT_TRUE(maker->endDesignJob(path("t.tpl")));
        page.reset();
        rootSection.reset();
        notifier->shown.clear();
    }

    FixedCellMeasurer listener;
    std::shared_ptr<clsTemplatePage> page;
    std::shared_ptr<IGeneralControl> rootSection;
};

TEST_F(DesignJobTemplateFileTest, ASaveGoesToTheInitPathAndToAnotherLocalFile)
{
    const struct {
        const char* local;
        const char* copied;
    } cases[] = {
        {"", nullptr},
        {"local.tpl", "local.tpl"},
        {"A.tpl", "A.tpl"}, // letter case tells files apart here
        {"a.tpl", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        QFile::remove(path("a.tpl"));
        QFile::remove(path("A.tpl"));
        QFile::remove(path("local.tpl"));
        notifier->shown.clear();
        auto job = jobOnNewPage();
        job->setLocalFilePath(QString(c.local).isEmpty() ? QString() : path(c.local));
        EXPECT_TRUE(job->endDesignJob(QString()));
        ASSERT_TRUE(QFile::exists(path("a.tpl")));
        if (c.copied) {
            EXPECT_EQ(contentOf(path(c.copied)), contentOf(path("a.tpl")));
        }
        const int files = int(QDir(folder.path()).entryList(QDir::Files).size());
        EXPECT_EQ(files, c.copied ? 2 : 1);
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, "t66");
        EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Information);
        EXPECT_EQ(notifier->shown[0].title, "t28");
    }
}

TEST_F(DesignJobTemplateFileTest, AFailedSaveIsShownAndAnsweredWithFalse)
{
    auto job = jobOnNewPage();
    job->defineMandatoryDataField("Total");
    EXPECT_FALSE(job->endDesignJob(QString()));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, "t74");
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_FALSE(QFile::exists(path("a.tpl")));
    // Still initialised: nothing changed the state.
    EXPECT_TRUE(job->defineDataField("Total", Variant(1), 5, 0));
}

TEST_F(DesignJobTemplateFileTest, ALocalCopyThatFailsIsShownAsAFailedSave)
{
    auto job = jobOnNewPage();
    job->setLocalFilePath(path("no/such/folder/local.tpl"));
    EXPECT_FALSE(job->endDesignJob(QString()));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, "t65");
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    // The template itself was written.
    EXPECT_TRUE(QFile::exists(path("a.tpl")));
}

TEST_F(DesignJobTemplateFileTest, OverlappingControlsAreNamedAndNothingIsWritten)
{
    auto job = jobOnNewPage();
    auto first = boxOn("A", 1);
    auto second = boxOn("B", 3);
    ASSERT_TRUE(first && second);
    second->getPosTop()->setValue(Variant(1.0f), true);
    EXPECT_FALSE(job->endDesignJob(QString()));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(notifier->shown[0].text.startsWith("t67")) << notifier->shown[0].text.toStdString();
    EXPECT_TRUE(notifier->shown[0].text.endsWith("t54"));
    EXPECT_FALSE(QFile::exists(path("a.tpl")));
}

TEST_F(DesignJobTemplateFileTest, ASaveThatWritesNothingCopiesNothingAndTellsNoSuccess)
{
    auto job = jobOnNewPage();
    job->setLocalFilePath(path("local.tpl"));
    EXPECT_FALSE(job->endDesignJob("   "));
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DesignJobTemplateFileTest, APreviewSaveSkipsTheMandatoryCheckAndTheBoxAndLeavesTheLocalCopyAlone)
{
    auto job = jobOnNewPage();
    job->defineMandatoryDataField("Total");
    job->setLocalFilePath(path("local.tpl"));
    page->setPreviewMode(true);
    EXPECT_TRUE(job->endDesignJob(path("Temp12_00_00.tpl")));
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_TRUE(QFile::exists(path("Temp12_00_00.tpl")));
    EXPECT_FALSE(QFile::exists(path("local.tpl")));
}

TEST_F(DesignJobTemplateFileTest, DesignKeepsOnlyTheFieldsTheHostGaveAValue)
{
    templateWithFields();
    auto job = newJob();
    EXPECT_FALSE(job->init(false, path("t.tpl")));
    const auto fields = job->getDummyPage()->getDataFields();
    ASSERT_EQ(fields->getCount(), 3);
    EXPECT_EQ(fields->item("A")->getValueState(), 2);

    EXPECT_TRUE(job->defineDataField("a", Variant(7), 5, 10)); // found whatever its case
    EXPECT_EQ(errorOf([&] { job->defineDataField("B", Variant("seven"), 5, 10); }), interfaceError(6005));
    EXPECT_TRUE(job->defineDataField("D", Variant("seven"), 5, 10)); // new, without a value
    notifier->shown.clear();

    EXPECT_TRUE(job->design());
    ASSERT_EQ(fields->getCount(), 1);
    EXPECT_EQ(fields->item(1)->getId(), "A");
    QStringList boxes;
    for (const auto& shown : notifier->shown) {
        boxes << shown.text;
        EXPECT_EQ(shown.title, "t28 t72");
        EXPECT_EQ(shown.icon, Notifier::Icon::None);
    }
    EXPECT_EQ(boxes, QStringList({"Dt53", "Ct53", "Bt53"}));
    EXPECT_EQ(windows.at(0)->calls.at(2), "loadTemplate " + path("t.tpl") + " 0");
}

TEST_F(DesignJobTemplateFileTest, TemplatesThatCannotBeUsedFailInit)
{
    templateWithFields(clsTemplateParser::TemporaryOptionsWord);
    {
        QFile garbage(path("garbage.tpl"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("<template");
    }
    const struct {
        const char* file;
        qint32 number;
        const char* box;
    } cases[] = {
        {"missing.tpl", 5503, nullptr},
        {"garbage.tpl", 5503, nullptr},
        {"t.tpl", 5514, "t123"}, // the integrity value of option 8 without option 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        notifier->shown.clear();
        auto job = newJob();
        const auto error = raised([&] { job->init(false, path(c.file)); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, interfaceError(c.number));
        EXPECT_EQ(error->source, "ZPLEX");
        EXPECT_TRUE(error->description.contains(crlf));
        ASSERT_EQ(notifier->shown.size(), 1);
        const QString expected = c.box ? QString(c.box)
                                       : "t78" + crlf + crlf + "t77:" + QString::number(c.number) + crlf
                                             + "t75:clsDesignJob.init" + crlf + "t76:" + path(c.file) + crlf;
        EXPECT_EQ(notifier->shown[0].text, expected);
        EXPECT_FALSE(job->getDummyPage());
    }
    auto withOption = newJob();
    withOption->setOptions(clsTemplateParser::TemporaryOptionsWord);
    EXPECT_FALSE(withOption->init(false, path("t.tpl")));
}

TEST_F(DesignJobTemplateFileTest, ATemplateWhoseControlsOverlapIsInvalid)
{
    templateWithFields();
    QByteArray content = contentOf(path("t.tpl"));
    ASSERT_TRUE(content.contains(R"(<property id="posTop" value="3")"));
    content.replace(R"(<property id="posTop" value="3")", R"(<property id="posTop" value="1")");
    QFile file(path("t.tpl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    auto job = newJob();
    const auto error = raised([&] { job->init(false, path("t.tpl")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(5502));
    EXPECT_EQ(error->description, "Designer.clsDesignJob.init().validateControlsPositioning()" + crlf);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, "t62" + crlf + crlf + "t76:" + path("t.tpl") + crlf);
}

TEST_F(DesignJobTemplateFileTest, AnyOtherReadingFailureIsAnInitialisationFailure)
{
    QFile file(path("other.tpl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<other/>");
    file.close();
    auto job = newJob();
    const auto error = raised([&] { job->init(false, path("other.tpl")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, interfaceError(6007));
    EXPECT_TRUE(error->description.startsWith("Designer.clsDesignJob.init()" + crlf));
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(notifier->shown[0].text.contains("t77:5002" + crlf + "t75:Designer.clsTemplateParser.parse()" + crlf))
        << notifier->shown[0].text.toStdString();
}

} // namespace
