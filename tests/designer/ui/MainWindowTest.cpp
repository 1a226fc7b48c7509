#include "CommandBars.h"
#include "FakeForms.h"
#include "Notifier.h"
#include "NumberedLanguage.h"
#include "ObjectsBrowserForm.h"
#include "PaneTestSupport.h"
#include "clsEventVisualObject.h"
#include "clsMultiLanguageSupport.h"
#include "frmLog.h"
#include "frmMDI.h"
#include "frmPageViewerPreview.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A language whose text n is "t<n>", the fake forms, and a loaded main window.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installNumberedLanguage();
        window = std::make_unique<frmMDI>(forms.make());
        window->load();
    }
    void TearDown() override
    {
        window.reset();
        clsMultiLanguageSupport::releaseProcessWide();
    }

    CommandBarControl* control(qint32 id) { return window->getCommandBars()->findControl(id); }
    QToolBar* toolBar(const char* name) { return window->getCommandBars()->toolBar(QString::fromLatin1(name)); }
    // A document window in the MDI area, made current.
    template <class Document>
    Document* open(Document* document)
    {
        QMdiSubWindow* child = window->getMdiArea()->addSubWindow(document);
        child->show();
        window->getMdiArea()->setActiveSubWindow(child);
        return document;
    }
    static std::shared_ptr<clsEventVisualObject> visualObjectEvent(const QString& id)
    {
        auto event = std::make_shared<clsEventVisualObject>();
        event->init(id, QString());
        return event;
    }

    FakeForms forms;
    std::unique_ptr<frmMDI> window;
};

TEST_F(MainWindowTest, CommandTable)
{
    struct Row {
        qint32 id;
        int text; // -1: no caption
        qint32 popup;
        const char* toolBar;
        bool beginsGroup;
        bool checkable;
    };
    const Row rows[] = {
        {101, 43, 1000, "Standard", false, false}, {102, 29, 1000, "Standard", true, false},
        {103, -1, 0, "ToolBox", false, true},      {104, 40, 1003, "ToolBox", false, true},
        {105, 35, 1003, "ToolBox", false, true},   {106, 118, 1003, "ToolBox", false, true},
        {107, 48, 1003, "ToolBox", false, true},   {108, 49, 1003, "ToolBox", false, true},
        {109, 50, 1003, "ToolBox", false, true},   {110, 34, 1000, "Standard", false, false},
        {111, 41, 1000, nullptr, true, false},     {112, 115, 1001, nullptr, false, false},
        {113, 116, 1001, nullptr, false, false},   {114, 117, 1001, nullptr, false, false},
        {115, 33, 1002, nullptr, false, true},     {116, 32, 1002, nullptr, false, true},
        {117, 31, 1002, nullptr, false, true},     {118, 36, 1002, nullptr, true, true},
        {119, 47, 1002, nullptr, false, true},     {120, 119, 1002, nullptr, false, true},
        {121, 120, 1002, nullptr, false, true},    {122, 46, 1002, nullptr, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CommandBarControl* command = control(row.id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), row.text < 0 ? QString() : QStringLiteral("t%1").arg(row.text));
        EXPECT_EQ(command->isCheckable(), row.checkable);
        EXPECT_EQ(command->icon().isNull(), (row.id == 111 || row.id >= 115));
        for (qint32 popup = 1000; popup <= 1003; ++popup) {
            const QList<QAction*> items = control(popup)->menu()->actions();
            const qsizetype at = items.indexOf(command);
            EXPECT_EQ(at >= 0, popup == row.popup) << popup;
            if (at >= 0) {
                EXPECT_EQ(at > 0 && items[at - 1]->isSeparator(), row.beginsGroup);
            }
        }
        for (const char* bar : {"Standard", "ToolBox"})
            EXPECT_EQ(toolBar(bar)->actions().contains(command), row.toolBar && qstrcmp(row.toolBar, bar) == 0) << bar;
    }
}

TEST_F(MainWindowTest, MenuBarAndToolBarsHoldTheirCommandsInOrder)
{
    const auto ids = [](const QList<QAction*>& actions) {
        QList<qint32> result;
        for (QAction* action : actions) {
            if (auto* command = dynamic_cast<CommandBarControl*>(action))
                result.append(command->getId());
        }
        return result;
    };
    EXPECT_EQ(ids(window->menuBar()->actions()), (QList<qint32>{1000, 1001, 1002, 1003}));
    EXPECT_EQ(control(1000)->text(), QStringLiteral("t42"));
    EXPECT_EQ(control(1001)->text(), QStringLiteral("t114"));
    EXPECT_EQ(control(1002)->text(), QStringLiteral("t52"));
    EXPECT_EQ(control(1003)->text(), QStringLiteral("t44"));
    EXPECT_EQ(ids(control(1000)->menu()->actions()), (QList<qint32>{101, 102, 110, 111}));
    EXPECT_EQ(ids(control(1001)->menu()->actions()), (QList<qint32>{112, 113, 114}));
    EXPECT_EQ(ids(control(1002)->menu()->actions()), (QList<qint32>{115, 116, 118, 119, 117, 122, 120, 121}));
    EXPECT_EQ(ids(control(1003)->menu()->actions()), (QList<qint32>{104, 105, 106, 107, 108, 109}));

    EXPECT_EQ(ids(toolBar("Standard")->actions()), (QList<qint32>{101, 102, 110}));
    EXPECT_EQ(ids(toolBar("ToolBox")->actions()), (QList<qint32>{103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(window->toolBarArea(toolBar("Standard")), Qt::TopToolBarArea);
    EXPECT_EQ(window->toolBarArea(toolBar("ToolBox")), Qt::LeftToolBarArea);
    EXPECT_EQ(toolBar("ToolBox")->iconSize(), QSize(32, 32));
}

TEST_F(MainWindowTest, LoadBuildsCaptionPanesAndTheirChecks)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("t28"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    const struct {
        qint32 id;
        const char* title;
    } panes[] = {{117, "t31"}, {118, "t27"}, {119, "t30"}};
    for (const auto& pane : panes) {
        SCOPED_TRACE(pane.id);
        ASSERT_NE(window->getPane(pane.id), nullptr);
        EXPECT_EQ(window->getPane(pane.id)->windowTitle(), QString::fromLatin1(pane.title));
        EXPECT_EQ(window->dockWidgetArea(window->getPane(pane.id)), Qt::RightDockWidgetArea);
        EXPECT_TRUE(control(pane.id)->isChecked());
    }
    EXPECT_TRUE(control(115)->isChecked());
    EXPECT_TRUE(control(116)->isChecked());
    EXPECT_EQ(window->getPane(120), nullptr);
}

TEST_F(MainWindowTest, TheDocumentGetsEveryCommandFirst)
{
    FakeDocument* document = open(new FakeDocument(forms.journal));
    document->taken = {101, 115};
    control(101)->trigger();
    control(115)->trigger(); // taken: the main window leaves the toolbar alone
    EXPECT_TRUE(toolBar("Standard")->isVisibleTo(window.get()));
    control(116)->trigger(); // declined: the main window hides the toolbox
    EXPECT_EQ(document->offered, (QList<qint32>{101, 115, 116}));
    EXPECT_FALSE(toolBar("ToolBox")->isVisibleTo(window.get()));
    EXPECT_FALSE(control(116)->isChecked());
}

TEST_F(MainWindowTest, ShowAndHideCommandsToggleTheirBarOrPaneAndCheck)
{
    // A document that takes nothing, as the preview window.
    open(new FakeDocument(forms.journal));
    for (qint32 id : {115, 116, 117, 118, 119}) {
        SCOPED_TRACE(id);
        QWidget* target = id == 115 ? static_cast<QWidget*>(toolBar("Standard"))
                          : id == 116 ? static_cast<QWidget*>(toolBar("ToolBox"))
                                      : window->getPane(id);
        control(id)->trigger();
        EXPECT_FALSE(target->isVisibleTo(window.get()));
        EXPECT_FALSE(control(id)->isChecked());
        control(id)->trigger();
        EXPECT_TRUE(target->isVisibleTo(window.get()));
        EXPECT_TRUE(control(id)->isChecked());
    }
}

TEST_F(MainWindowTest, APaneClosedWithItsOwnBoxLosesItsCheck)
{
    window->show();
    window->getPane(118)->close();
    EXPECT_FALSE(control(118)->isChecked());
    EXPECT_TRUE(control(117)->isChecked());
    control(118)->trigger();
    EXPECT_TRUE(window->getPane(118)->isVisible());
    EXPECT_TRUE(control(118)->isChecked());
}

TEST_F(MainWindowTest, CloseReachesTheMainWindowPastTheEditor)
{
    FakeEditorWindow* editor = open(new FakeEditorWindow(forms.journal));
    const QPointer<QWidget> watched(editor);
    control(111)->trigger();
    EXPECT_TRUE(watched.isNull()); // the close unloaded the editor
}

TEST_F(MainWindowTest, AnEditorCommandIsLeftToTheEditor)
{
    FakeEditorWindow* editor = open(new FakeEditorWindow(forms.journal));
    for (qint32 id = 101; id <= 122; ++id)
        control(id == 111 ? 101 : id)->trigger();
    EXPECT_EQ(editor->offered.size(), 22);
    // Only the five show/hide commands were carried out by the main window, once each.
    EXPECT_FALSE(toolBar("Standard")->isVisibleTo(window.get()));
    EXPECT_FALSE(window->getPane(119)->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, AFailingCommandIsShownNotFatal)
{
    class FailingDocument : public FakeDocument {
    public:
        using FakeDocument::FakeDocument;
        bool commandHandler(ICommandBarControl*) override
        {
            throw RaisedError(interfaceError(7), QStringLiteral("doc"), QStringLiteral("broken"));
        }
    };
    ScopedRecordingNotifier notifier;
    open(new FailingDocument(forms.journal));
    control(110)->trigger();
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("broken"));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
}

TEST_F(MainWindowTest, ASelectionTravelsFromTheEditorThroughBrowserAndPropertiesBack)
{
    FakeEditorWindow* editor = open(new FakeEditorWindow(forms.journal));
    forms.journal.calls.clear();
    editor->listener = window.get();
    window->objectWasMoved(visualObjectEvent(QStringLiteral("7")));
    EXPECT_EQ(forms.journal.calls, (QStringList{QStringLiteral("browser.selectObject(7,1)"),
                                                QStringLiteral("properties.showTheseProperties(7)"),
                                                QStringLiteral("editor.selectVisualObject(7)")}));
}

TEST_F(MainWindowTest, WithThePreviewActiveASelectionFillsOnlyTheProperties)
{
    open(new FakeEditorWindow(forms.journal));
    open(new FakeDocument(forms.journal));
    forms.journal.calls.clear();
    window->mfrmObjectsBrowserTree_selectionChanged(QStringLiteral("3"), nullptr);
    window->mfrmObjectsBrowserTree_requestToCreateContainerReplacement(QStringLiteral("3"));
    EXPECT_EQ(forms.journal.calls, QStringList{QStringLiteral("properties.showTheseProperties(3)")});
}

TEST_F(MainWindowTest, PaneEventsReachTheEditorAndTheBrowser)
{
    open(new FakeEditorWindow(forms.journal));
    forms.journal.calls.clear();
    auto* browser = static_cast<FakeObjectsBrowserForm*>(window->getFormObjectsBrowserTree());
    auto* properties = static_cast<FakePropertiesForm*>(window->getFormPropertiesPage());
    browser->requestToCreateContainerReplacement(QStringLiteral("4"));
    properties->nameChanged(QStringLiteral("Total"));
    EXPECT_EQ(forms.journal.calls, (QStringList{QStringLiteral("controller.createContainerReplacement(4)"),
                                                QStringLiteral("browser.nameChangedForCurrentNode(Total)")}));
}

TEST_F(MainWindowTest, AFailingPropertiesPaneReachesTheBrowserAndStopsThere)
{
    open(new FakeEditorWindow(forms.journal));
    static_cast<FakePropertiesForm*>(window->getFormPropertiesPage())->failShowing = true;
    forms.journal.calls.clear();
    EXPECT_THROW(window->mfrmObjectsBrowserTree_selectionChanged(QStringLiteral("3"), nullptr), RaisedError);
    EXPECT_EQ(forms.journal.calls, QStringList{QStringLiteral("properties.showTheseProperties(3)")});
}

TEST_F(MainWindowTest, ClosingUnloadsDocumentsAndPanesButKeepsTheTraceLog)
{
    frmLog::instance();
    const QPointer<QWidget> editor(open(new FakeEditorWindow(forms.journal)));
    const QPointer<QWidget> preview(open(new FakeDocument(forms.journal)));
    const QPointer<QWidget> browser(window->getFormObjectsBrowserTree()->getWindow());
    QWidget stray;
    stray.show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(preview.isNull());
    EXPECT_TRUE(browser.isNull());
    EXPECT_EQ(window->getFormObjectsBrowserTree(), nullptr);
    EXPECT_FALSE(stray.isVisible());
    EXPECT_TRUE(frmLog::isLoaded());
    frmLog::unload();
}

}

namespace {

// The real objects browser between a fake editor and fake properties pane.
class MainWindowWithBrowserTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        DesignerForms made = forms.make();
        made.objectsBrowser = [] { return new ObjectsBrowserForm; };
        window = std::make_unique<frmMDI>(made);
        window->load();
        window->getFormObjectsBrowserTree()->setObjectsTree(makeControlTree({"R:", "S1:R", "L1:S1", "L2:S1"}));
        editor = new FakeEditorWindow(forms.journal);
        QMdiSubWindow* child = window->getMdiArea()->addSubWindow(editor);
        child->show();
        window->getMdiArea()->setActiveSubWindow(child);
        forms.journal.calls.clear();
    }
    void TearDown() override
    {
        window.reset();
        PaneTest::TearDown();
    }

    FakeForms forms;
    std::unique_ptr<frmMDI> window;
    FakeEditorWindow* editor = nullptr;
};

TEST_F(MainWindowWithBrowserTest, AnEditorSelectionComesBackToTheEditorThroughBrowserAndProperties)
{
    auto event = std::make_shared<clsEventVisualObject>();
    event->init(QStringLiteral("L2"), QString());
    window->objectWasMoved(event);
    // Selected again: still reported.
    window->objectWasMoved(event);
    const QStringList once{QStringLiteral("properties.showTheseProperties(L2)"),
                           QStringLiteral("editor.selectVisualObject(L2)")};
    EXPECT_EQ(forms.journal.calls, once + once);
    auto* browser = static_cast<ObjectsBrowserForm*>(window->getFormObjectsBrowserTree());
    ASSERT_NE(browser->tvTree()->currentItem(), nullptr);
    EXPECT_EQ(browser->tvTree()->currentItem()->text(0), QStringLiteral("l2"));
}

}

namespace {

TEST_F(MainWindowTest, WithTheRealPreviewActiveOnlyTheMainWindowsCommandsWork)
{
    FakeEditorWindow* editor = open(new FakeEditorWindow(forms.journal));
    frmLog::instance();
    window->show();
    // Handed over and let go of, as the printer does at its end.
    std::shared_ptr<frmPageViewerPreview> made = frmPageViewerPreview::create();
    const QPointer<frmPageViewerPreview> preview(made.get());
    made->showPreview();
    made.reset();
    ASSERT_EQ(window->getMdiArea()->subWindowList().size(), 2);
    window->getMdiArea()->setActiveSubWindow(window->getMdiArea()->subWindowList().last());
    EXPECT_EQ(window->getActiveDocument(), static_cast<IMDIDocument*>(preview.data()));

    for (qint32 id : {101, 104, 110, 113, 120, 122})
        control(id)->trigger();
    EXPECT_TRUE(editor->offered.isEmpty());
    EXPECT_FALSE(control(120)->isChecked());
    control(118)->trigger();
    EXPECT_FALSE(window->getPane(118)->isVisible());

    forms.journal.calls.clear();
    window->mfrmObjectsBrowserTree_selectionChanged(QStringLiteral("3"), nullptr);
    window->mfrmObjectsBrowserTree_requestToCreateContainerReplacement(QStringLiteral("3"));
    EXPECT_EQ(forms.journal.calls, QStringList{QStringLiteral("properties.showTheseProperties(3)")});

    control(111)->trigger();
    EXPECT_TRUE(preview.isNull());
    EXPECT_TRUE(frmLog::isLoaded());
    frmLog::unload();
}

}
