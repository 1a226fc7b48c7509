#include "DoubleStatusWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// A bar with nothing to count shows empty: a range of 0 to 0 would be Qt's busy animation.
void setBar(QProgressBar* bar, qint32 current, qint32 total)
{
    bar->setRange(0, qMax(1, total));
    bar->setValue(qBound(0, current, qMax(0, total)));
}
}

DoubleStatusWindow::DoubleStatusWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_caption(new QLabel(this)), m_task(new QLabel(this)), m_overall(new QProgressBar(this)),
      m_detail(new QProgressBar(this))
{
    auto* layout = new QVBoxLayout(this);
    // The texts carry movements of the point of sale's store: shown as written, never as markup.
    m_caption->setTextFormat(Qt::PlainText);
    m_task->setTextFormat(Qt::PlainText);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);
    layout->addWidget(m_task);
    layout->addWidget(m_overall);
    layout->addWidget(m_detail);
    setMode(Single);
    setFixedWidth(400);
}

void DoubleStatusWindow::setMode(qint32 mode)
{
    m_mode = mode == Double ? Double : Single;
    m_detail->setVisible(m_mode == Double);
}

void DoubleStatusWindow::setStartFlag(bool start)
{
    if (!start)
        return;
    setBar(m_overall, 0, 0);
    setBar(m_detail, 0, 0);
    m_task->clear();
}

void DoubleStatusWindow::setTaskText(const QString& text)
{
    m_task->setText(text);
}

void DoubleStatusWindow::setCaptionText(const QString& text)
{
    m_caption->setText(text);
    setWindowTitle(text);
}

void DoubleStatusWindow::setOverallProgress(qint32 current, qint32 total)
{
    setBar(m_overall, current, total);
}

void DoubleStatusWindow::setDetailProgress(qint32 current, qint32 total)
{
    setBar(m_detail, current, total);
}

void DoubleStatusWindow::step()
{
    if (m_overall->value() < m_overall->maximum())
        m_overall->setValue(m_overall->value() + 1);
}

QString DoubleStatusWindow::taskText() const { return m_task->text(); }
QString DoubleStatusWindow::captionText() const { return m_caption->text(); }
qint32 DoubleStatusWindow::overallValue() const { return m_overall->value(); }
qint32 DoubleStatusWindow::overallMaximum() const { return m_overall->maximum(); }
qint32 DoubleStatusWindow::detailValue() const { return m_detail->value(); }
qint32 DoubleStatusWindow::detailMaximum() const { return m_detail->maximum(); }
