#include "Utf8Text.h"

#include <QStringDecoder>

QString Utf8Text::decode(QByteArrayView bytes)
{
    // Almost every text begins otherwise, and fromUtf8 is the quicker.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}
