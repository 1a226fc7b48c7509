#pragma once

#include <QString>

// What the host stand-in is asked to do.
struct TicketHostOptions {
    bool sample = false; // the shipped sample ticket, from a copy of the user's own
    bool isNew = false;
    QString templatePath;
    QString fieldsPath;    // empty: no data fields
    QString localCopyPath; // empty: no copy
    QString languageId;    // empty: the user's locale decides
};
