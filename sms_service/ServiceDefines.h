#pragma once

#include <QString>

// The public types of the SMS sending service.

enum DeviceTypeEnum : qint32 {
    DeviceKylix = 0,
};

enum EngineStatusEnum : qint32 {
    engineStopped = 0,
    engineRunning = 1,
};

// The codes of the GSM control, passed to clients unchanged, and the service's own two
// (ERR_SUCCEED as a test's answer and ERR_DEVICE_UNITIALIZED, so spelled).
enum smsErrorCodeEnum : qint32 {
    ERR_SUCCEED = 1,
    ERR_FAIL = -1,
    ERR_PORT_FAIL = -2,
    ERR_PORT_PROPERTY = -3,
    ERR_PORT_OPENED = -4,
    ERR_PORT_CLOSED = -5,
    ERR_PORT_WRITE = -6,
    ERR_PORT_READ = -7,
    ERR_PHONE_INIT = -8,
    ERR_PHONE_BUSY = -9,
    ERR_PHONE_SECURITY = -10,
    ERR_METHOD_PARAM = -11,
    ERR_CONTROL_PROPERTY = -12,
    ERR_INVALID_INDEX = -13,
    ERR_LOCATION_EMPTY = -14,
    ERR_ENTRIES_NOT_SUPPORT = -15,
    ERR_TEXT_TOO_LONG = -16,
    ERR_NUMBER_TOO_LONG = -17,
    ERR_INVALID_CHARACTERS = -18,
    ERR_SMSC_NOT_FOUND = -19,
    ERR_SMS_SERVICE = -20,
    ERR_SMS_MEMORY_FULL = -21,
    ERR_SMS_PDU_PARAMETER = -22,
    ERR_ENCODE_FAIL = -23,
    ERR_DECODE_FAIL = -24,
    ERR_MEMORY_FULL = -25,
    ERR_MEMORY_FAIL = -26,
    ERR_INCORRECT_PASSWORD = -27,
    ERR_SIM_COMMUNICATION = -28,
    ERR_SIM_NOT_INSERTED = -29,
    ERR_SIM_PIN_REQUIRED = -30,
    ERR_SIM_PUK_REQUIRED = -31,
    ERR_SIM_PIN2_REQUIRED = -32,
    ERR_SIM_PUK2_REQUIRED = -33,
    ERR_NTP_SERVER = -34,
    ERR_NETWORK_TIMEOUT = -35,
    ERR_NETWORK_RP = -36,
    ERR_NETWORK_TP = -37,
    ERR_NETWORK_SERVICE = -38,
    ERR_NO_RESPOND = -39,
    ERR_NOT_SUPPORT = -40,
    ERR_UNEXPECTED_ANSWER = -41,
    ERR_UNKNOWN_CODE = -42,
    ERR_NO_DIALTONE = -43,
    ERR_NO_CARRIER = -44,
    ERR_NO_ANSWER = -45,
    ERR_NO_ACTIVE_CALL = -46,
    ERR_FILE_OPEN = -47,
    ERR_FILE_CREATE = -48,
    ERR_CALL_BARRED = -51,
    ERR_CALL_PHONE_BUSY = -52,
    ERR_NO_PARENT_WND = -53,
    ERR_PROTOCOL_TIMEOUT = -54,
    ERR_PROTOCOL_WRITE = -55,
    ERR_FILE_MISSING = -56,
    ERR_MAP_FILE_FAIL = -57,
    ERR_CREATE_PROCESS = -58,
    ERR_CREATE_MUTEX = -59,
    ERR_OPEN_MUTEX = -60,
    ERR_OPEN_FILEMAP = -61,
    ERR_CLOSE_PROCESS = -62,
    ERR_GET_LAST_ERR = -99,
    ERR_DEVICE_UNITIALIZED = -100,
};

struct DeviceSettingsType {
    DeviceTypeEnum DeviceType = DeviceKylix;
    QString PINCode;
    qint32 ConnectionMode = 0;
    qint32 ConnectionProtocol = 0;
    QString ConnectionParameter;

    bool operator==(const DeviceSettingsType&) const = default;
};

// What a device reports after a successful connect (the ten arguments of DeviceInfo).
struct DeviceInformation {
    QString Manufacturer;
    QString Model;
    QString IMEI;
    QString NetworkInfo;
    qint32 BatteryLevel = 0;
    qint32 SignalLevel = 0;
    QString Firmware;
    QString Time;
    QString SMSCNumber;
    QString Hardware;

    bool operator==(const DeviceInformation&) const = default;
};
