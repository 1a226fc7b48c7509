#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class clsDataFields;

// The data-fields pane: the template's data fields as a tree, one entry per segment of a
// dotted name, nested by the dots (a.b and a.c share the entry a). An entry's key is the
// dotted path up to its segment. Dragging a leaf entry onto the page carries the field's
// full name as plain text; an entry with children is not dragged. Top-level entries are
// sorted by text, the entries below keep the fields' order.
class frmDataFieldsTree : public QWidget {
public:
    static constexpr QChar separator = u'.';

    explicit frmDataFieldsTree(QWidget* parent = nullptr);

    // Rebuilds the entries; nullptr leaves the pane empty. A field whose entry cannot be
    // added is skipped. No reference to the fields is kept.
    void loadDataFields(const std::shared_ptr<clsDataFields>& voFields);

    // The data of the drag that starts now: the key of the leaf entry last pressed with the
    // left button, as plain text, or no text. The pressed entry is forgotten.
    std::unique_ptr<QMimeData> takeDragData();

    QTreeWidget* tvTree() const { return m_tree; }

private:
    void entryPressed(QTreeWidgetItem* voEntry);
    // The entry under that key, added under parent (nullptr: the top level) when absent;
    // with reuse false an existing key is a failure.
    QTreeWidgetItem* entryFor(const QString& vsKey, const QString& vsText, QTreeWidgetItem* voParent, bool vbReuse);

    QTreeWidget* m_tree;
    QString m_dragKey;
    bool m_dragRemembered = false;
};
