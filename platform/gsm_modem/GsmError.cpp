#include "GsmError.h"

qint32 GsmError::fromCme(int cme)
{
    switch (cme) {
    case 3:
    case 4: return NotSupport;
    case 5: return PhoneSecurity;
    case 10: return SimNotInserted;
    case 11: return SimPinRequired;
    case 12: return SimPukRequired;
    case 13:
    case 15: return SimCommunication;
    case 14: return PhoneBusy;
    case 16: return IncorrectPassword;
    case 17: return SimPin2Required;
    case 18: return SimPuk2Required;
    case 20: return MemoryFull;
    case 21: return InvalidIndex;
    case 30: return NetworkService;
    case 31: return NetworkTimeout;
    case 100: return Fail;
    default: return UnknownCode;
    }
}

qint32 GsmError::fromCms(int cms)
{
    if (cms >= 0 && cms <= 127)
        return NetworkRp; // a cause the network's relay layer gave
    if (cms >= 128 && cms <= 255)
        return NetworkTp; // a cause of the transfer layer
    switch (cms) {
    case 300: return Fail;
    case 301: return SmsService;
    case 302:
    case 303: return NotSupport;
    case 304: return SmsPduParameter;
    case 305: return MethodParam;
    case 310: return SimNotInserted;
    case 311: return SimPinRequired;
    case 312: return PhoneSecurity;
    case 313:
    case 315: return SimCommunication;
    case 314: return PhoneBusy;
    case 316: return SimPukRequired;
    case 317: return SimPin2Required;
    case 318: return SimPuk2Required;
    case 320: return MemoryFail;
    case 321: return InvalidIndex;
    case 322: return SmsMemoryFull;
    case 330: return SmscNotFound;
    case 331: return NetworkService;
    case 332: return NetworkTimeout;
    case 500: return Fail;
    default: return UnknownCode;
    }
}
