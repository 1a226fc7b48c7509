#include "SingleProgressBar.h"

#include "RaisedError.h"

namespace {
constexpr int steps = 10000;
constexpr qint32 invalidPropertyValue = 380;
}

SingleProgressBar::SingleProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, steps);
    setTextVisible(false);
    showValue();
}

void SingleProgressBar::setMaximumF(float maximum)
{
    if (!(maximum > 0.0f))
        throw RaisedError(invalidPropertyValue, QStringLiteral("prgTotal"), QStringLiteral("Invalid property value"));
    m_maximum = maximum;
    if (m_value > m_maximum)
        m_value = m_maximum;
    showValue();
}

void SingleProgressBar::setValueF(float value)
{
    if (value < 0.0f || value > m_maximum)
        throw RaisedError(invalidPropertyValue, QStringLiteral("prgTotal"), QStringLiteral("Invalid property value"));
    m_value = value;
    showValue();
}

void SingleProgressBar::showValue()
{
    setValue(static_cast<int>(static_cast<double>(m_value) / static_cast<double>(m_maximum) * steps));
}
