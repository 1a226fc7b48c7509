#include "LogWindow.h"

#include "frmLog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

LogWindow::LogWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_box(new LogBox(LogBox::Follow::WhenShown, this))
{
    setWindowTitle(QStringLiteral("frmTree"));
    m_box->setObjectName(QStringLiteral("rtbLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->viewport()->installEventFilter(this);
    m_box->setStore(frmLog::instance().rtbLog());
}

bool LogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            frmLog::instance().clearLog();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            frmLog::instance().saveLog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
