// The SMS server's queue window with 10,000 waiting messages, and its log window with 10,000
// entries, must each open in under 100 ms: from the window's making, through its filling
// from the library's queue element (or log array), to the window shown with its rows
// painted. Each is opened several times, a fresh window each time; the median is checked
// and the program prints PASS or FAIL.
#include "CommGlobal.h"
#include "CommLogEntry.h"
#include "Median.h"
#include "frmMessageQueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

constexpr int messages = 10000;
constexpr int runs = 7;
constexpr double boundMs = 100.0;

std::shared_ptr<CommMessage> message(int i)
{
    auto m = std::make_shared<CommMessage>();
    m->Origin = QStringLiteral("Till %1").arg(i % 4 + 1);
    m->Phone = QStringLiteral("+3519%1").arg(i, 8, 10, QLatin1Char('0'));
    m->Text = QStringLiteral("Your order %1 is ready to be collected at the shop until Saturday.").arg(i);
    m->DeliveryDate = QDateTime::currentDateTime().addSecs(i);
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    return m;
}

// The queue element as the library's getQueue gives it, each message with its key.
QString queueElement()
{
    QString xml = QStringLiteral("<queue>");
    for (int i = 0; i < messages; ++i)
        xml += message(i)->toXml().replace(QStringLiteral("key=\"\""), QStringLiteral("key=\"M%1\"").arg(i));
    return xml + QStringLiteral("</queue>");
}

std::vector<std::shared_ptr<CommLogEntry>> logEntries()
{
    std::vector<std::shared_ptr<CommLogEntry>> entries{nullptr}; // the library's array starts at 1
    for (int i = 0; i < messages; ++i)
        entries.push_back(std::make_shared<CommLogEntry>(
            CommLogEntry{QDateTime::currentDateTime(), message(i), i % 7 == 0 ? 1 : 0, i % 7 == 0 ? -20 : 0}));
    return entries;
}

// Makes, fills and shows a window, and waits until it is on the screen with its rows painted.
double opening(const std::function<void(frmMessageQueue&)>& fill)
{
    QElapsedTimer clock;
    clock.start();
    frmMessageQueue window;
    fill(window);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    window.hide();
    return ms;
}

bool check(const char* what, const std::function<void(frmMessageQueue&)>& fill)
{
    opening(fill); // the first window of the process also loads the style and the fonts
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(opening(fill));
    const double m = median(ms);
    const bool pass = m < boundMs;
    std::printf("%s with %d rows, to the window shown: median %.1f ms of %d (limit < %.0f ms)  %s\n", what, messages, m,
                runs, boundMs, pass ? "PASS" : "FAIL");
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString queue = queueElement();
    const auto entries = logEntries();
    bool ok = check("queue window", [&](frmMessageQueue& w) { w.fillQueue(queue); });
    ok = check("log window", [&](frmMessageQueue& w) { w.fillLog(entries); }) && ok;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
