#pragma once

#include "CommMessage.h"

#include <QDateTime>

#include <memory>

// One line of the log: a message that was sent (Status 0) or failed (Status 1, Code
// the device's negative code).
class CommLogEntry {
public:
    QDateTime EntryDate;
    std::shared_ptr<CommMessage> Message;
    int Status = 0;
    int Code = 0;
};
