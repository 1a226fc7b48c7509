#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// A user of the designer for the end-to-end tests, loaded into the designer process as a
// Qt input plugin (QT_QPA_GENERIC_PLUGINS=designeruser): it answers every message box with
// its default button, picks the commands named in DESIGNER_USER_CLICKS ("|" between
// captions) once the editor is open, then closes the main window. What it saw and did goes
// line by line to the file DESIGNER_USER_LOG.
class DesignerUser : public QObject {
public:
    DesignerUser() : m_clicks(qEnvironmentVariable("DESIGNER_USER_CLICKS").split(QLatin1Char('|'), Qt::SkipEmptyParts))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &DesignerUser::step);
        timer->start(100);
    }

private:
    void log(const QString& line)
    {
        QFile file(qEnvironmentVariable("DESIGNER_USER_LOG"));
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).toUtf8() + '\n');
    }

    void step()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || m_done)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            log(QStringLiteral("box: %1: %2").arg(box->windowTitle(), box->text()));
            QAbstractButton* button = box->defaultButton();
            if (!button)
                button = box->buttons().value(0);
            if (button)
                button->click();
            return;
        }
        if (m_busy)
            return; // a command is running a box of its own
        QMainWindow* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmMDI") && window->isVisible())
                main = qobject_cast<QMainWindow*>(window);
        }
        const auto* area = main ? main->findChild<QMdiArea*>() : nullptr;
        if (!area || area->subWindowList().isEmpty())
            return;
        if (!m_clicks.isEmpty()) {
            const QString caption = m_clicks.takeFirst();
            for (QAction* action : main->findChildren<QAction*>()) {
                if (action->text() == caption && action->isEnabled()) {
                    log(QStringLiteral("click: %1").arg(caption));
                    // Out of this timer's slot: the boxes the command opens need the timer.
                    m_busy = true;
                    QTimer::singleShot(0, action, [this, action] {
                        action->trigger();
                        m_busy = false;
                    });
                    return;
                }
            }
            log(QStringLiteral("no command: %1").arg(caption));
            return;
        }
        if (const QString grab = qEnvironmentVariable("DESIGNER_USER_GRAB"); !grab.isEmpty())
            main->grab().save(grab);
        log(QStringLiteral("close"));
        m_done = true;
        main->close();
    }

    QStringList m_clicks;
    bool m_busy = false;
    bool m_done = false;
};

class DesignerUserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "designer-user.json")
public:
    QObject* create(const QString&, const QString&) override { return new DesignerUser; }
};

#include "DesignerUserPlugin.moc"
