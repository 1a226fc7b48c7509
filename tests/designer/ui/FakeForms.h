#pragma once

#include "DesignerForms.h"
#include "ICommandBarControl.h"
#include "IDataFieldsForm.h"
#include "IEditorWindow.h"
#include "IListenerObjectBrowser.h"
#include "IListenerProperty.h"
#include "IMDIDocument.h"
#include "IObjectsBrowserForm.h"
#include "IPageViewerController.h"
#include "IPropertiesForm.h"
#include "RaisedError.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>

// Stand-ins for the windows the main window hosts. Every call lands in one journal, so a
// test sees the order in which the main window wires them.
struct FormJournal {
    QStringList calls;
    void add(const QString& call) { calls.append(call); }
};

class FakeDataFieldsForm : public QWidget, public IDataFieldsForm {
public:
    explicit FakeDataFieldsForm(FormJournal& journal) : journal(journal) { setWindowTitle(QStringLiteral("t31")); }
    QWidget* getWindow() override { return this; }
    void loadDataFields(const std::shared_ptr<clsDataFields>& voDataFields) override
    {
        journal.add(voDataFields ? QStringLiteral("dataFields.loadDataFields") : QStringLiteral("dataFields.load(null)"));
    }
    FormJournal& journal;
};

class FakeObjectsBrowserForm : public QWidget, public IObjectsBrowserForm {
public:
    explicit FakeObjectsBrowserForm(FormJournal& journal) : journal(journal) { setWindowTitle(QStringLiteral("t27")); }
    QWidget* getWindow() override { return this; }
    void setObjectsTree(const std::shared_ptr<clsTree>& voTree) override
    {
        journal.add(voTree ? QStringLiteral("browser.setObjectsTree") : QStringLiteral("browser.setObjectsTree(null)"));
    }
    void addListenerObjectBrowser(IListenerObjectBrowser* voListener) override
    {
        listener = voListener;
        journal.add(QStringLiteral("browser.addListenerObjectBrowser"));
    }
    // Reports the selection, as the real browser does when asked to report again.
    void selectObject(const QString& vsObjectId, bool vbReportAgain) override
    {
        journal.add(QStringLiteral("browser.selectObject(%1,%2)").arg(vsObjectId).arg(vbReportAgain));
        if (vbReportAgain && selectionChanged)
            selectionChanged(vsObjectId, nullptr);
    }
    void nameChangedForCurrentNode(const QString& vsName) override
    {
        journal.add(QStringLiteral("browser.nameChangedForCurrentNode(%1)").arg(vsName));
    }
    void addObject(const QString& vsObjectId) override { journal.add(QStringLiteral("browser.addObject(%1)").arg(vsObjectId)); }
    void refreshBrowser() override { journal.add(QStringLiteral("browser.refreshBrowser")); }
    // Counted, not journalled: every change of the page's controls asks for it.
    void followTreeOrder() override { ++orderFollowed; }
    void deleteObject() override { journal.add(QStringLiteral("browser.deleteObject")); }
    void setEventHandlers(SelectionChanged voSelectionChanged, ReplacementRequested voReplacement) override
    {
        selectionChanged = std::move(voSelectionChanged);
        requestToCreateContainerReplacement = std::move(voReplacement);
    }

    FormJournal& journal;
    IListenerObjectBrowser* listener = nullptr;
    int orderFollowed = 0;
    SelectionChanged selectionChanged;
    ReplacementRequested requestToCreateContainerReplacement;
};

class FakePropertiesForm : public QWidget, public IPropertiesForm {
public:
    explicit FakePropertiesForm(FormJournal& journal) : journal(journal) { setWindowTitle(QStringLiteral("t30")); }
    QWidget* getWindow() override { return this; }
    void addListenerProperty(IListenerProperty* voListener) override
    {
        listener = voListener;
        journal.add(QStringLiteral("properties.addListenerProperty"));
    }
    void showTheseProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>&) override
    {
        journal.add(QStringLiteral("properties.showTheseProperties(%1)").arg(vsObjectId));
        if (failShowing)
            throw RaisedError(interfaceError(1), QStringLiteral("FakePropertiesForm"));
    }
    void setNameChangedHandler(NameChanged voNameChanged) override { nameChanged = std::move(voNameChanged); }

    FormJournal& journal;
    IListenerProperty* listener = nullptr;
    NameChanged nameChanged;
    bool failShowing = false;
};

class FakePageViewer : public IPageViewerController, public IListenerProperty, public IListenerObjectBrowser {
public:
    explicit FakePageViewer(FormJournal& journal) : journal(journal) {}
    void addListenerVisualObject(IListenerVisualObject* voListener) override
    {
        listener = voListener;
        journal.add(QStringLiteral("controller.addListenerVisualObject"));
    }
    void setTemplatePage(const std::shared_ptr<clsTemplatePage>& voPage) override
    {
        journal.add(voPage ? QStringLiteral("controller.setTemplatePage") : QStringLiteral("controller.setTemplatePage(null)"));
    }
    void loadTemplate(bool vbJustRefresh, bool vbCreateOnlyNew) override
    {
        journal.add(QStringLiteral("controller.loadTemplate(%1,%2)").arg(vbJustRefresh).arg(vbCreateOnlyNew));
    }
    void createContainerReplacement(const QString& vsObjectId) override
    {
        journal.add(QStringLiteral("controller.createContainerReplacement(%1)").arg(vsObjectId));
    }
    IListenerProperty* getPropertyListener() override { return this; }
    IListenerObjectBrowser* getObjectBrowserListener() override { return this; }
    void editExpressionValue(const std::shared_ptr<clsEventProperty>&) override {}
    void valueBeforeChange(const std::shared_ptr<clsEventProperty>&) override {}
    void selectionDelete(const std::shared_ptr<clsEventObjectBrowser>&) override {}

    FormJournal& journal;
    IListenerVisualObject* listener = nullptr;
};

// A document that takes the commands in `taken` and records every command it is offered.
class FakeDocument : public QWidget, public IMDIDocument {
public:
    explicit FakeDocument(FormJournal& journal) : journal(journal) {}
    bool commandHandler(ICommandBarControl* voTool) override
    {
        offered.append(voTool->getId());
        return taken.contains(voTool->getId());
    }
    bool initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool vbNew) override
    {
        journal.add(QStringLiteral("editor.initDoc(%1,%2,%3)").arg(vsFileName).arg(vbNew).arg(vfrmParent && vabBar));
        bars = vabBar;
        return vabBar != nullptr;
    }

    FormJournal& journal;
    QSet<qint32> taken;
    QList<qint32> offered;
    ICommandBars* bars = nullptr;
};

class FakeEditorWindow : public FakeDocument, public IEditorWindow {
public:
    explicit FakeEditorWindow(FormJournal& journal)
        : FakeDocument(journal), controller(std::make_shared<FakePageViewer>(journal))
    {
        for (qint32 id = 101; id <= 122; ++id) {
            if (id != 111 && (id < 115 || id > 119))
                taken.insert(id);
        }
    }
    QWidget* getWindow() override { return this; }
    IMDIDocument* getDocument() override { return this; }
    IPageViewerController* getController() override { return controller.get(); }
    void addListenerVisualObject(IListenerVisualObject* voListener) override
    {
        listener = voListener;
        journal.add(QStringLiteral("editor.addListenerVisualObject"));
    }
    void selectVisualObject(const QString& vsControlId) override
    {
        journal.add(QStringLiteral("editor.selectVisualObject(%1)").arg(vsControlId));
    }

    std::shared_ptr<FakePageViewer> controller;
    IListenerVisualObject* listener = nullptr;
};

// Forms that write into one journal; the last editor made is kept for the test.
struct FakeForms {
    FormJournal journal;
    QPointer<FakeEditorWindow> editor;

    DesignerForms make()
    {
        return DesignerForms{
            [this] { return new FakeDataFieldsForm(journal); },
            [this] { return new FakeObjectsBrowserForm(journal); },
            [this] { return new FakePropertiesForm(journal); },
            [this] {
                editor = new FakeEditorWindow(journal);
                return editor.data();
            },
        };
    }
};
