#include "frmMessageQueue.h"

#include "CommSMSManager.h"
#include "Notifier.h"
#include "Variant.h"
#include "modMain.h"

#include <pugixml.hpp>

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>

namespace {
constexpr int twipsPerPixel = 15;
constexpr int phoneColumnLog = 5;
constexpr int phoneColumnQueue = 4;
}

frmMessageQueue::frmMessageQueue(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageQueue"));
    resize(11085 / twipsPerPixel, 5325 / twipsPerPixel);
    imgStatus[0] = style()->standardIcon(QStyle::SP_DialogApplyButton);
    imgStatus[1] = style()->standardIcon(QStyle::SP_MessageBoxWarning);

    vsfMessageList = new QTableWidget(this);
    vsfMessageList->setObjectName(QStringLiteral("vsfMessageList"));
    vsfMessageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfMessageList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsfMessageList->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfMessageList->verticalHeader()->hide();
    vsfMessageList->horizontalHeader()->setStretchLastSection(true);
    removeFailed = new QAction(this);
    removeFailed->setObjectName(QStringLiteral("removeFailed"));
    removeFailed->setShortcut(QKeySequence::Delete);
    removeFailed->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    removeFailed->setEnabled(false);
    connect(removeFailed, &QAction::triggered, this, &frmMessageQueue::removeSelectedFailed);
    vsfMessageList->addAction(removeFailed);
    vsfMessageList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Offered on a failed row of the queue only.
    connect(vsfMessageList, &QTableWidget::currentCellChanged, this, [this](int row) {
        const auto message = rowMessage(row);
        removeFailed->setEnabled(m_manager && message && message->Failed());
    });
    // The grid fills the window's inner area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vsfMessageList);
}

QString frmMessageQueue::dateText(const QDateTime& value)
{
    // A date's own text form under the regional settings: the full year and the seconds, in
    // local time also when the date came with an offset.
    return value.isValid() ? Variant::fromDateTime(value.toLocalTime()).toString() : QString();
}

void frmMessageQueue::prepare(int rows, const QList<int>& headers)
{
    vsfMessageList->setUpdatesEnabled(false);
    vsfMessageList->clear();
    vsfMessageList->setColumnCount(static_cast<int>(headers.size()) + 1);
    vsfMessageList->setRowCount(qMax(rows, 0));
    QStringList titles { QString() };
    for (int id : headers)
        titles.append(modMain::getLocalizer().GS(id));
    vsfMessageList->setHorizontalHeaderLabels(titles);
    vsfMessageList->setColumnWidth(0, 500 / twipsPerPixel);
}

void frmMessageQueue::setCell(int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    vsfMessageList->setItem(row, column, item);
}

void frmMessageQueue::finish()
{
    for (int column = 1; column < vsfMessageList->columnCount() - 1; ++column)
        vsfMessageList->resizeColumnToContents(column);
    vsfMessageList->setUpdatesEnabled(true);
}

void frmMessageQueue::fillLog(const std::vector<std::shared_ptr<CommLogEntry>>& entries)
{
    setWindowTitle(modMain::getLocalizer().GS(20011));
    // Row i of the grid shows entry i; the library's array starts at 1.
    const int shown = entries.empty() ? 0 : static_cast<int>(entries.size()) - 1;
    prepare(shown, { 20012, 20013, 20014, 20015, 20016, 20017 });
    m_entries.assign(entries.begin() + (entries.empty() ? 0 : 1), entries.end());
    vsfMessageList->setColumnWidth(1, 1000 / twipsPerPixel);
    for (int row = 0; row < shown; ++row) {
        const auto& entry = m_entries[static_cast<size_t>(row)];
        if (!entry)
            continue;
        setCell(row, 1, entry->Code != 0 ? QString::number(entry->Code) : QString());
        vsfMessageList->item(row, 1)->setIcon(imgStatus[entry->Status == 1 ? 1 : 0]);
        setCell(row, 2, dateText(entry->EntryDate));
        if (const auto& m = entry->Message) {
            setCell(row, 3, dateText(m->DeliveryDate));
            setCell(row, 4, m->Origin);
            setCell(row, phoneColumnLog, m->Phone);
            vsfMessageList->item(row, phoneColumnLog)->setTextAlignment(Qt::AlignCenter);
            setCell(row, 6, m->Text);
        }
    }
    finish();
}

void frmMessageQueue::fillQueueRow(int row, const std::shared_ptr<CommMessage>& message)
{
    setCell(row, 1, message->Key());
    // One the library gave up on shows the log's failure picture.
    if (message->Failed())
        vsfMessageList->item(row, 1)->setIcon(imgStatus[1]);
    setCell(row, 2, dateText(message->DeliveryDate));
    setCell(row, 3, message->Origin);
    setCell(row, phoneColumnQueue, message->Phone);
    vsfMessageList->item(row, phoneColumnQueue)->setTextAlignment(Qt::AlignCenter);
    setCell(row, 5, message->Text);
}

void frmMessageQueue::fillQueue(const QString& queue)
{
    setWindowTitle(modMain::getLocalizer().GS(20018));
    removeFailed->setText(modMain::getLocalizer().GS(20038));
    pugi::xml_document doc;
    const QByteArray bytes = queue.toUtf8();
    doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), CommMessage::XmlParseFlags);
    const pugi::xml_node element = doc.document_element();
    QList<pugi::xml_node> children;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        children.append(child);
    prepare(static_cast<int>(children.size()), { 20019, 20014, 20015, 20016, 20017 });
    m_messages.clear();
    for (int p = 0; p < children.size(); ++p) {
        std::ostringstream xml;
        children[p].print(xml, "", pugi::format_raw);
        auto message = std::make_shared<CommMessage>();
        message->loadFromXml(QString::fromStdString(xml.str()));
        m_messages.push_back(message);
        fillQueueRow(p, message);
    }
    finish();
}

bool frmMessageQueue::removeSelectedFailed()
{
    const int row = vsfMessageList->currentRow();
    const auto message = rowMessage(row);
    if (!m_manager || !message || !message->Failed())
        return false;
    if (!m_manager->removeMessage(message->Key())) {
        Notifier::current().message(m_manager->lastError(), Notifier::Icon::Exclamation, modMain::getLocalizer().GS(20026));
        return false;
    }
    m_messages.erase(m_messages.begin() + row);
    vsfMessageList->removeRow(row);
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
    return row >= 0 && static_cast<size_t>(row) < m_entries.size() ? m_entries[static_cast<size_t>(row)] : nullptr;
}

std::shared_ptr<CommMessage> frmMessageQueue::rowMessage(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_messages.size() ? m_messages[static_cast<size_t>(row)] : nullptr;
}
