#pragma once

#include "RaisedError.h"
#include "Variant.h"
#include "clsStringList.h"

#include <QString>

#include <memory>

// One expression of a template: id, optional name, its text, the last result with the
// state that says whether it is current (0) or not (any other value, 2 at creation),
// the number of aggregation calls in the text, the control properties it drives
// ("controlId.propertyId") and the data fields its text reads.
class clsExpression {
public:
    static constexpr qint32 NoResult = interfaceError(5003);

    clsExpression();

    // Both parts are applied; true only when both were taken.
    bool init(const QString& vsId, const QString& vsValue);
    QString getId() const { return m_id; }
    QString getName() const { return m_name; }
    // Trimmed; an empty name is refused.
    bool setName(const QString& vsName);
    QString getValue() const { return m_value; }
    // Trimmed; an empty text is refused.
    bool setValue(const QString& vsValue);
    // Raises 5003 while the state is 2.
    Variant getResult() const;
    // Stores the result and makes it current (state 0).
    bool setResult(const Variant& vvntValue);
    qint32 getState() const { return m_state; }
    bool setState(qint32 vValue);
    qint16 getNumOfAggregationFunctions() const { return m_numOfAggregationFunctions; }
    void setNumOfAggregationFunctions(qint16 viValue) { m_numOfAggregationFunctions = viValue; }
    bool getUsesAggregationFunctions() const { return m_numOfAggregationFunctions > 0; }
    // The record's own lists, not copies.
    std::shared_ptr<clsStringList> getControlsProperties() const { return m_controlsProperties; }
    std::shared_ptr<clsStringList> getDataFieldsUsed() const { return m_dataFieldsUsed; }
    // Starts fetching from memory the texts and lists a save reads, so that a walk over many
    // records asks for the next one's while it writes this one. Changes nothing.
    void prefetch() const
    {
        for (const QString* text : {&m_id, &m_name, &m_value})
            __builtin_prefetch(text->constData());
        __builtin_prefetch(m_controlsProperties.get());
        __builtin_prefetch(m_dataFieldsUsed.get());
    }
    // Replaces the data-field list with the given names in reverse order; nullptr empties it.
    void updateDataFieldsUsed(const std::shared_ptr<clsStringList>& voList);

private:
    bool setId(const QString& vsId);

    QString m_id;
    QString m_name;
    QString m_value;
    Variant m_result;
    qint32 m_state = 2;
    qint16 m_numOfAggregationFunctions = 0;
    std::shared_ptr<clsStringList> m_controlsProperties;
    std::shared_ptr<clsStringList> m_dataFieldsUsed;
};
