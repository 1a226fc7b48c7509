#include "CommandBars.h"
#include "FakeForms.h"
#include "IDesignerMainWindow.h"
#include "Notifier.h"
#include "clsDesignJob.h"
#include "clsKeyValueList.h"
#include "frmLog.h"
#include "frmMDI.h"
#include "frmDataFieldsTree.h"
#include "frmObjectsBrowserTree.h"
#include "frmPropertiesPage.h"
#include "frmTemplateEditor.h"
#include "clsPageViewer.h"
#include "clsTemplatePage.h"

#include <QApplication>
#include <QDockWidget>
#include <QTreeWidget>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A design job on a new template, and the fake forms the main window opens.
class MainWindowJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        job = std::make_shared<clsDesignJob>();
        job->init(true, path());
    }
    void TearDown() override
    {
        IDesignerMainWindow::setFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path() const { return folder.filePath(QStringLiteral("ticket.tpl")); }
    static frmMDI* openMainWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<frmMDI*>(window))
                return main;
        }
        return nullptr;
    }

    ScopedRecordingNotifier notifier;
    QTemporaryDir folder;
    FakeForms forms;
    std::shared_ptr<clsDesignJob> job;
};

TEST_F(MainWindowJobTest, LoadTemplateWiresPanesEditorAndControllerInOrder)
{
    frmMDI window(forms.make());
    window.load();
    window.setOwnerObject(job);
    forms.journal.calls.clear();
    window.loadTemplate(path(), true);
    EXPECT_EQ(forms.journal.calls,
              (QStringList{QStringLiteral("properties.addListenerProperty"),
                           QStringLiteral("editor.addListenerVisualObject"),
                           QStringLiteral("controller.addListenerVisualObject"),
                           QStringLiteral("controller.setTemplatePage"), QStringLiteral("dataFields.loadDataFields"),
                           QStringLiteral("browser.setObjectsTree"), QStringLiteral("browser.addListenerObjectBrowser"),
                           QStringLiteral("controller.loadTemplate(0,0)"),
                           QStringLiteral("editor.initDoc(%1,1,1)").arg(path())}));
    ASSERT_TRUE(forms.editor);
    FakePageViewer* controller = forms.editor->controller.get();
    EXPECT_EQ(static_cast<FakePropertiesForm*>(window.getFormPropertiesPage())->listener, controller);
    EXPECT_EQ(static_cast<FakeObjectsBrowserForm*>(window.getFormObjectsBrowserTree())->listener, controller);
    EXPECT_EQ(forms.editor->listener, &window);
    EXPECT_EQ(controller->listener, &window);
    EXPECT_EQ(forms.editor->bars, static_cast<ICommandBars*>(window.getCommandBars()));
}

// A typed position can reorder a section's controls and report no move: the page's own
// signal of changed controls has the browser follow the tree's order.
TEST_F(MainWindowJobTest, EveryChangeOfThePagesControlsHasTheBrowserFollowTheTreesOrder)
{
    frmMDI window(forms.make());
    window.load();
    window.setOwnerObject(job);
    window.loadTemplate(path(), true);
    window.loadTemplate(path(), true);
    auto* browser = static_cast<FakeObjectsBrowserForm*>(window.getFormObjectsBrowserTree());
    const int before = browser->orderFollowed;
    emit job->getDummyPage()->controlsChanged();
    EXPECT_EQ(browser->orderFollowed, before + 1) << "once, however often the template was loaded";
}

TEST_F(MainWindowJobTest, LoadTemplateNeedsAnOwner)
{
    frmMDI window(forms.make());
    window.load();
    try {
        window.loadTemplate(path(), true);
        FAIL() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, VbError::ObjectVariableNotSet);
    }
    EXPECT_TRUE(window.getMdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowJobTest, ClosingSetsTheOptionsToZeroAndLetsGoOfTheOwner)
{
    frmMDI window(forms.make());
    window.load();
    window.setOwnerObject(job);
    job->setOptions(8);
    window.close();
    EXPECT_EQ(job->getOptions(), 0);
    EXPECT_EQ(window.getOwnerObject(), nullptr);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(MainWindowJobTest, DesignOpensTheWindowAndClosingItEndsTheJob)
{
    frmMDI::installAsDesignerMainWindow(forms.make());
    ASSERT_TRUE(job->design());
    const std::weak_ptr<clsDesignJob> watched = job;
    job.reset();
    frmMDI* window = openMainWindow();
    ASSERT_NE(window, nullptr);
    const QPointer<frmMDI> alive(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->getActiveDocument(), static_cast<IMDIDocument*>(forms.editor.data()));
    EXPECT_FALSE(watched.expired()); // the window holds the job
    frmLog::instance();

    window->close();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(frmLog::isLoaded()); // the job's end unloaded it
    EXPECT_EQ(notifier->beeps, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}

namespace {

TEST_F(MainWindowJobTest, TheStandardFormsAreTheDesignersOwn)
{
    frmMDI::installAsDesignerMainWindow(DesignerForms::standard());
    ASSERT_TRUE(job->design());
    frmMDI* window = openMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<frmDataFieldsTree*>(window->getPane(117)->widget()), nullptr);
    EXPECT_NE(dynamic_cast<frmObjectsBrowserTree*>(window->getPane(118)->widget()), nullptr);
    EXPECT_NE(dynamic_cast<frmPropertiesPage*>(window->getPane(119)->widget()), nullptr);
    auto* editor = dynamic_cast<frmTemplateEditor*>(window->getActiveDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getPageViewer()->getTemplatePage(), job->getDummyPage());
    // The new template's first section is in the browser.
    auto* browser = static_cast<frmObjectsBrowserTree*>(window->getPane(118)->widget());
    EXPECT_EQ(browser->tvTree()->topLevelItemCount(), 1);
    job.reset();
    window->close();
}

}
