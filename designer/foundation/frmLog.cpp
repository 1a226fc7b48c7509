#include "frmLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
frmLog* loaded = nullptr;
}

frmLog::frmLog() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_box(new QTextEdit(this))
{
    setWindowTitle(QStringLiteral("frmTree"));
    m_box->setObjectName(QStringLiteral("rtbLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->viewport()->installEventFilter(this);
    m_log.init(m_box);
}

frmLog& frmLog::instance()
{
    if (!loaded) {
        static bool routineAdded = false;
        if (!routineAdded) {
            // The window must go before the application does.
            qAddPostRoutine(&frmLog::unload);
            routineAdded = true;
        }
        loaded = new frmLog;
    }
    return *loaded;
}

bool frmLog::isLoaded()
{
    return loaded != nullptr;
}

void frmLog::unload()
{
    delete loaded;
    loaded = nullptr;
}

bool frmLog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_log.clearLog();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            m_log.saveLog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
