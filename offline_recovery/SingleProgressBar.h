#pragma once

#include <QProgressBar>

// A progress bar whose range and value are single-precision numbers, as the transfer's
// totals arrive with a small margin added. A value outside the range is refused (380).
class SingleProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit SingleProgressBar(QWidget* parent = nullptr);

    void setMaximumF(float maximum);
    void setValueF(float value);
    float maximumF() const { return m_maximum; }
    float valueF() const { return m_value; }

private:
    void showValue();

    float m_maximum = 100.0f;
    float m_value = 0.0f;
};
