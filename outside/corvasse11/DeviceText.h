#pragma once

#include <QString>

// What text the GSM device sends: one that is not empty and holds no control character but
// line breaks (CR, LF). The device refuses any other text, so the intakes refuse it too.
namespace DeviceText {

bool isSendable(const QString& text);

}
