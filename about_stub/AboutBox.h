#pragma once

#include <QString>

// The suite's about box.
class AboutBox {
public:
    static QString title();
    static QString text();
    // Modal; returns when the user has closed it.
    static void show();
};
