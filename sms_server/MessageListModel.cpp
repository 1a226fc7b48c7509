#include "MessageListModel.h"

#include "Variant.h"

#include <pugixml.hpp>

#include <sstream>

namespace {
constexpr int phoneColumnLog = 5;
constexpr int phoneColumnQueue = 4;

QString dateText(const QDateTime& value)
{
    // A date's own text form under the regional settings: the full year and the seconds, in
    // local time also when the date came with an offset.
    return value.isValid() ? Variant::fromDateTime(value.toLocalTime()).toString() : QString();
}
} // namespace

MessageListModel::MessageListModel(QObject* parent) : QAbstractTableModel(parent) {}

MessageListModel::~MessageListModel() = default;

void MessageListModel::setStatusIcons(const QIcon& sent, const QIcon& failed)
{
    m_status[0] = sent;
    m_status[1] = failed;
}

void MessageListModel::showLog(std::vector<std::shared_ptr<CommLogEntry>> entries, const QStringList& titles)
{
    beginResetModel();
    m_queue = false;
    m_titles = titles;
    m_entries = std::move(entries);
    m_document.reset();
    m_nodes.clear();
    m_messages.clear();
    endResetModel();
}

void MessageListModel::showQueue(const QString& queue, const QStringList& titles)
{
    beginResetModel();
    m_queue = true;
    m_titles = titles;
    m_entries.clear();
    m_document = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = queue.toUtf8();
    m_document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), CommMessage::XmlParseFlags);
    m_nodes.clear();
    for (pugi::xml_node child = m_document->document_element().first_child(); child; child = child.next_sibling())
        m_nodes.push_back(child);
    m_messages.assign(m_nodes.size(), nullptr);
    endResetModel();
}

std::shared_ptr<CommLogEntry> MessageListModel::entry(int row) const
{
    return !m_queue && row >= 0 && static_cast<size_t>(row) < m_entries.size() ? m_entries[static_cast<size_t>(row)]
                                                                                : nullptr;
}

std::shared_ptr<CommMessage> MessageListModel::message(int row) const
{
    if (!m_queue || row < 0 || static_cast<size_t>(row) >= m_messages.size())
        return nullptr;
    std::shared_ptr<CommMessage>& message = m_messages[static_cast<size_t>(row)];
    if (!message) {
        std::ostringstream xml;
        m_nodes[static_cast<size_t>(row)].print(xml, "", pugi::format_raw);
        message = std::make_shared<CommMessage>();
        message->loadFromXml(QString::fromStdString(xml.str()));
    }
    return message;
}

void MessageListModel::removeMessage(int row)
{
    if (!m_queue || row < 0 || static_cast<size_t>(row) >= m_messages.size())
        return;
    beginRemoveRows({}, row, row);
    m_messages.erase(m_messages.begin() + row);
    m_nodes.erase(m_nodes.begin() + row);
    endRemoveRows();
}

int MessageListModel::phoneColumn() const
{
    return m_queue ? phoneColumnQueue : phoneColumnLog;
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_queue ? m_messages.size() : m_entries.size());
}

int MessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size()) + 1;
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > m_titles.size())
        return {};
    return section == 0 ? QString() : m_titles[section - 1];
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() == 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_queue ? queueText(index.row(), index.column()) : logText(index.row(), index.column());
    case Qt::DecorationRole:
        return index.column() == 1 ? QVariant(statusIcon(index.row())) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == phoneColumn() ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        return {};
    }
}

QIcon MessageListModel::statusIcon(int row) const
{
    if (m_queue) {
        // One the library gave up on shows the log's failure picture.
        const auto m = message(row);
        return m && m->Failed() ? m_status[1] : QIcon();
    }
    const auto e = entry(row);
    return e ? m_status[e->Status == 1 ? 1 : 0] : QIcon();
}

QString MessageListModel::logText(int row, int column) const
{
    const auto e = entry(row);
    if (!e)
        return {};
    const auto& m = e->Message;
    switch (column) {
    case 1: return e->Code != 0 ? QString::number(e->Code) : QString();
    case 2: return dateText(e->EntryDate);
    case 3: return m ? dateText(m->DeliveryDate) : QString();
    case 4: return m ? m->Origin : QString();
    case phoneColumnLog: return m ? m->Phone : QString();
    case 6: return m ? m->Text : QString();
    default: return {};
    }
}

QString MessageListModel::queueText(int row, int column) const
{
    const auto m = message(row);
    if (!m)
        return {};
    switch (column) {
    case 1: return m->Key();
    case 2: return dateText(m->DeliveryDate);
    case 3: return m->Origin;
    case phoneColumnQueue: return m->Phone;
    case 5: return m->Text;
    default: return {};
    }
}
