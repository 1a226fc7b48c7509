#pragma once

#include "ControlValues.h"
#include "ICommandBarControl.h"
#include "ICommandBars.h"
#include "IEditorHost.h"
#include "IListenerVisualObject.h"
#include "LabelBox.h"
#include "Notifier.h"
#include "NumberedLanguage.h"
#include "PageCanvas.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "SectionFrame.h"
#include "SizingHandle.h"
#include "clsMultiLanguageSupport.h"
#include "clsPageViewer.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "frmLog.h"
#include "frmPageViewer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// The main window as the editor sees it: it records what reaches the objects browser, or
// raises when the browser is told to fail.
class FakeEditorHost : public QWidget, public IEditorHost {
public:
    void addObjectToBrowser(const QString& vsControlId) override
    {
        if (failing)
            throw RaisedError(91, QStringLiteral("frmMDI.addObjectToBrowser"), QStringLiteral("Browser gone"));
        added << vsControlId;
    }
    void refreshBrowser() override { ++refreshes; }
    QStringList added;
    int refreshes = 0;
    bool failing = false;
};

class FakeVisualObjectListener : public IListenerVisualObject {
public:
    void objectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent) override
    {
        ids << voEvent->getSourceId();
    }
    QStringList ids;
};

class FakeCommandBarControl : public ICommandBarControl {
public:
    explicit FakeCommandBarControl(qint32 id) : id(id) {}
    qint32 getId() const override { return id; }
    bool getChecked() const override { return checked; }
    void setChecked(bool vbValue) override { checked = vbValue; }
    void showAsPopup() override { ++popups; }
    qint32 id;
    bool checked = false;
    int popups = 0;
};

// The toolbox buttons 103-109 and the popup 1001.
class FakeCommandBars : public ICommandBars {
public:
    FakeCommandBars()
    {
        for (qint32 id : {103, 104, 105, 106, 107, 108, 109, 1001})
            controls.emplace(id, std::make_unique<FakeCommandBarControl>(id));
    }
    ICommandBarControl* findControl(qint32 vlId) override
    {
        const auto it = controls.find(vlId);
        return it == controls.end() ? nullptr : it->second.get();
    }
    FakeCommandBarControl& operator[](qint32 id) { return *controls.at(id); }
    std::map<qint32, std::unique_ptr<FakeCommandBarControl>> controls;
};

// An editor window wired as the main window wires it, on a page in characters (40
// wide, 30 high) that got its root section from initDoc. Language text n is "t<n>";
// what the user would see is recorded.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsUtilities::release();
        installNumberedLanguage();

        editor = std::make_unique<frmPageViewer>();
        editor->resize(1000, 800);
        page = std::make_shared<clsTemplatePage>();
        viewer()->addListenerVisualObject(&viewerListener);
        viewer()->setTemplatePage(page);
        viewer()->loadTemplate(false, false);
        editor->addListenerVisualObject(&editorListener);
        if (startNew())
            editor->initDoc(&host, &bars, QStringLiteral("/tmp/t.xml"), true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    void TearDown() override
    {
        editor.reset();
        page.reset();
        frmLog::unload();
        clsMultiLanguageSupport::releaseProcessWide();
        clsUtilities::release();
    }
    virtual bool startNew() const { return true; }

    clsPageViewer* viewer() const { return editor->getPageViewer(); }
    std::shared_ptr<IGeneralControl> control(const QString& id) const
    {
        return ControlValues::inTree(*page->getControls(), id);
    }
    QString rootId() const { return page->getControls()->getRootNodeKey(); }
    PlacedWidget* visual(const QString& id) const { return viewer()->getReferencesToDisplayControls().item(id); }
    float pageLeft() const { return viewer()->getDrawingPagePosLeft(); }
    float pageTop() const { return viewer()->getDrawingPagePosTop(); }
    // The id of the control created last: the last one added to the browser.
    QString lastCreated() const { return host.added.isEmpty() ? QString() : host.added.last(); }

    // Creations at page points, through the editor as a drop does it.
    QString addSection(float top, qint32 type = 0)
    {
        const qsizetype before = host.added.size();
        editor->CreateContainer(pageTop() + top, pageLeft(), type, false, QString());
        return host.added.size() > before ? lastCreated() : QString();
    }
    QString addLeaf(float left, float top, qint32 type = 1, const QString& field = QString())
    {
        const qsizetype before = host.added.size();
        editor->createNonContainerAt(pageTop() + top, pageLeft() + left, type, field, false);
        return host.added.size() > before ? lastCreated() : QString();
    }
    QStringList messages()
    {
        QStringList texts;
        for (const auto& shown : notifier->shown)
            texts << shown.text;
        return texts;
    }

    ScopedRecordingNotifier notifier;
    FakeEditorHost host;
    FakeCommandBars bars;
    FakeVisualObjectListener viewerListener;
    FakeVisualObjectListener editorListener;
    std::unique_ptr<frmPageViewer> editor;
    std::shared_ptr<clsTemplatePage> page;
};

inline float topOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::top(c); }
inline float leftOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::left(c); }
inline float heightOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::height(c); }
inline float widthOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::width(c); }
