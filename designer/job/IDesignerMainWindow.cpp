#include "IDesignerMainWindow.h"

#include "RaisedError.h"

namespace {
IDesignerMainWindow::Factory& factory()
{
    static IDesignerMainWindow::Factory installed;
    return installed;
}
}

IDesignerMainWindow::~IDesignerMainWindow() = default;

std::shared_ptr<IDesignerMainWindow> IDesignerMainWindow::create()
{
    std::shared_ptr<IDesignerMainWindow> window;
    if (factory())
        window = factory()();
    if (!window)
        throw RaisedError(CannotCreateObject, QStringLiteral("Lumbard10.frmMDI"),
                          QStringLiteral("The designer's main window is not available"));
    return window;
}

void IDesignerMainWindow::setFactory(Factory f)
{
    factory() = std::move(f);
}
