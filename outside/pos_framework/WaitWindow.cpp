#include "WaitWindow.h"

#include <QLabel>
#include <QVBoxLayout>

WaitWindow::WaitWindow(const QString& text)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint), m_label(new QLabel(text, this))
{
    auto* layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    setFixedSize(320, 90);
}

QString WaitWindow::text() const
{
    return m_label->text();
}
