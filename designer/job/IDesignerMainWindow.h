#pragma once

#include <QString>

#include <functional>
#include <memory>

class clsDesignJob;

// The designer's main window as the design job drives it. The user interface installs the
// factory; the job's design makes one window per job through it and calls, in this order:
//   load()                  caption, command bars and panes; the window stays hidden;
//   setOwnerObject(job)     the window keeps the job (its only reference once design has
//                           returned) and uses its getDummyPage, endDesignJob and setOptions;
//   loadTemplate(path, new) opens the one editor window on the job's page;
//   show()                  brings the window up, maximised, modeless.
// The window lives by itself from then on. Its closing sets the owner's options word to 0
// and releases the owner, which ends the job; a window without an owner closes without
// touching any job.
// When design fails after the window was made, the job takes its owner back
// (setOwnerObject(nullptr)) and has it unload(), so that no hidden window keeps the job alive.
// The job holds the window until its own end; the factory gives the pointer the deleter a
// window needs (a widget that may be inside its own close when the job ends: deleteLater).
class IDesignerMainWindow {
public:
    using Factory = std::function<std::shared_ptr<IDesignerMainWindow>()>;

    // The number a creation without a factory raises.
    static constexpr qint32 CannotCreateObject = 429;

    virtual ~IDesignerMainWindow();

    virtual void load() = 0;
    virtual void setOwnerObject(const std::shared_ptr<clsDesignJob>& voValue) = 0;
    virtual void loadTemplate(const QString& vsFileName, bool vbNew) = 0;
    virtual void show() = 0;
    // Closes the window as the user's close does; never cancelled.
    virtual void unload() = 0;

    // A new window from the installed factory; raises 429 when none is installed or it makes none.
    static std::shared_ptr<IDesignerMainWindow> create();
    // Replaces the factory; an empty one uninstalls it.
    static void setFactory(Factory factory);
};
