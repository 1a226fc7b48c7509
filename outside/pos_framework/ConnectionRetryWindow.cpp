#include "ConnectionRetryWindow.h"

#include <QLabel>
#include <QVBoxLayout>

ConnectionRetryWindow::ConnectionRetryWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    setFixedSize(360, 80);
}

void ConnectionRetryWindow::start(const QString& connection)
{
    m_label->setText(tr("A tentar restabelecer a ligação \"%1\" (%2 s)…").arg(connection).arg(m_retrySeconds));
    show();
}

void ConnectionRetryWindow::end()
{
    hide();
}

QString ConnectionRetryWindow::text() const
{
    return m_label->text();
}
