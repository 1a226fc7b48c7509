#pragma once

#include "KeyedStore.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>

class clsDataFields;

// The data-field names of a page as an expression's words are looked up in them: each name,
// in any letter case, to the first field that bears it, with that field's id and look-up
// text. Rebuilt only when the fields change, so a template's expressions share one index.
class DataFieldNames {
public:
    struct Field {
        qint32 position; // 1-based, in the page's order
        QString id;
        QString lookup; // what the evaluation-ready text holds for the name
    };

    // Indexes the fields, unless they are the ones indexed and unchanged since.
    void follow(const std::shared_ptr<clsDataFields>& voFields);
    // True when every name is a word the rewrite can find whole: of the ASCII name characters
    // A-Z, a-z, 0-9, "_" and "." only, and none a word of the look-up text itself, which later
    // names would find again. Only then are the names indexed.
    bool namesAreWords() const { return mbNamesAreWords; }
    // The field an ASCII word names, in any letter case; nullptr when none.
    const Field* find(QStringView vsWord) const;

private:
    std::weak_ptr<clsDataFields> moFields;
    quint64 mlChangeCount = 0;
    bool mbNamesAreWords = false;
    QHash<CaseBlindKey, Field> moIndex;
};
