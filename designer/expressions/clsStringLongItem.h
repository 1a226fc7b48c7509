#pragma once

#include <QString>

#include <memory>

// A text with a number: a function's signature and the language-text id of a further
// description line (-1 none).
class clsStringLongItem : public std::enable_shared_from_this<clsStringLongItem> {
public:
    // Stores both and answers the object itself, so creating and filling is one expression.
    std::shared_ptr<clsStringLongItem> init(const QString& vsValue, qint32 vlValue)
    {
        msValue = vsValue;
        mlValue = vlValue;
        return shared_from_this();
    }

    QString msValue;
    qint32 mlValue = 0;
};
