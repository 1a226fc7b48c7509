#pragma once

#include "ErrorOf.h"
#include "IDesignerMainWindow.h"
#include "Notifier.h"
#include "NumberedLanguage.h"
#include "RaisedError.h"
#include "clsDesignJob.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

// Helpers of the design-job tests, apart from those of the other tests in this program.
namespace jobtest {

// A main window that writes down what the job asks of it; it can be told to fail at a call.
class FakeMainWindow : public IDesignerMainWindow {
public:
    void load() override
    {
        step(QStringLiteral("load"));
        if (whileLoading)
            whileLoading();
    }
    void setOwnerObject(const std::shared_ptr<clsDesignJob>& voValue) override
    {
        step(voValue ? QStringLiteral("setOwnerObject") : QStringLiteral("setOwnerObject(nothing)"));
        owner = voValue;
    }
    void loadTemplate(const QString& vsFileName, bool vbNew) override
    {
        step(QStringLiteral("loadTemplate %1 %2").arg(vsFileName).arg(vbNew));
    }
    void show() override { step(QStringLiteral("show")); }
    void unload() override { step(QStringLiteral("unload")); }

    // The user's close: options 0, the owner let go.
    void close()
    {
        if (owner)
            owner->setOptions(0);
        owner.reset();
    }

    QStringList calls;
    QString failAt;
    // Runs inside load: what a host's call that arrives while design waits does.
    std::function<void()> whileLoading;
    std::shared_ptr<clsDesignJob> owner;

private:
    void step(const QString& call)
    {
        calls << call;
        if (!failAt.isEmpty() && call.startsWith(failAt))
            throw RaisedError(interfaceError(7000), QStringLiteral("frmMDI"), QStringLiteral("window failed"));
    }
};

// A recording notifier, a main-window factory whose windows the test can reach, and a
// temporary folder for template files.
class JobFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        IDesignerMainWindow::setFactory([this] {
            auto window = std::make_shared<FakeMainWindow>();
            if (!nextWindowFailsAt.isEmpty())
                window->failAt = nextWindowFailsAt;
            window->whileLoading = std::exchange(nextWindowHook, {});
            windows.push_back(window);
            return window;
        });
    }
    void TearDown() override
    {
        for (const auto& window : windows)
            window->owner.reset();
        IDesignerMainWindow::setFactory({});
    }

    // A job whose language text n is "t<n>".
    std::shared_ptr<clsDesignJob> newJob()
    {
        auto job = std::make_shared<clsDesignJob>();
        job->setApplicationDisplayLanguageId(QStringLiteral("pt"), numberedTexts());
        return job;
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    ScopedRecordingNotifier notifier;
    QTemporaryDir folder;
    QString nextWindowFailsAt;
    std::function<void()> nextWindowHook;
    std::vector<std::shared_ptr<FakeMainWindow>> windows;
};

} // namespace jobtest
