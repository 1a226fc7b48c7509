#pragma once

#include "RaisedError.h"

#include <QString>

// Keeps the number, source and description of a caught error while its handler cleans up.
class clsErrorHolder {
public:
    void save(qint32 vlNumber, const QString& vsSource, const QString& vsDescription);
    void save(const RaisedError& error) { save(error.number, error.source, error.description); }

    qint32 getNumber() const { return m_number; }
    QString getSource() const { return m_source; }
    QString getDescription() const { return m_description; }

    // The saved error, to raise again.
    RaisedError toError() const { return RaisedError(m_number, m_source, m_description); }

private:
    qint32 m_number = 0;
    QString m_source;
    QString m_description;
};
