#include "CommandBars.h"
#include "DataFieldsForm.h"
#include "IPageSetupDialog.h"
#include "Notifier.h"
#include "NumberedLanguage.h"
#include "ObjectsBrowserForm.h"
#include "PlacedWidget.h"
#include "PropertiesForm.h"
#include "clsCollectionObjects.h"
#include "clsDesignJob.h"
#include "clsPageViewer.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "IGeneralControl.h"
#include "IProperty.h"
#include "frmMDI.h"
#include "frmTemplateEditor.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A page-setup dialog that writes down what it was given.
struct PageSetupRecord {
    float height = -1;
    float width = -1;
    qint32 documentType = -1;
    qint32 unit = -1;
    IListenerPage* listener = nullptr;
    int shown = 0;
};

class RecordingPageSetup : public IPageSetupDialog {
public:
    explicit RecordingPageSetup(PageSetupRecord& record) : m_record(record) {}
    void setPageSize(float vsngHeight, float vsngWidth) override
    {
        m_record.height = vsngHeight;
        m_record.width = vsngWidth;
    }
    void setUnit(qint32 vlUnit) override { m_record.unit = vlUnit; }
    void setDocumentType(qint32 vlDocumentType) override { m_record.documentType = vlDocumentType; }
    void addListenerPage(IListenerPage* voListener) override { m_record.listener = voListener; }
    void showModal() override { ++m_record.shown; }

private:
    PageSetupRecord& m_record;
};

// The real main window, panes and editor on a design job's template, opened as the job
// opens it. Language text n reads "t<n>".
class EditorCommandsTest : public ::testing::Test {
protected:
    void open(bool vbNew)
    {
        ASSERT_TRUE(folder.isValid());
        job = std::make_shared<clsDesignJob>();
        job->setApplicationDisplayLanguageId(QStringLiteral("pt"), numberedTexts());
        job->init(true, path());
        window = std::make_unique<frmMDI>(DesignerForms{
            [] { return new DataFieldsForm; },
            [] { return new ObjectsBrowserForm; },
            [] { return new PropertiesForm; },
            [this] {
                editor = new frmTemplateEditor([this] { return std::make_unique<RecordingPageSetup>(pageSetup); });
                return editor;
            },
        });
        window->load();
        window->setOwnerObject(job);
        window->loadTemplate(path(), vbNew);
        window->show();
    }
    void SetUp() override { open(true); }
    void TearDown() override
    {
        window.reset();
        job.reset();
    }

    QString path() const { return folder.filePath(QStringLiteral("ticket.tpl")); }
    CommandBarControl* control(qint32 id) { return window->getCommandBars()->findControl(id); }
    clsPageViewer* viewer() { return editor->frmPageViewer::getPageViewer(); }
    qint32 controlCount() { return viewer()->getTemplatePage()->getControls()->getCount(); }
    // A label one character into the page.
    void createLabel()
    {
        editor->createNonContainerAt(viewer()->getDrawingPagePosTop() + 1, viewer()->getDrawingPagePosLeft() + 1, 1,
                                     QString(), false);
    }
    QStringList controlIds()
    {
        QStringList ids;
        const auto tree = viewer()->getTemplatePage()->getControls();
        for (qint32 i = 1; i <= tree->getCount(); ++i)
            ids.append(tree->item(i)->getKey());
        return ids;
    }
    QList<qint32> checkedTools()
    {
        QList<qint32> checked;
        for (qint32 id = 103; id <= 109; ++id) {
            if (control(id)->isChecked())
                checked.append(id);
        }
        return checked;
    }

    ScopedRecordingNotifier notifier;
    QTemporaryDir folder;
    std::shared_ptr<clsDesignJob> job;
    std::unique_ptr<frmMDI> window;
    frmTemplateEditor* editor = nullptr;
    PageSetupRecord pageSetup;
};

TEST_F(EditorCommandsTest, ANewTemplateOpensWithOneStaticSectionAtThePageOrigin)
{
    ASSERT_EQ(controlCount(), 1);
    EXPECT_EQ(editor->windowTitle(), path());
    EXPECT_EQ(window->getActiveDocument(), static_cast<IMDIDocument*>(editor));
    EXPECT_EQ(checkedTools(), QList<qint32>{103});
}

TEST_F(EditorCommandsTest, TheEditorTakesItsCommandsAndLeavesTheMainWindowsOwn)
{
    for (qint32 id = 101; id <= 122; ++id) {
        SCOPED_TRACE(id);
        const bool mainWindows = id == 111 || (id >= 115 && id <= 119);
        EXPECT_EQ(editor->commandHandler(control(id)), !mainWindows);
    }
}

TEST_F(EditorCommandsTest, AToolCommandChecksOnlyItsButton)
{
    const struct {
        qint32 command;
        qint32 tool;
    } tools[] = {{104, 2}, {105, 7}, {106, 8}, {107, 6}, {108, 4}, {109, 5}, {103, 1}};
    for (const auto& entry : tools) {
        SCOPED_TRACE(entry.command);
        control(entry.command)->trigger();
        EXPECT_EQ(viewer()->getToolCurrent(), entry.tool);
        EXPECT_EQ(checkedTools(), QList<qint32>{entry.command});
    }
}

TEST_F(EditorCommandsTest, ACreationPutsThePointerBackOnTheToolbox)
{
    control(104)->trigger();
    createLabel();
    EXPECT_EQ(controlCount(), 2);
    EXPECT_EQ(checkedTools(), QList<qint32>{103});
}

TEST_F(EditorCommandsTest, TheViewTogglesFlipTheirCheckAndTheDisplay)
{
    control(120)->trigger();
    EXPECT_TRUE(control(120)->isChecked());
    EXPECT_FALSE(viewer()->getShowValueOrExpression()); // expressions shown
    control(120)->trigger();
    EXPECT_FALSE(control(120)->isChecked());
    EXPECT_TRUE(viewer()->getShowValueOrExpression());

    control(121)->trigger();
    EXPECT_TRUE(control(121)->isChecked());
    EXPECT_TRUE(viewer()->getShowExpressionsAsToolTip());

    control(122)->trigger();
    EXPECT_TRUE(control(122)->isChecked());
    EXPECT_TRUE(editor->getShowSections());
    control(122)->trigger();
    EXPECT_FALSE(editor->getShowSections());
}

TEST_F(EditorCommandsTest, SaveWritesTheHostsTemplateAndKeepsTheCaption)
{
    control(101)->trigger();
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(editor->windowTitle(), path());
    ASSERT_FALSE(notifier->shown.isEmpty());
    EXPECT_EQ(notifier->shown.last().text, QStringLiteral("t66"));
    EXPECT_EQ(notifier->busyStates.first(), true);
    EXPECT_EQ(notifier->busyStates.last(), false);
}

TEST_F(EditorCommandsTest, PageSetupGetsThePageAndThePageViewerAsListener)
{
    viewer()->getTemplatePage()->setDocumentType(2);
    control(110)->trigger();
    EXPECT_EQ(pageSetup.shown, 1);
    EXPECT_EQ(pageSetup.height, viewer()->getPageHeight());
    EXPECT_EQ(pageSetup.width, viewer()->getPageWidth());
    EXPECT_EQ(pageSetup.documentType, 2);
    EXPECT_EQ(pageSetup.unit, 4);
    EXPECT_EQ(pageSetup.listener, static_cast<IListenerPage*>(viewer()));
}

TEST_F(EditorCommandsTest, CopyAndDeleteWorkOnTheSelectedControl)
{
    control(104)->trigger();
    createLabel();
    ASSERT_NE(editor->getSelectedVisualObject(), nullptr);
    control(112)->trigger();
    EXPECT_EQ(viewer()->getCopyPasteData()->getCount(), 1);

    notifier->answers = {Notifier::Answer::No, Notifier::Answer::Yes};
    control(114)->trigger();
    EXPECT_EQ(controlCount(), 2);
    control(114)->trigger();
    EXPECT_EQ(controlCount(), 1);
    EXPECT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("t71"));
}

TEST_F(EditorCommandsTest, PasteBeforeAnyRightPressPastesAtThePageOrigin)
{
    control(104)->trigger();
    createLabel();
    control(112)->trigger();
    const QStringList before = controlIds();
    control(113)->trigger();
    EXPECT_EQ(viewer()->getCopyPasteData()->getCount(), 0);
    QStringList pasted = controlIds();
    for (const QString& id : before)
        pasted.removeOne(id);
    ASSERT_EQ(pasted.size(), 1);
    const auto copy = std::dynamic_pointer_cast<IGeneralControl>(
        viewer()->getTemplatePage()->getControls()->item(pasted[0])->getData());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosLeft()->getValue().toSingle(), 0.0f);
    EXPECT_EQ(copy->getPosTop()->getValue().toSingle(), 0.0f);
}

class EditorOnAnEmptyTemplateTest : public EditorCommandsTest {
protected:
    void SetUp() override { open(false); }
};

TEST_F(EditorOnAnEmptyTemplateTest, CopyAndDeleteWithoutASelectionDoNothing)
{
    EXPECT_EQ(controlCount(), 0);
    ASSERT_EQ(editor->getSelectedVisualObject(), nullptr);
    control(112)->trigger();
    control(114)->trigger();
    EXPECT_EQ(viewer()->getCopyPasteData()->getCount(), 0);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(EditorOnAnEmptyTemplateTest, PreviewOfAPageWithoutControlsShowsNothing)
{
    control(102)->trigger();
    EXPECT_EQ(window->getMdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

}
