// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a
// window, with the same first-window stamp as the designer.
#include "FirstWindowStamp.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstWindowStamp::installIfAsked();
    QWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
