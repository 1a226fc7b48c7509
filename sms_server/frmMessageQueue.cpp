#include "frmMessageQueue.h"

#include "CommSMSManager.h"
#include "MessageListModel.h"
#include "Notifier.h"
#include "modMain.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int twipsPerPixel = 15;
// The rows whose texts the column widths fit: more than the window shows at once.
constexpr int widthRows = 100;
constexpr int lastFittedColumn = 5;

QStringList titles(const QList<int>& ids)
{
    QStringList texts;
    for (int id : ids)
        texts.append(modMain::getLocalizer().GS(id));
    return texts;
}
}

frmMessageQueue::frmMessageQueue(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageQueue"));
    resize(11085 / twipsPerPixel, 5325 / twipsPerPixel);
    m_model = new MessageListModel(this);
    m_model->setStatusIcons(style()->standardIcon(QStyle::SP_DialogApplyButton),
                            style()->standardIcon(QStyle::SP_MessageBoxWarning));

    vsfMessageList = new QTableView(this);
    vsfMessageList->setObjectName(QStringLiteral("vsfMessageList"));
    vsfMessageList->setModel(m_model);
    vsfMessageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfMessageList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsfMessageList->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfMessageList->verticalHeader()->hide();
    vsfMessageList->horizontalHeader()->setStretchLastSection(true);
    // A title over its column's start: over a message text wider than the window it would
    // stand in the middle, out of sight.
    vsfMessageList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vsfMessageList->horizontalHeader()->setResizeContentsPrecision(widthRows);
    removeFailed = new QAction(this);
    removeFailed->setObjectName(QStringLiteral("removeFailed"));
    removeFailed->setShortcut(QKeySequence::Delete);
    removeFailed->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    removeFailed->setEnabled(false);
    connect(removeFailed, &QAction::triggered, this, &frmMessageQueue::removeSelectedFailed);
    vsfMessageList->addAction(removeFailed);
    vsfMessageList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Offered on a failed row of the queue only.
    connect(vsfMessageList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const auto message = rowMessage(current.isValid() ? current.row() : -1);
                removeFailed->setEnabled(m_manager && message && message->Failed());
            });
    // The grid fills the window's inner area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vsfMessageList);
}

void frmMessageQueue::prepare(int title)
{
    setWindowTitle(modMain::getLocalizer().GS(title));
    vsfMessageList->setColumnWidth(0, 500 / twipsPerPixel);
}

void frmMessageQueue::finish()
{
    // Columns 1 to 5 fit their texts in both grids: in the queue the fifth is the message's
    // text, which squeezed into what is left of the window would show cut off.
    const int last = std::min(lastFittedColumn, m_model->columnCount() - 1);
    for (int column = 1; column <= last; ++column)
        vsfMessageList->resizeColumnToContents(column);
}

void frmMessageQueue::fillLog(const std::vector<std::shared_ptr<CommLogEntry>>& entries)
{
    // Row i of the grid shows entry i; the library's array starts at 1.
    m_model->showLog({ entries.begin() + (entries.empty() ? 0 : 1), entries.end() },
                     titles({ 20012, 20013, 20014, 20015, 20016, 20017 }));
    prepare(20011);
    vsfMessageList->setColumnWidth(1, 1000 / twipsPerPixel);
    finish();
}

void frmMessageQueue::fillQueue(const QString& queue)
{
    removeFailed->setText(modMain::getLocalizer().GS(20038));
    m_model->showQueue(queue, titles({ 20019, 20014, 20015, 20016, 20017 }));
    prepare(20018);
    finish();
}

bool frmMessageQueue::removeSelectedFailed()
{
    const QModelIndex current = vsfMessageList->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const auto message = rowMessage(row);
    if (!m_manager || !message || !message->Failed())
        return false;
    if (!m_manager->removeMessage(message->Key())) {
        Notifier::current().message(m_manager->lastError(), Notifier::Icon::Exclamation, modMain::getLocalizer().GS(20026));
        return false;
    }
    m_model->removeMessage(row);
    return true;
}

void frmMessageQueue::ShowMessageLog(const std::vector<std::shared_ptr<CommLogEntry>>& entries)
{
    fillLog(entries);
    exec();
}

void frmMessageQueue::ShowMessageQueue(const QString& queue)
{
    fillQueue(queue);
    exec();
}

std::shared_ptr<CommLogEntry> frmMessageQueue::rowEntry(int row) const
{
    return m_model->entry(row);
}

std::shared_ptr<CommMessage> frmMessageQueue::rowMessage(int row) const
{
    return m_model->message(row);
}
