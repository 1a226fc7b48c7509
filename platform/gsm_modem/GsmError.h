#pragma once

#include <QtGlobal>

// The modem's result codes: 1 for success, negative numbers for what went wrong. They are
// the codes the SMS service hands its clients unchanged, so the values are fixed.
namespace GsmError {
constexpr qint32 Succeed = 1;
constexpr qint32 Fail = -1;
constexpr qint32 PortFail = -2;
constexpr qint32 PortProperty = -3;
constexpr qint32 PortOpened = -4;
constexpr qint32 PortClosed = -5;
constexpr qint32 PortWrite = -6;
constexpr qint32 PortRead = -7;
constexpr qint32 PhoneBusy = -9;
constexpr qint32 PhoneSecurity = -10;
constexpr qint32 MethodParam = -11;
constexpr qint32 InvalidIndex = -13;
constexpr qint32 TextTooLong = -16;
constexpr qint32 NumberTooLong = -17;
constexpr qint32 InvalidCharacters = -18;
constexpr qint32 SmscNotFound = -19;
constexpr qint32 SmsService = -20;
constexpr qint32 SmsMemoryFull = -21;
constexpr qint32 SmsPduParameter = -22;
constexpr qint32 MemoryFull = -25;
constexpr qint32 MemoryFail = -26;
constexpr qint32 IncorrectPassword = -27;
constexpr qint32 SimCommunication = -28;
constexpr qint32 SimNotInserted = -29;
constexpr qint32 SimPinRequired = -30;
constexpr qint32 SimPukRequired = -31;
constexpr qint32 SimPin2Required = -32;
constexpr qint32 SimPuk2Required = -33;
constexpr qint32 NetworkTimeout = -35;
constexpr qint32 NetworkRp = -36;
constexpr qint32 NetworkTp = -37;
constexpr qint32 NetworkService = -38;
constexpr qint32 NoRespond = -39;
constexpr qint32 NotSupport = -40;
constexpr qint32 UnexpectedAnswer = -41;
constexpr qint32 UnknownCode = -42;

// The code of a "+CME ERROR: n" (equipment) and a "+CMS ERROR: n" (message service) answer.
qint32 fromCme(int cme);
qint32 fromCms(int cms);
} // namespace GsmError
