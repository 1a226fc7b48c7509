#pragma once

#include "CommEventHandler.h"
#include "CommSMSManager.h"
#include "SMSService.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QToolButton;
class ServerSettings;

// The program's resident window: loaded hidden with the tray icon, shows the engine and
// queue state, and holds the buttons for the engine, the device test, the configuration,
// the log and the queue. Closing it hides it in the tray; the tray menu's exit ends it.
// On a desktop without a system tray it is shown at load instead, and closing it ends
// the program. An exit while a call waits on the device (a send, a device test) cuts that
// wait short, and one while a dialog of the window is open closes it; the program ends once
// the call or the dialog has returned.
class frmService : public QWidget {
    Q_OBJECT
public:
    explicit frmService(QWidget* parent = nullptr);
    ~frmService() override;

    // Builds the wiring, shows the state and the balloon; the window stays hidden.
    void load();
    // Shows the window from the tray unless it is shown.
    void showFromTray();
    // The tray menu's exit: unloads the window and ends the program.
    void exitProgram();
    bool isShownFromTray() const { return m_shown; }

    // Whether the desktop has a system tray; tests may decide it (nullopt asks the desktop).
    static void assumeTray(std::optional<bool> available);
    static bool trayAvailable();
    // Where the window goes at load: the bottom right of the desktop's free area (the screen
    // less its panels), so that no panel covers it.
    static QPoint startPosition(const QRect& freeArea, const QSize& size);

    QSystemTrayIcon& trayIcon() { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }

    // Library events.
    void EngineStatus(int status);
    void SMSQueueChanged(int count);

    void btnEngineStatusClick();
    void TestDeviceClick();
    void cmdKylixConfigClick();
    void cmdLogClick();
    void cmdShowQueueClick();
    void cmdNewMessageClick();

signals:
    // The window has unloaded: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* addButton(const char* name, int left, int top, int width);
    QString statusText() const;
    void showBalloon();
    // Tells that the settings did not reach their file.
    static void warnUnsaved(const ServerSettings& settings);
    // The end of the exit, once no call below on the stack waits on the device and no dialog
    // of the window runs.
    void finishClosing();
    // Counts a dialog of the window for one scope; an exit meanwhile ends at the scope's end.
    class DialogScope {
    public:
        explicit DialogScope(frmService& window);
        ~DialogScope();
        DialogScope(const DialogScope&) = delete;
        DialogScope& operator=(const DialogScope&) = delete;

    private:
        frmService& m_window;
    };
    void unload();

    std::shared_ptr<SMSService> m_service;
    std::shared_ptr<CommSMSManager> m_manager;
    std::shared_ptr<CommEventHandler> SMSManagerEventHandler;
    QSystemTrayIcon m_tray;
    QMenu* m_trayMenu = nullptr;
    QToolButton* cmdKylixConfig = nullptr;
    QToolButton* TestDevice = nullptr;
    QToolButton* btnEngineStatus = nullptr;
    QToolButton* cmdShowQueue = nullptr;
    QToolButton* cmdLog = nullptr;
    QToolButton* cmdNewMessage = nullptr;
    QIcon imgEngineStatus[2];
    QIcon imgQueue[2];
    bool m_shown = false;
    bool m_exiting = false;
    bool m_closing = false;
    int m_deviceCalls = 0; // the window's own calls that wait on the device
    int m_dialogs = 0; // the window's own dialogs that run
    bool m_unloaded = false;
};
