#include "CommEventHandler.h"
#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "ModemSimulator.h"
#include "Notifier.h"
#include "ServerFixture.h"
#include "frmService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

namespace {

// The program with its window and a modem whose network answers a message after ten
// seconds. The test runs the program's event loop itself, as main does, and acts from
// timers while the message goes out.
struct SendingFixture : ServerFixture {
    void SetUp() override
    {
        // What an earlier test's program left posted (its quit, its window's last calls) is
        // done with before this program starts.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settings.setText("TcpServer", "Port", QString::number(freePort()));
        modem.setSendDelay(10000);
        ASSERT_TRUE(modMain::startUp(false));
        window = modMain::serviceWindow();
        service = modMain::getSMSService();
        service->DeviceKylx->setConnectionParameter(modem.connectionParameter());
        service->DeviceKylx->sendTimeoutMs = 30000;
        service->SMSManager->tickMs = 100;
        QObject::connect(relay.get(), &CommEventHandler::EngineStatus, [this](int s) { events << QStringLiteral("EngineStatus %1").arg(s); });
        QObject::connect(relay.get(), &CommEventHandler::SMSQueueChanged, [this](int n) { events << QStringLiteral("SMSQueueChanged %1").arg(n); });
        service->SMSManager->addEventHandler(relay);

        auto message = std::make_shared<CommMessage>();
        message->Phone = QStringLiteral("912345678");
        message->Text = QStringLiteral("Slow");
        message->DeliveryDate = QDateTime::currentDateTime().addSecs(-60);
        CommGlobal::stampMessage(*message, CommGlobal::acceptedGuardCode());
        ASSERT_TRUE(service->SMSManager->sendMessage(message));
    }

    // Calls step every 20 ms of the event loop until it returns true.
    void whenever(std::function<bool()> step)
    {
        auto* poll = new QTimer(&timers);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
            if (step())
                poll->stop();
        });
        poll->start(20);
    }
    // The program's event loop, for at most limitMs.
    static void runProgram(int limitMs)
    {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, qApp, &QCoreApplication::quit);
        limit.start(limitMs);
        QCoreApplication::exec();
    }
    bool textIsIn() const { return modem.messages().size() == 1; }

    ModemSimulator modem;
    QObject timers; // owns the test's timers: none outlives the test
    frmService* window = nullptr;
    std::shared_ptr<SMSService> service;
    std::shared_ptr<CommEventHandler> relay = std::make_shared<CommEventHandler>();
    QStringList events;
    ScopedRecordingNotifier notifier;
};

TEST_F(SendingFixture, TheWindowWorksWhileAMessageWaitsForTheNetwork)
{
    window->btnEngineStatusClick();
    qint64 probeLate = -1;
    bool probeDuringSend = false;
    QString captionAfterStop;
    whenever([&] {
        if (!textIsIn())
            return false;
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(200, &timers, [&, clock] {
            probeLate = clock.elapsed() - 200;
            probeDuringSend = service->DeviceKylx->isBusy();
            window->btnEngineStatusClick(); // stop
            captionAfterStop = window->findChild<QToolButton*>("btnEngineStatus")->text();
        });
        return true;
    });
    whenever([&] {
        if (!events.contains("SMSQueueChanged 0"))
            return false;
        QTimer::singleShot(500, &timers, [] { QCoreApplication::quit(); }); // a second send would have come by then
        return true;
    });
    runProgram(60000);

    EXPECT_TRUE(probeDuringSend) << "the timer waited for the modem";
    EXPECT_GE(probeLate, 0);
    EXPECT_LT(probeLate, 5000); // on time, give or take a loaded machine; the send takes ten seconds
    EXPECT_EQ(captionAfterStop, QStringLiteral("Start engine"));
    EXPECT_EQ(service->SMSManager->getEngineStatus(), 0);
    EXPECT_EQ(modem.messages().size(), 1);
    EXPECT_EQ(service->SMSManager->getQueueCount({}), 0);
    EXPECT_EQ(events.join(" | "), "SMSQueueChanged 1 | EngineStatus 1 | EngineStatus 0 | SMSQueueChanged 0");
}

TEST_F(SendingFixture, EndingTheProgramDuringASendEndsIt)
{
    QObject::connect(window, &frmService::programEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window->btnEngineStatusClick();
    whenever([&] {
        if (!textIsIn())
            return false;
        window->exitProgram();
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    runProgram(60000);
    EXPECT_LT(clock.elapsed(), 9000) << "the program waited for the modem's answer";
    EXPECT_EQ(modMain::serviceWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Exits the program while a call waits on the modem, then runs the program's loop until
// the service is gone; the program's end does not wait for the modem's answer.
struct ExitFixture : SendingFixture {
    void exitDuringTheWait(const std::function<bool()>& waiting)
    {
        // As the program: the window's close does not end the event loop.
        qApp->setQuitOnLastWindowClosed(false);
        std::weak_ptr<CommSMSManager> manager = service->SMSManager;
        std::weak_ptr<CommKylixDevice> device = service->DeviceKylx;
        service.reset();
        bool ended = false;
        QObject::connect(window, &frmService::programEnded, [&] { ended = true; });
        whenever([&] {
            if (!waiting())
                return false;
            exitedAt.start();
            window->exitProgram();
            return true;
        });
        whenever([&] {
            if (!manager.expired() || !device.expired())
                return false;
            releasedMs = exitedAt.elapsed();
            QCoreApplication::quit();
            return true;
        });
        runProgram(9000); // the modem answers after ten seconds
        qApp->setQuitOnLastWindowClosed(true);
        EXPECT_TRUE(ended);
        EXPECT_EQ(modMain::serviceWindow(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QElapsedTimer exitedAt;
    qint64 releasedMs = -1;
};

TEST_F(ExitFixture, ExitingDuringASendCutsItShortAndKeepsTheMessage)
{
    window->btnEngineStatusClick();
    exitDuringTheWait([&] { return textIsIn(); });
    EXPECT_GE(releasedMs, 0) << "the service was released";
    EXPECT_LT(releasedMs, 5000) << "the send waited for the modem's answer";
    EXPECT_EQ(CommSMSManager(CommSMSManager::defaultQueueFile()).getQueueCount({}), 1) << "unconfirmed, it stays queued";
}

TEST_F(ExitFixture, ExitingDuringADeviceTestEndsTheTestQuietly)
{
    modem.setSilent(true);
    service->DeviceKylx->commandTimeoutMs = 3000;
    bool testing = false;
    whenever([&] {
        testing = true;
        window->TestDeviceClick();
        return true;
    });
    exitDuringTheWait([&] { return testing; });
    EXPECT_GE(releasedMs, 0) << "the service was released";
    EXPECT_LT(releasedMs, 2500) << "the test waited for the modem";
    EXPECT_TRUE(notifier->shown.isEmpty()) << "no answer is shown after the exit";
}

} // namespace
