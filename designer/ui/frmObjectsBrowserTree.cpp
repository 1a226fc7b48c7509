#include "frmObjectsBrowserTree.h"

#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerObjectBrowser.h"
#include "IListenerObjectsBrowserTree.h"
#include "ITreeStuckIterator.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "RaisedError.h"
#include "TreeChildren.h"
#include "clsEventObjectBrowser.h"
#include "clsMultiLanguageSupport.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {
constexpr int keyRole = Qt::UserRole;
constexpr int tagRole = Qt::UserRole + 1;

const QString source = QStringLiteral("frmObjectsBrowserTree");

// The tree view as the pane uses it: the right button never chooses an entry, a key that
// moves the choice reports it as a click does, and Delete and the right button are passed on
// when released.
class BrowserTreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    std::function<void(QTreeWidgetItem*)> entryChosen;
    std::function<void()> deleteReleased;
    std::function<void()> rightButtonReleased;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            event->accept();
            rightButtonReleased();
            return;
        }
        QTreeWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        if (currentItem() != before)
            entryChosen(currentItem());
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QTreeWidget::keyReleaseEvent(event);
        if (event->key() == Qt::Key_Delete && !event->isAutoRepeat())
            deleteReleased();
    }
};

QString keyOf(const QTreeWidgetItem* entry)
{
    return entry->data(0, keyRole).toString();
}

QString tagOf(const QTreeWidgetItem* entry)
{
    return entry->data(0, tagRole).toString();
}

QString nameOf(const std::shared_ptr<IGeneralControl>& control)
{
    const auto name = control->getName();
    if (!name)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    return name->getValue().toString();
}

// The entry after this one among its siblings; nullptr for the last.
QTreeWidgetItem* nextSibling(QTreeWidgetItem* entry)
{
    if (QTreeWidgetItem* parent = entry->parent())
        return parent->child(parent->indexOfChild(entry) + 1);
    QTreeWidget* tree = entry->treeWidget();
    return tree->topLevelItem(tree->indexOfTopLevelItem(entry) + 1);
}

void insertAt(QTreeWidget* tree, QTreeWidgetItem* parent, int index, QTreeWidgetItem* entry)
{
    if (parent)
        parent->insertChild(index, entry);
    else
        tree->insertTopLevelItem(index, entry);
}

int indexIn(QTreeWidget* tree, QTreeWidgetItem* entry)
{
    return entry->parent() ? entry->parent()->indexOfChild(entry) : tree->indexOfTopLevelItem(entry);
}

void collectOpen(QTreeWidgetItem* entry, std::vector<QTreeWidgetItem*>& open)
{
    if (entry->isExpanded())
        open.push_back(entry);
    for (int i = 0; i < entry->childCount(); ++i)
        collectOpen(entry->child(i), open);
}

// Takes an entry, with the entries under it, to a place under another one. The view forgets
// what was open in a subtree that leaves it: that is put back.
void moveEntry(QTreeWidget* tree, QTreeWidgetItem* entry, QTreeWidgetItem* parent, int index)
{
    std::vector<QTreeWidgetItem*> open;
    collectOpen(entry, open);
    if (QTreeWidgetItem* old = entry->parent())
        old->takeChild(old->indexOfChild(entry));
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(entry));
    parent->insertChild(index, entry);
    for (QTreeWidgetItem* walked : open)
        walked->setExpanded(true);
}
}

frmObjectsBrowserTree::frmObjectsBrowserTree(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(clsMultiLanguageSupport::text(27));
    auto* view = new BrowserTreeView(this);
    view->setObjectName(QStringLiteral("tvTree"));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->entryChosen = [this](QTreeWidgetItem* entry) { reportSelection(entry); };
    view->deleteReleased = [this] { deleteObject(); };
    view->rightButtonReleased = [this] { requestReplacement(); };
    connect(view, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry) { reportSelection(entry); });
    m_tree = view;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
}

frmObjectsBrowserTree::~frmObjectsBrowserTree() = default;

void frmObjectsBrowserTree::closeEvent(QCloseEvent* event)
{
    moListener = nullptr;
    moEvents = nullptr;
    moTree.reset();
    event->accept();
}

void frmObjectsBrowserTree::setObjectsTree(const std::shared_ptr<clsTree>& voTree)
{
    moTree = voTree;
    refreshBrowser();
}

std::shared_ptr<IGeneralControl> frmObjectsBrowserTree::controlOf(const QString& vsKey) const
{
    const auto node = moTree ? moTree->item(vsKey) : nullptr;
    auto control = node ? std::dynamic_pointer_cast<IGeneralControl>(node->getData()) : nullptr;
    if (!control)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    return control;
}

QTreeWidgetItem* frmObjectsBrowserTree::newEntry(const std::shared_ptr<IGeneralControl>& voControl) const
{
    const QString id = voControl->getId();
    if (entryForKey(id))
        throw RaisedError::vb(VbError::KeyAlreadyExists, source);
    auto* entry = new QTreeWidgetItem(QStringList{nameOf(voControl)});
    entry->setData(0, keyRole, id);
    entry->setData(0, tagRole, id);
    return entry;
}

QTreeWidgetItem* frmObjectsBrowserTree::entryForKey(const QString& vsKey) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (keyOf(*it) == vsKey)
            return *it;
    return nullptr;
}

QTreeWidgetItem* frmObjectsBrowserTree::getNodeForId(const QString& vsId) const
{
    QList<QTreeWidgetItem*> entries;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        entries.append(*it);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (tagOf(*it) == vsId)
            return *it;
    return nullptr;
}

void frmObjectsBrowserTree::addTopLevel(QTreeWidgetItem* voEntry)
{
    // Top-level entries stay sorted by their text.
    int index = 0;
    while (index < m_tree->topLevelItemCount() &&
           m_tree->topLevelItem(index)->text(0).compare(voEntry->text(0), Qt::CaseInsensitive) <= 0)
        ++index;
    m_tree->insertTopLevelItem(index, voEntry);
}

void frmObjectsBrowserTree::reportSelection(QTreeWidgetItem* voEntry)
{
    try {
        if (!voEntry) {
            if (moEvents)
                moEvents->selectionChanged(QString(), nullptr);
            return;
        }
        const auto control = controlOf(keyOf(voEntry));
        const auto properties = control->getProperties(IGeneralControl::ListGrid);
        if (moEvents)
            moEvents->selectionChanged(control->getId(), properties);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmObjectsBrowserTree.reportSelection");
        // No event and no message: the pane stays as it is.
    }
}

void frmObjectsBrowserTree::refreshBrowser()
{
    m_tree->clear();
    if (!moTree)
        return;
    const auto walker = std::dynamic_pointer_cast<ITreeStuckIterator>(moTree->newTreeIterator(2));
    if (!walker)
        return;
    walker->setStuck(false);
    walker->setCurrentNodeKeyToRootNode();
    addTopLevel(newEntry(controlOf(moTree->getRootNodeKey())));
    for (;;) {
        auto child = std::dynamic_pointer_cast<IGeneralControl>(walker->getNextChild());
        if (walker->getTreeHasBeenParsed())
            break;
        if (!child)
            continue;
        const auto parent = std::dynamic_pointer_cast<IGeneralControl>(walker->getCurrentNode());
        if (!parent)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
        QTreeWidgetItem* parentEntry = entryForKey(parent->getId());
        if (!parentEntry)
            throw RaisedError::vb(VbError::InvalidProcedureCall, source);
        while (child) {
            parentEntry->addChild(newEntry(child));
            child = std::dynamic_pointer_cast<IGeneralControl>(walker->getNextChild());
        }
    }
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(first);
    reportSelection(first);
}

void frmObjectsBrowserTree::followTreeOrder()
{
    if (!moTree)
        return;
    // Run after every change of the page's controls, on templates of thousands of them: the
    // entries are read beside the tree's children, and only an entry out of its place is
    // looked up by key, first among its section's entries, then among all.
    QHash<QString, QTreeWidgetItem*> entries;
    const auto entryFor = [&](const QString& key) {
        if (entries.isEmpty())
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                entries.insert(keyOf(*it), *it);
        return entries.value(key);
    };
    const QString rootKey = moTree->getRootNodeKey();
    const auto root = moTree->item(rootKey);
    if (!root)
        return;
    QTreeWidgetItem* rootEntry = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !rootEntry; ++i)
        if (keyOf(m_tree->topLevelItem(i)) == rootKey)
            rootEntry = m_tree->topLevelItem(i);
    if (!rootEntry)
        rootEntry = entryFor(rootKey);
    if (!rootEntry)
        return;
    QTreeWidgetItem* chosen = m_tree->currentItem();
    bool moved = false;
    std::vector<std::pair<std::shared_ptr<clsTreeNode>, QTreeWidgetItem*>> pending{{root, rootEntry}};
    while (!pending.empty()) {
        const std::shared_ptr<clsTreeNode> node = std::move(pending.back().first);
        QTreeWidgetItem* const parentEntry = pending.back().second;
        pending.pop_back();
        int index = 0;
        QHash<QString, QTreeWidgetItem*> siblings;
        const auto siblingFor = [&](const QString& key) {
            if (siblings.isEmpty())
                for (int i = 0; i < parentEntry->childCount(); ++i)
                    siblings.insert(keyOf(parentEntry->child(i)), parentEntry->child(i));
            QTreeWidgetItem* found = siblings.value(key);
            return found ? found : entryFor(key);
        };
        for (const TreeChild& child : childNodesOf(*moTree, *node)) {
            const QString id = child.control->getId();
            QTreeWidgetItem* inPlace = parentEntry->child(index);
            QTreeWidgetItem* entry = inPlace && keyOf(inPlace) == id ? inPlace : siblingFor(id);
            // A control the browser was not told of yet gets its entry when it is.
            if (!entry)
                continue;
            if (entry != inPlace) {
                moveEntry(m_tree, entry, parentEntry, index);
                moved = true;
            }
            ++index;
            if (!child.node->getFirstChildKey().isEmpty())
                pending.emplace_back(child.node, entry);
        }
    }
    if (moved && chosen)
        m_tree->setCurrentItem(chosen);
}

void frmObjectsBrowserTree::addObject(const QString& vsId)
{
    std::shared_ptr<clsTreeNode> node;
    try {
        node = moTree ? moTree->item(vsId) : nullptr;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmObjectsBrowserTree.addObject");
    }
    if (!node)
        return;
    const auto control = controlOf(node->getKey());
    QTreeWidgetItem* entry = newEntry(control);
    const auto placeBeside = [&](const QString& key, int offset) {
        QTreeWidgetItem* neighbour = entryForKey(key);
        if (!neighbour) {
            delete entry;
            throw RaisedError::vb(VbError::InvalidProcedureCall, source);
        }
        insertAt(m_tree, neighbour->parent(), indexIn(m_tree, neighbour) + offset, entry);
    };
    if (!node->getPreviousSiblingKey().isEmpty()) {
        placeBeside(node->getPreviousSiblingKey(), 1);
    } else if (!node->getNextSiblingKey().isEmpty()) {
        placeBeside(node->getNextSiblingKey(), 0);
    } else if (moTree->getCount() < 2) {
        addTopLevel(entry);
    } else {
        QTreeWidgetItem* parent = entryForKey(node->getParentKey());
        if (!parent) {
            delete entry;
            throw RaisedError::vb(VbError::InvalidProcedureCall, source);
        }
        parent->addChild(entry);
    }
    entry->setExpanded(true);
    m_tree->setCurrentItem(entry);
    reportSelection(entry);
}

void frmObjectsBrowserTree::deleteObject()
{
    if (Notifier::current().messageBox(clsMultiLanguageSupport::text(71), Notifier::Buttons::YesNo,
                                       Notifier::Icon::None, clsMultiLanguageSupport::text(28)) !=
        Notifier::Answer::Yes)
        return;
    try {
        QTreeWidgetItem* selected = m_tree->currentItem();
        if (!selected)
            return;
        auto request = std::make_shared<clsEventObjectBrowser>();
        request->init(tagOf(selected));
        if (moListener)
            moListener->selectionDelete(request);
        if (request->getCancelEvent())
            return;
        QTreeWidgetItem* next = nextSibling(selected);
        if (!next)
            next = selected->parent();
        delete selected;
        // With nothing left to choose the host hears of an empty choice, so no pane keeps
        // showing the deleted control.
        m_tree->setCurrentItem(next);
        reportSelection(next);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmObjectsBrowserTree.deleteObject");
    }
}

void frmObjectsBrowserTree::selectObject(const QString& vsId, bool vbReportAgain)
{
    try {
        // A move can reorder the siblings of the moved control, or take it to another section.
        followTreeOrder();
        QTreeWidgetItem* entry = getNodeForId(vsId);
        if (!entry)
            return;
        if (QTreeWidgetItem* parent = entry->parent()) {
            const auto node = moTree ? moTree->item(vsId) : nullptr;
            if (!node)
                return;
            if (keyOf(parent) != node->getParentKey()) {
                delete entry;
                addObject(vsId);
                return;
            }
        }
        if (m_tree->currentItem() != entry || vbReportAgain)
            reportSelection(entry);
        m_tree->setCurrentItem(entry);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmObjectsBrowserTree.selectObject");
    }
}

void frmObjectsBrowserTree::nameChangedForCurrentNode(const QString& vsName)
{
    if (QTreeWidgetItem* selected = m_tree->currentItem())
        selected->setText(0, vsName);
}

void frmObjectsBrowserTree::requestReplacement()
{
    try {
        QTreeWidgetItem* selected = m_tree->currentItem();
        if (!selected)
            return;
        const QString id = tagOf(selected);
        if (controlOf(keyOf(selected))->getControlFamilyType() != IGeneralControl::FamilySection)
            return;
        if (Notifier::current().messageBox(clsMultiLanguageSupport::text(70), Notifier::Buttons::YesNo,
                                           Notifier::Icon::None, clsMultiLanguageSupport::text(28)) ==
                Notifier::Answer::Yes &&
            moEvents)
            moEvents->requestToCreateContainerReplacement(id);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmObjectsBrowserTree.requestReplacement");
    }
}
