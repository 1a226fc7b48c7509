#include "frmDataFieldsTree.h"

#include "RaisedError.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsMultiLanguageSupport.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {
constexpr int keyRole = Qt::UserRole;

// The tree view as the pane uses it: a left press names the entry under the pointer, and a
// drag takes its data from the pane.
class FieldsTreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    std::function<void(QTreeWidgetItem*)> pressed;
    std::function<std::unique_ptr<QMimeData>()> dragData;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pressed(itemAt(event->position().toPoint()));
        QTreeWidget::mousePressEvent(event);
    }
    void startDrag(Qt::DropActions) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(dragData().release());
        drag->exec(Qt::CopyAction);
    }
};
}

frmDataFieldsTree::frmDataFieldsTree(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(clsMultiLanguageSupport::text(31));
    auto* view = new FieldsTreeView(this);
    view->setObjectName(QStringLiteral("tvTree"));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->pressed = [this](QTreeWidgetItem* entry) { entryPressed(entry); };
    view->dragData = [this] { return takeDragData(); };
    m_tree = view;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
}

QTreeWidgetItem* frmDataFieldsTree::entryFor(const QString& vsKey, const QString& vsText, QTreeWidgetItem* voParent,
                                             bool vbReuse)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, keyRole).toString() != vsKey)
            continue;
        if (!vbReuse)
            throw RaisedError::vb(VbError::KeyAlreadyExists, QStringLiteral("frmDataFieldsTree"));
        return *it;
    }
    auto* entry = new QTreeWidgetItem(QStringList{vsText});
    entry->setData(0, keyRole, vsKey);
    if (voParent) {
        voParent->addChild(entry);
        return entry;
    }
    int index = 0;
    while (index < m_tree->topLevelItemCount() &&
           m_tree->topLevelItem(index)->text(0).compare(vsText, Qt::CaseInsensitive) <= 0)
        ++index;
    m_tree->insertTopLevelItem(index, entry);
    return entry;
}

void frmDataFieldsTree::loadDataFields(const std::shared_ptr<clsDataFields>& voFields)
{
    m_tree->clear();
    m_dragRemembered = false;
    if (!voFields)
        return;
    const qint32 count = voFields->getCount();
    for (qint32 i = 1; i <= count; ++i) {
        try {
            const auto field = voFields->item(i);
            if (!field)
                continue;
            const QStringList segments = field->getSuppliedName().split(separator);
            if (segments.size() == 1) {
                entryFor(segments[0], segments[0], nullptr, false);
                continue;
            }
            QString key = segments[0];
            QTreeWidgetItem* current = entryFor(key, key, nullptr, true);
            for (qsizetype s = 1; s < segments.size(); ++s) {
                key += separator + segments[s];
                current = entryFor(key, segments[s], current, true);
            }
        } catch (const RaisedError&) {
            // This field's entry cannot be shown; the next one may.
        }
    }
}

void frmDataFieldsTree::entryPressed(QTreeWidgetItem* voEntry)
{
    m_dragRemembered = voEntry && voEntry->childCount() == 0;
    m_dragKey = m_dragRemembered ? voEntry->data(0, keyRole).toString() : QString();
}

std::unique_ptr<QMimeData> frmDataFieldsTree::takeDragData()
{
    auto data = std::make_unique<QMimeData>();
    if (m_dragRemembered)
        data->setText(m_dragKey);
    m_dragRemembered = false;
    m_dragKey.clear();
    return data;
}
