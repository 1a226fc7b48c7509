#include "StatusWindow.h"

#include <QLabel>
#include <QVBoxLayout>

StatusWindow::StatusWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_caption(new QLabel(this)), m_progress(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    // The texts name stores and paths of the point of sale: shown as written, never as markup.
    m_caption->setTextFormat(Qt::PlainText);
    m_progress->setTextFormat(Qt::PlainText);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    setFixedSize(360, 90);
}

void StatusWindow::setCaptionText(const QString& text)
{
    m_caption->setText(text);
    setWindowTitle(text);
}

void StatusWindow::setProgressText(const QString& text)
{
    m_progress->setText(text);
}

QString StatusWindow::captionText() const
{
    return m_caption->text();
}

QString StatusWindow::progressText() const
{
    return m_progress->text();
}
