#include "AtReplyReader.h"
#include "ConcatenatedSms.h"
#include "GsmError.h"
#include "GsmModem.h"
#include "ModemSimulator.h"
#include "RefusedPins.h"
#include "ScopedEnv.h"
#include "SubmitPdu.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
        {"1234\n", "x", GsmError::InvalidCharacters},
        {"", "x", GsmError::InvalidCharacters},
        {"+123456789012345678901", "x", GsmError::NumberTooLong},
        {"123", QString(), GsmError::InvalidCharacters}, // an empty text is no message
        {"123", QString(septets + 1, QLatin1Char('a')), GsmError::TextTooLong},
        {"123", QString(units + 1, QChar(0xE1)), GsmError::TextTooLong}, // outside the 7-bit alphabet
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
    EXPECT_EQ(m->sendText("123", QString(units, QChar(0xE1))), GsmError::Succeed);
    EXPECT_EQ(sim.messages().size(), 2 + 2 * ConcatenatedSms::maxParts);
}

// Texts of n UTF-16 units: GSM-7 with the characters whose septets differ from ASCII, and
// Portuguese with accents and a line break.
QString cycled(const QString& pattern, int n)
{
    QString text;
    while (text.size() < n)
        text += pattern;
    return text.left(n);
}
QString gsm7Text(int n)
{
    return cycled(QStringLiteral("Fatura 12 @ $5_ paga; "), n);
}
QString ucs2Text(int n)
{
    return cycled(QStringLiteral("Olá João, a encomenda está pronta.\n"), n);
}

// The messages the simulator took from index from on.
QList<ModemSimulator::Message> messagesFrom(const ModemSimulator& sim, qsizetype from)
{
    return sim.messages().mid(from);
}

TEST_F(GsmModemTest, ALongTextGoesAsPartsOfOneConcatenatedMessage)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct {
        QString text;
        QList<int> parts; // the units of each part; one alone goes as a text-mode message
        int coding;
    } cases[] = {
        {gsm7Text(160), {160}, 0x00},
        {gsm7Text(161), {153, 8}, 0x00},
        {gsm7Text(306), {153, 153}, 0x00},
        {gsm7Text(307), {153, 153, 1}, 0x00},
        {QString(152, QLatin1Char('a')) + QLatin1Char('{') + QString(10, QLatin1Char('b')), {152, 11}, 0x00}, // '{' takes septets 153 and 154
        {QString(80, QLatin1Char('|')), {80}, 0x00},
        {QString(81, QLatin1Char('~')), {76, 5}, 0x00},
        {QString(70, QLatin1Char('a')) + QChar(0xE1), {67, 4}, 0x08}, // outside the 7-bit alphabet
        {ucs2Text(70), {70}, 0x08},
        {ucs2Text(71), {67, 4}, 0x08},
        {ucs2Text(134), {67, 67}, 0x08},
        {ucs2Text(135), {67, 67, 1}, 0x08},
        {QString(66, QChar(0xE9)) + emoji + QString(10, QLatin1Char('x')), {66, 12}, 0x08}, // the pair stays whole
    };
    QList<int> references;
    for (const auto& c : cases) {
        const qsizetype before = sim.messages().size();
        ASSERT_EQ(m->sendText("+351 912-345-678", c.text), GsmError::Succeed) << c.text.left(20).toStdString();
        const QList<ModemSimulator::Message> taken = messagesFrom(sim, before);
        ASSERT_EQ(taken.size(), c.parts.size()) << c.text.left(20).toStdString();
        if (c.parts.size() == 1) {
            EXPECT_EQ(taken[0].pduLength, -1);
            EXPECT_EQ(taken[0].address, c.coding == 0x00 ? QByteArray("+351912345678") : QByteArray("002B003300350031003900310032003300340035003600370038"));
            continue;
        }
        QString joined;
        for (qsizetype i = 0; i < taken.size(); ++i) {
            const SubmitPdu p = SubmitPdu::decode(taken[i].body);
            SCOPED_TRACE(c.text.left(20).toStdString() + " part " + std::to_string(i + 1));
            EXPECT_EQ(p.error, QString());
            EXPECT_EQ(p.smscLength, 0);
            EXPECT_TRUE(p.hasHeader());
            EXPECT_EQ(p.addressType, 0x91);
            EXPECT_EQ(p.address, "351912345678");
            EXPECT_EQ(p.protocol, 0);
            EXPECT_EQ(p.coding, c.coding);
            EXPECT_EQ(p.validity, 167); // as text mode's AT+CSMP sets it
            EXPECT_EQ(p.header.left(2), QByteArray::fromHex("0003")); // 8-bit reference
            EXPECT_LE(p.userDataLength, c.coding == 0x00 ? 160 : 140); // one SMS's room
            EXPECT_EQ(p.count, c.parts.size());
            EXPECT_EQ(p.sequence, i + 1);
            if (i == 0)
                references.append(p.reference);
            EXPECT_EQ(p.reference, references.last());
            EXPECT_EQ(p.text.size(), c.parts[i]);
            joined += p.text;
        }
        EXPECT_EQ(joined, c.text);
        // Text mode is back for the single messages, which the modem takes only in it.
        EXPECT_EQ(sim.commands().last(), "AT+CMGF=1");
        EXPECT_EQ(m->sendText("912345678", "next"), GsmError::Succeed);
        EXPECT_EQ(sim.messages().last().body, "next");
    }
    EXPECT_EQ(QSet<int>(references.begin(), references.end()).size(), references.size()) << "each message its own reference";
    EXPECT_EQ(m->lastError(), 0);
}

// Accents of the 7-bit default alphabet and the characters of its extension table go in its
// septets, not as UCS-2: a text of up to 160 septets as one message without a header.
TEST_F(GsmModemTest, TextsOfTheSevenBitAlphabetBeyondAsciiGoInItsSeptets)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    const QString euro(QChar(0x20AC));
    const struct {
        QString text;
        QList<int> parts; // the characters of each part
    } cases[] = {
        {cycled(QStringLiteral("Fatura 5€ [promo] {ok}! "), 300), {128, 126, 46}}, // 362 septets
        {cycled(QStringLiteral("Café à noite, señor Müller. "), 300), {153, 147}},
        {QString(152, QLatin1Char('a')) + euro + QString(10, QLatin1Char('b')), {152, 11}}, // the escape stays with its own
        {QString(161, QChar(0xE9)), {153, 8}},
        {QString(160, QChar(0xE9)), {160}},
        {QString(70, QLatin1Char('a')) + euro, {71}},
        {QString(100, QLatin1Char('x')) + QStringLiteral("\n\f|ΔΩ¿"), {106}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const qsizetype before = sim.messages().size();
        ASSERT_EQ(m->sendText("+351 912-345-678", c.text), GsmError::Succeed);
        const QList<ModemSimulator::Message> taken = messagesFrom(sim, before);
        ASSERT_EQ(taken.size(), c.parts.size());
        QString joined;
        QSet<int> references;
        for (qsizetype i = 0; i < taken.size(); ++i) {
            const SubmitPdu p = SubmitPdu::decode(taken[i].body);
            EXPECT_EQ(p.error, QString());
            EXPECT_EQ(p.coding, 0x00);
            EXPECT_EQ(p.address, "351912345678");
            EXPECT_EQ(p.validity, 167);
            EXPECT_LE(p.userDataLength, 160);
            EXPECT_EQ(p.hasHeader(), c.parts.size() > 1);
            if (p.hasHeader()) {
                EXPECT_EQ(p.count, c.parts.size());
                EXPECT_EQ(p.sequence, i + 1);
                references.insert(p.reference);
            }
            EXPECT_EQ(p.text.size(), c.parts[i]);
            joined += p.text;
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_LE(references.size(), 1);
        EXPECT_EQ(sim.commands().last(), "AT+CMGF=1");
    }
    // Up to 70 units a text outside plain ASCII keeps going as one UCS-2 message in text mode.
    ASSERT_EQ(m->sendText("123", QStringLiteral("Café à noite")), GsmError::Succeed);
    EXPECT_EQ(sim.messages().last().pduLength, -1);
    EXPECT_EQ(sim.messages().last().body, "00430061006600E9002000E00020006E006F006900740065");
}

// A part the network refused: the next send of that text to that number sends only the parts
// not acknowledged, under the same reference, also from a modem made anew; once the whole
// text went, sending it again is a new message.
TEST_F(GsmModemTest, ARetryAfterAFailedPartSendsOnlyTheRestUnderTheSameReference)
{
    const QString text = ucs2Text(150); // three parts
    sim.setSendAnswerOf(1, {"+CMS ERROR: 42"});
    {
        auto first = modem();
        ASSERT_EQ(first->connect(), GsmError::Succeed);
        ASSERT_EQ(first->sendText("912345678", text), GsmError::NetworkRp);
        EXPECT_EQ(first->sendText("912345678", ucs2Text(100)), GsmError::Succeed); // another text between
    }
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    const qsizetype before = sim.messages().size();
    ASSERT_EQ(m->sendText("912 345 678", text), GsmError::Succeed);
    const QList<ModemSimulator::Message> all = sim.messages();
    ASSERT_EQ(all.size(), before + 2);
    const SubmitPdu part1 = SubmitPdu::decode(all[0].body);
    const SubmitPdu part2 = SubmitPdu::decode(all[before].body);
    const SubmitPdu part3 = SubmitPdu::decode(all[before + 1].body);
    EXPECT_EQ(part2.sequence, 2);
    EXPECT_EQ(part3.sequence, 3);
    EXPECT_EQ(part2.reference, part1.reference);
    EXPECT_EQ(part3.reference, part1.reference);
    EXPECT_EQ(part1.text + part2.text + part3.text, text);

    ASSERT_EQ(m->sendText("912345678", text), GsmError::Succeed);
    ASSERT_EQ(sim.messages().size(), before + 5);
    const SubmitPdu again = SubmitPdu::decode(sim.messages()[before + 2].body);
    EXPECT_EQ(again.sequence, 1);
    EXPECT_NE(again.reference, part1.reference);
}

TEST_F(GsmModemTest, TheDestinationOfAPartIsTheCleanedNumber)
{
    auto m = modem();
    ASSERT_EQ(m->connect(), GsmError::Succeed);
    const struct {
        const char* phone;
        int type;
        QByteArray digits;
        QByteArray number; // as the simulator shows it
    } cases[] = {
        {"+351 912-345-678", 0x91, "351912345678", "+351912345678"},
        {"+1 (555) 010-9999", 0x91, "15550109999", "+15550109999"}, // odd: padded with F
        {"912 345 678", 0x81, "912345678", "912345678"},
        {"(021) 234.56/78", 0x81, "0212345678", "0212345678"},
        {"*111#", 0x81, "*111#", "*111#"},
    };
    for (const auto& c : cases) {
        const qsizetype before = sim.messages().size();
        ASSERT_EQ(m->sendText(QString::fromLatin1(c.phone), ucs2Text(71)), GsmError::Succeed) << c.phone;
        for (const ModemSimulator::Message& taken : messagesFrom(sim, before)) {
            const SubmitPdu p = SubmitPdu::decode(taken.body);
            EXPECT_EQ(p.error, QString()) << c.phone;
            EXPECT_EQ(p.addressType, c.type) << c.phone;
            EXPECT_EQ(p.address, c.digits) << c.phone;
            EXPECT_EQ(p.number(), c.number) << c.phone;
        }
    }
}

TEST_F(GsmModemTest, APartThatFailsFailsTheSendAndNoPartFollowsIt)
{
    const struct {
        const char* what;
        std::function<void(ModemSimulator&)> setUp;
        qint32 code;
        int taken; // messages the modem took
    } cases[] = {
        {"the second of three refused", [](ModemSimulator& s) { s.setSendAnswerOf(1, {"+CMS ERROR: 42"}); }, GsmError::NetworkRp, 2},
        {"the last refused", [](ModemSimulator& s) { s.setSendAnswerOf(2, {"+CMS ERROR: 331"}); }, GsmError::NetworkService, 3},
        {"the first unanswered", [](ModemSimulator& s) { s.setSendAnswerOf(0, {}); }, GsmError::NoRespond, 1},
        {"no PDU mode", [](ModemSimulator& s) { s.setAnswer("AT+CMGF=0", {"+CMS ERROR: 303"}); }, GsmError::NotSupport, 0},
    };
    for (const auto& c : cases) {
        ModemSimulator s;
        c.setUp(s);
        GsmModem m(quick);
        m.setConnectionParameter(s.connectionParameter());
        ASSERT_EQ(m.connect(), GsmError::Succeed);
        EXPECT_EQ(m.sendText("912345678", ucs2Text(150)), c.code) << c.what;
        EXPECT_EQ(m.lastError(), c.code) << c.what;
        EXPECT_EQ(s.messages().size(), c.taken) << c.what;
        int sends = 0;
        for (const QByteArray& command : s.commands())
            sends += command.startsWith("AT+CMGS=");
        EXPECT_EQ(sends, c.taken) << c.what;
        EXPECT_TRUE(m.isConnected());
        EXPECT_EQ(m.sendText("912345678", "after"), GsmError::Succeed) << c.what; // in text mode again
        EXPECT_EQ(s.messages().last().pduLength, -1);
    }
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
        {"SIM PIN", "1234\n", GsmError::IncorrectPassword},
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

// The network answers a message after its time-out, while the next attempt waits for its
// prompt: that late answer is no prompt, and the modem, which waits for the new text, is
// brought out of the text entry, so the next command is not typed into a message.
TEST_F(GsmModemTest, ALateAnswerLeavesNoTextEntryOpen)
{
    GsmModem m({1000, 600, 600});
    m.setConnectionParameter(sim.connectionParameter());
    ASSERT_EQ(m.connect(), GsmError::Succeed);
    sim.setSendDelay(1000);
    EXPECT_EQ(m.sendText("123", "First"), GsmError::NoRespond);
    EXPECT_EQ(m.sendText("123", "Second"), GsmError::UnexpectedAnswer); // the first one's answer
    QThread::msleep(300);
    EXPECT_FALSE(sim.inTextEntry());
    sim.setSendDelay(0);
    EXPECT_EQ(m.sendText("123", "Third"), GsmError::Succeed);
    QStringList bodies;
    for (const ModemSimulator::Message& message : sim.messages())
        bodies << QString::fromLatin1(message.body);
    EXPECT_EQ(bodies, QStringList({"First", "Third"}));
}

// The network's answer to a message comes after its time-out: sending the same message again
// on that connection finds the late answer (waiting on the line, or instead of the prompt)
// and counts the message as sent rather than sending it twice; a late refusal lets it go again.
TEST_F(GsmModemTest, ALateAnswerCountsTheRetryOfThatMessageAsSent)
{
    const struct {
        const char* what;
        QList<QByteArray> lateAnswer;
        int waitMs; // before the retry; the late answer comes 400 ms after the time-out
        QStringList bodies; // what the modem took
        int sendCommands;
    } cases[] = {
        {"sent, read instead of the prompt", ModemSimulator::sentAnswer, 0, {"First"}, 2},
        {"sent, waiting on the line", ModemSimulator::sentAnswer, 700, {"First"}, 1},
        {"refused, waiting on the line", {"+CMS ERROR: 332"}, 700, {"First", "First"}, 2},
    };
    for (const auto& c : cases) {
        ModemSimulator s;
        GsmModem m({1000, 600, 600});
        m.setConnectionParameter(s.connectionParameter());
        ASSERT_EQ(m.connect(), GsmError::Succeed);
        s.setSendDelay(1000);
        s.setSendAnswerOf(0, c.lateAnswer);
        EXPECT_EQ(m.sendText("123", "First"), GsmError::NoRespond) << c.what;
        s.setSendDelay(0);
        QThread::msleep(c.waitMs);
        EXPECT_EQ(m.sendText("123", "First"), GsmError::Succeed) << c.what;
        EXPECT_EQ(m.sendText("123", "Next"), GsmError::Succeed) << c.what; // the line is in step
        QThread::msleep(300);
        EXPECT_FALSE(s.inTextEntry()) << c.what;
        QStringList bodies;
        for (const ModemSimulator::Message& message : s.messages())
            bodies << QString::fromLatin1(message.body);
        EXPECT_EQ(bodies, c.bodies + QStringList{"Next"}) << c.what;
        int sends = 0;
        for (const QByteArray& command : s.commands())
            sends += command.startsWith("AT+CMGS=\"123\"");
        EXPECT_EQ(sends, c.sendCommands + 1) << c.what;
    }
}

// A part whose answer came late, read while the modem went back to text mode: the retry of
// the text goes on after it instead of sending it again.
TEST_F(GsmModemTest, ALateAnswerToAPartCountsItAsAcknowledged)
{
    GsmModem m({1000, 600, 600});
    m.setConnectionParameter(sim.connectionParameter());
    ASSERT_EQ(m.connect(), GsmError::Succeed);
    const QString text = ucs2Text(150); // three parts
    sim.setSendDelay(1000);
    EXPECT_EQ(m.sendText("912345678", text), GsmError::NoRespond);
    sim.setSendDelay(0);
    QThread::msleep(700);
    ASSERT_EQ(m.sendText("912345678", text), GsmError::Succeed);
    QList<int> sequences;
    QString joined;
    for (const ModemSimulator::Message& taken : sim.messages()) {
        const SubmitPdu p = SubmitPdu::decode(taken.body);
        sequences << p.sequence;
        joined += p.text;
    }
    EXPECT_EQ(sequences, QList<int>({1, 2, 3}));
    EXPECT_EQ(joined, text);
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
