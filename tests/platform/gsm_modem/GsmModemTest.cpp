#include "AtReplyReader.h"
#include "ConcatenatedSms.h"
#include "GsmError.h"
#include "GsmModem.h"
#include "ModemSimulator.h"
#include "RefusedPins.h"
#include "ScopedEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr GsmModem::Timeouts quick{300, 600, 600};

class GsmModemTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(home.path())}; // where refused PINs are kept
    ModemSimulator sim;

    std::unique_ptr<GsmModem> modem(const QString& pin = {})
    {
        auto m = std::make_unique<GsmModem>(quick);
        m->setConnectionParameter(sim.connectionParameter());
        m->setPin(pin);
        return m;
    }
    int sent(const QByteArray& prefix) const
    {
        int n = 0;
        for (const QByteArray& c : sim.commands())
            n += c.startsWith(prefix);
        return n;
    }
};

TEST_F(GsmModemTest, ConnectsSendsInTextModeAndDisconnects)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_TRUE(m->isConnected());
    EXPECT_EQ(m->sendText("+49 171-234 (5)", "Hello there"), GsmError::Succeed);
    ASSERT_EQ(sim.messages().size(), 1);
    EXPECT_EQ(sim.messages()[0].address, "+491712345");
    EXPECT_EQ(sim.messages()[0].body, "Hello there");
    EXPECT_TRUE(sim.commands().contains("AT+CMGF=1"));
    EXPECT_TRUE(sim.commands().contains("AT+CMGS=\"+491712345\",145"));
    EXPECT_EQ(m->disconnect(), GsmError::Succeed);
    EXPECT_FALSE(m->isConnected());
    EXPECT_EQ(m->lastError(), 0);
}

TEST_F(GsmModemTest, APortInUseIsNotSharedWithASecondModem)
{
    auto first = modem();
    ASSERT_EQ(first->connect(), GsmError::Succeed);
    const qsizetype commands = sim.commands().size();
    auto second = modem();
    EXPECT_EQ(second->connect(), GsmError::PortFail);
    EXPECT_EQ(sim.commands().size(), commands) << "nothing of the second reached the modem";
    EXPECT_EQ(first->sendText("912345678", "still mine"), GsmError::Succeed);
    ASSERT_EQ(first->disconnect(), GsmError::Succeed);
    EXPECT_EQ(second->connect(), GsmError::Succeed);
}

TEST_F(GsmModemTest, ReadsTheDeviceInformation)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    const GsmModem::Information info = m->information();
    EXPECT_EQ(info.manufacturer, "Maker Inc.");
    EXPECT_EQ(info.model, "M1");
    EXPECT_EQ(info.imei, "351234567890123");
    EXPECT_EQ(info.network, "Net, Inc.");
    EXPECT_EQ(info.batteryLevel, 80);
    EXPECT_EQ(info.signalLevel, 20);
    EXPECT_EQ(info.firmware, "1.0.7");
    EXPECT_EQ(info.time, "24/05/10,12:00:00+08");
    EXPECT_EQ(info.smscNumber, "+4917100");
    EXPECT_EQ(info.hardware, "Hardware 2");
}

TEST_F(GsmModemTest, TextOutsidePlainAsciiGoesAsUcs2)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_EQ(m->sendText("123", QStringLiteral("Olá\x1a")), GsmError::Succeed);
    EXPECT_TRUE(sim.commands().contains("AT+CSCS=\"UCS2\""));
    EXPECT_TRUE(sim.commands().contains("AT+CSMP=17,167,0,8"));
    ASSERT_EQ(sim.messages().size(), 1);
    EXPECT_EQ(sim.messages()[0].address, "003100320033");
    EXPECT_EQ(sim.messages()[0].body, "004F006C00E1001A"); // the Ctrl-Z travels as text, not as the end
    EXPECT_EQ(m->sendText("123", QStringLiteral("`x`")), GsmError::Succeed);
    ASSERT_EQ(sim.messages().size(), 2);
    EXPECT_EQ(sim.messages()[1].body, "006000780060");
}

TEST_F(GsmModemTest, TheDeviceTextsAreReadAsPlainTextAfterAUcs2Message)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    ASSERT_EQ(m->sendText("123", QStringLiteral("Olá")), GsmError::Succeed);
    GsmModem::Information info = m->information();
    EXPECT_EQ(info.network, "Net, Inc.");
    EXPECT_EQ(info.smscNumber, "+4917100");
    ASSERT_EQ(m->sendText("123", QStringLiteral("Olá")), GsmError::Succeed);
    ASSERT_EQ(m->disconnect(), GsmError::Succeed);

    auto next = modem(); // finds the modem as the last connection left it
    ASSERT_EQ(next->connect(), GsmError::Succeed);
    info = next->information();
    EXPECT_EQ(info.network, "Net, Inc.");
    EXPECT_EQ(info.smscNumber, "+4917100");
    EXPECT_EQ(next->sendText("123", QStringLiteral("Olá")), GsmError::Succeed);
    EXPECT_EQ(sim.messages().size(), 3);
}

TEST_F(GsmModemTest, RefusesWhatCannotGoToOneNumber)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    constexpr int septets = ConcatenatedSms::maxParts * ConcatenatedSms::gsm7PartSeptets;
    constexpr int units = ConcatenatedSms::maxParts * ConcatenatedSms::ucs2PartUnits;
    const struct {
        const char* phone;
        QString text;
        qint32 code;
    } cases[] = {
        {"123\";AT+CPIN=\"0000", "x", GsmError::InvalidCharacters},
        {"12\r34", "x", GsmError::InvalidCharacters},
        {"", "x", GsmError::InvalidCharacters},
        {"+123456789012345678901", "x", GsmError::NumberTooLong},
        {"123", QString(), GsmError::InvalidCharacters}, // an empty text is no message
        {"123", QString(septets + 1, QLatin1Char('a')), GsmError::TextTooLong},
        {"123", QString(units + 1, QChar(0xE9)), GsmError::TextTooLong},
        {"123", QLatin1Char('{') + QString(septets - 1, QLatin1Char('a')), GsmError::TextTooLong}, // one septet over
        {"123", QString(septets / 2 + 1, QLatin1Char('~')), GsmError::TextTooLong},
        {"123", QString(units + 1, QLatin1Char('`')), GsmError::TextTooLong}, // no septet: UCS-2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m->sendText(QString::fromLatin1(c.phone), c.text), c.code) << c.phone;
        EXPECT_EQ(m->lastError(), c.code);
    }
    EXPECT_EQ(sent("AT+CMGS"), 0);
    EXPECT_EQ(sent("AT+CMGF=0"), 0);
    EXPECT_EQ(m->sendText("123", QString(160, QLatin1Char('a'))), GsmError::Succeed);
    EXPECT_EQ(m->sendText("123", QString(80, QLatin1Char('|'))), GsmError::Succeed);
    EXPECT_EQ(sent("AT+CMGS=\"123\""), 2); // each one message in text mode
    EXPECT_EQ(m->sendText("123", QString(septets, QLatin1Char('a'))), GsmError::Succeed);
    EXPECT_EQ(m->sendText("123", QString(units, QChar(0xE9))), GsmError::Succeed);
    EXPECT_EQ(sim.messages().size(), 2 + 2 * ConcatenatedSms::maxParts);
}

TEST_F(GsmModemTest, EntersTheSimPinWhenAsked)
{
    sim.setSimState("SIM PIN");
    auto m = modem("1234");
    EXPECT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_EQ(sim.pinAttempts(), 1);
    EXPECT_EQ(sim.simState(), "READY");
}

TEST_F(GsmModemTest, NeverSendsARefusedPinAgain)
{
    sim.setSimState("SIM PIN");
    auto m = modem("9999");
    EXPECT_EQ(m->connect(), GsmError::IncorrectPassword);
    EXPECT_FALSE(m->isConnected());
    EXPECT_EQ(m->lastError(), GsmError::IncorrectPassword);
    EXPECT_EQ(m->connect(), GsmError::IncorrectPassword);
    EXPECT_EQ(modem("9999")->connect(), GsmError::IncorrectPassword); // another object, same port
    EXPECT_EQ(sim.pinAttempts(), 1);

    m->setPin("1234"); // a corrected PIN is tried
    EXPECT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_EQ(sim.pinAttempts(), 2);
}

TEST_F(GsmModemTest, SendsNoPinThatTheSimDidNotAskForOrThatIsNoPin)
{
    const struct {
        QByteArray state;
        QString pin;
        qint32 code;
    } cases[] = {
        {"SIM PIN", "", GsmError::SimPinRequired},
        {"SIM PIN", "12\"34", GsmError::IncorrectPassword},
        {"SIM PIN", "123", GsmError::IncorrectPassword},
        {"SIM PUK", "1234", GsmError::SimPukRequired},
        {"SIM PUK2", "1234", GsmError::SimPuk2Required},
        {"BOGUS", "1234", GsmError::UnexpectedAnswer},
    };
    for (const auto& c : cases) {
        sim.setSimState(c.state);
        EXPECT_EQ(modem(c.pin)->connect(), c.code) << c.state.constData();
    }
    EXPECT_EQ(sent("AT+CPIN="), 0);
    sim.setSimState("READY");
    EXPECT_EQ(modem("1234")->connect(), GsmError::Succeed);
    EXPECT_EQ(sent("AT+CPIN="), 0);
}

TEST_F(GsmModemTest, ErrorAnswersBecomeTheirCodes)
{
    sim.setAnswer("AT+CPIN?", {"+CME ERROR: 10"});
    EXPECT_EQ(modem()->connect(), GsmError::SimNotInserted);
    sim.setAnswer("AT+CPIN?", {"+CPIN: READY", "OK"});
    sim.setAnswer("AT+CMGF", {"ERROR"});
    EXPECT_EQ(modem()->connect(), GsmError::Fail);
    sim.setAnswer("AT+CMGF", {"OK"});

    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    sim.setSendAnswer({"+CMS ERROR: 330"});
    EXPECT_EQ(m->sendText("123", "x"), GsmError::SmscNotFound);
    EXPECT_EQ(m->lastError(), GsmError::SmscNotFound);
    sim.setSendAnswer({"+CMS ERROR: 42"});
    EXPECT_EQ(m->sendText("123", "x"), GsmError::NetworkRp);
    sim.setAnswer("AT+CMGS", {"+CMS ERROR: 500"});
    EXPECT_EQ(m->sendText("123", "x"), GsmError::Fail);
    EXPECT_TRUE(m->isConnected()); // a failed send keeps the connection
}

TEST_F(GsmModemTest, AModemThatNeverAnswersTimesOut)
{
    sim.setSilent(true);
    auto m = modem();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m->connect(), GsmError::NoRespond);
    // The re-synchronising tries and the first command each wait one command time-out; a
    // wait for ever would pass none. Head-room for the sanitizers on a loaded machine.
    EXPECT_LT(clock.elapsed(), 10 * quick.commandMs + 5000);
    EXPECT_FALSE(m->isConnected());
    EXPECT_EQ(m->lastError(), GsmError::NoRespond);
}

TEST_F(GsmModemTest, ASendWithoutTheNetworksAnswerTimesOut)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    sim.setSendAnswer({});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m->sendText("123", "x"), GsmError::NoRespond);
    EXPECT_LT(clock.elapsed(), quick.commandMs + quick.sendMs + 5000);
}

TEST_F(GsmModemTest, StateErrors)
{
    auto m = modem();
    EXPECT_EQ(m->sendText("123", "x"), GsmError::PortClosed);
    EXPECT_EQ(m->disconnect(), GsmError::PortClosed);
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_EQ(m->connect(), GsmError::PortOpened);
    EXPECT_TRUE(m->isConnected());
    m->setConnectionParameter("COM1, 9601");
    ASSERT_EQ(m->disconnect(), GsmError::Succeed);
    EXPECT_EQ(m->connect(), GsmError::PortProperty);
}

TEST(GsmModem, OpensOnlyTerminals)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("not-a-modem");
    QFile(file).open(QIODevice::WriteOnly);
    GsmModem m(quick);
    m.setConnectionParameter(file + ", 9600");
    EXPECT_EQ(m.connect(), GsmError::PortFail);
    m.setConnectionParameter(dir.filePath("missing"));
    EXPECT_EQ(m.connect(), GsmError::PortFail);
    EXPECT_EQ(QFile(file).size(), 0);
}

} // namespace

namespace {

// Runs action once, afterMs into the next wait of the event loop, unless scope is gone.
void during(const QObject& scope, int afterMs, std::function<void()> action)
{
    QTimer::singleShot(afterMs, &scope, std::move(action));
}

TEST_F(GsmModemTest, AWaitServesTheEventLoopAndKeepsOtherCallsOffTheLine)
{
    GsmModem m({300, 5000, 600});
    m.setConnectionParameter(sim.connectionParameter());
    ASSERT_EQ(m.connect(), GsmError::Succeed);
    const GsmModem::Information before = m.information();
    sim.setSendDelay(1500);
    QElapsedTimer clock;
    clock.start();
    qint64 servedAt = -1; // when the timer ran, inside the send
    qint32 reentrantSend = 0;
    QString reentrantInfo;
    const QObject scope;
    during(scope, 50, [&] {
        EXPECT_TRUE(m.busy()) << "the timer waited for the modem";
        servedAt = clock.elapsed();
        reentrantSend = m.sendText("456", "other");
        reentrantInfo = m.information().manufacturer;
    });
    EXPECT_EQ(m.sendText("123", "slow"), GsmError::Succeed);
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_GE(servedAt, 0);
    EXPECT_EQ(reentrantSend, GsmError::PhoneBusy);
    EXPECT_EQ(reentrantInfo, before.manufacturer); // what this connection read, without a command
    EXPECT_EQ(m.lastError(), 0);
    ASSERT_EQ(sim.messages().size(), 1);
    EXPECT_EQ(sim.messages()[0].body, "slow");
    EXPECT_FALSE(m.busy());
}

TEST_F(GsmModemTest, AbortEndsTheWaitAndClosesThePort)
{
    GsmModem m({300, 20000, 600});
    m.setConnectionParameter(sim.connectionParameter());
    ASSERT_EQ(m.connect(), GsmError::Succeed);
    sim.setSendDelay(10000);
    const QObject scope;
    during(scope, 100, [&] { m.abort(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m.sendText("123", "x"), GsmError::PortClosed);
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_TRUE(m.cancelled());
    EXPECT_FALSE(m.isConnected());
    EXPECT_EQ(m.connect(), GsmError::Succeed); // and the modem can be used again
    EXPECT_FALSE(m.cancelled());
}

TEST(GsmModemLine, ALineDroppedDuringAWaitEndsItWithAReadFailure)
{
    auto sim = std::make_unique<ModemSimulator>();
    GsmModem m({300, 20000, 600});
    m.setConnectionParameter(sim->connectionParameter());
    ASSERT_EQ(m.connect(), GsmError::Succeed);
    sim->setSendDelay(10000);
    const QObject scope;
    during(scope, 100, [&] { sim.reset(); }); // the modem is unplugged
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m.sendText("123", "x"), GsmError::PortRead);
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_FALSE(m.cancelled());
}

// A program killed after AT+CMGS left the modem waiting for a message's text, with half of
// one typed: the next connect must not type into it.
TEST_F(GsmModemTest, ConnectBringsBackAModemLeftInATextEntry)
{
    {
        QFile port(sim.devicePath());
        ASSERT_TRUE(port.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        port.write("AT+CMGS=\"999\",129\rhalf a te");
        const QDeadlineTimer deadline(5000);
        while (!sim.inTextEntry() && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_TRUE(sim.inTextEntry());
    }
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    EXPECT_EQ(m->sendText("123", "Hello"), GsmError::Succeed);
    ASSERT_EQ(sim.messages().size(), 1);
    EXPECT_EQ(sim.messages()[0].address, "123");
    EXPECT_EQ(sim.messages()[0].body, "Hello");
}

TEST_F(GsmModemTest, ARefusedPinIsNeverSentToThatSimAgainAndTheLastAttemptIsNeverSpent)
{
    sim.setSimState("SIM PIN");
    sim.setPin("1234");
    const struct {
        const char* pin;
        qint32 code;
        int attempts; // the SIM's count of PINs it was sent, after the connect
    } steps[] = {
        {"1111", GsmError::IncorrectPassword, 1}, {"2222", GsmError::IncorrectPassword, 2},
        {"1111", GsmError::IncorrectPassword, 2}, {"2222", GsmError::IncorrectPassword, 2},
        {"3333", GsmError::SimPinRequired, 2},    {"1234", GsmError::SimPinRequired, 2},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(modem(s.pin)->connect(), s.code) << s.pin;
        EXPECT_EQ(sim.pinAttempts(), s.attempts) << s.pin;
    }
    EXPECT_EQ(sim.simState(), "SIM PIN"); // one attempt left, for the user
    const QString id = "ICCID " + QString::fromLatin1(sim.iccid());
    const QFileInfo records(RefusedPins::defaultFile());
    ASSERT_TRUE(records.exists());
    EXPECT_EQ(records.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    RefusedPins otherProgram; // a service started after this one ended
    EXPECT_FALSE(otherProgram.mayOffer(id, "1234"));
    EXPECT_FALSE(otherProgram.mayOffer(id, "1111"));

    sim.setSimState("READY"); // the user unlocked it with the last attempt, in a phone
    EXPECT_EQ(modem("1234")->connect(), GsmError::Succeed);
    sim.setSimState("SIM PIN"); // and put it back
    EXPECT_EQ(modem("1111")->connect(), GsmError::IncorrectPassword); // still refused
    EXPECT_EQ(modem("1234")->connect(), GsmError::Succeed);
    EXPECT_EQ(sim.pinAttempts(), 3);

    sim.insertSim("8949111122223333444", "5678", "SIM PIN"); // another SIM in the same port
    EXPECT_EQ(modem("1111")->connect(), GsmError::IncorrectPassword);
    EXPECT_EQ(sim.pinAttempts(), 4);
    EXPECT_EQ(modem("5678")->connect(), GsmError::Succeed);
    EXPECT_EQ(sim.pinAttempts(), 5);
}

TEST(AtReplyReader, ReadsAnswersInAnyPieces)
{
    const struct {
        QByteArray bytes;
        bool untilPrompt;
        AtReplyReader::End end;
        qint32 code;
        QList<QByteArray> lines;
    } cases[] = {
        {"AT+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n", false, AtReplyReader::End::Ok, 0, {"+CSQ: 20,99"}},
        {"\r\n+CME ERROR: 16\r\n", false, AtReplyReader::End::Error, GsmError::IncorrectPassword, {}},
        {"\r\n+CMS ERROR: x\r\n", false, AtReplyReader::End::Error, GsmError::UnknownCode, {}},
        {"\r\nERROR\r\n", false, AtReplyReader::End::Error, GsmError::Fail, {}},
        {"\r\n> ", true, AtReplyReader::End::Prompt, 0, {}},
        {"\r\n> ", false, AtReplyReader::End::Pending, 0, {}},
        {QByteArray(5000, 'x') + "\r\nA\r\nOK\r\n", false, AtReplyReader::End::Ok, 0, {"A"}},
        {"OK", false, AtReplyReader::End::Pending, 0, {}},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), c.bytes.size()}) {
            AtReplyReader reader("AT+CSQ", c.untilPrompt);
            for (qsizetype i = 0; i < c.bytes.size(); i += piece)
                reader.feed(c.bytes.mid(i, piece));
            EXPECT_EQ(reader.end(), c.end) << c.bytes.left(40).constData() << " in pieces of " << piece;
            EXPECT_EQ(reader.code(), c.code);
            EXPECT_EQ(reader.lines(), c.lines);
        }
    }
    AtReplyReader flood;
    for (int i = 0; i < 1000; ++i)
        flood.feed("+X\r\n");
    EXPECT_EQ(flood.lines().size(), AtReplyReader::maxLines);
}

} // namespace
