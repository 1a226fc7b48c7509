#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class IGeneralControl;
class IListenerObjectBrowser;
class IListenerObjectsBrowserTree;
class QTreeWidget;
class QTreeWidgetItem;
class clsTree;

// The objects browser pane: the template's controls as a tree, the root section on top and
// every control under its section. Choosing an entry reports the control to the host;
// the Delete key asks to delete the chosen control through the browser listener (the page
// viewer), the right mouse button asks for a replacement section. The control tree is
// shared with the template page and never changed here. Entries carry the control's id as
// key and as tag. Listeners are not owned; both are released when the pane closes.
class frmObjectsBrowserTree : public QWidget {
public:
    explicit frmObjectsBrowserTree(QWidget* parent = nullptr);
    ~frmObjectsBrowserTree() override;

    // Keeps the tree and rebuilds the entries.
    void setObjectsTree(const std::shared_ptr<clsTree>& voTree);
    std::shared_ptr<clsTree> getObjectsTree() const { return moTree; }
    // Rebuilds every entry in the tree's order and reports the first. Failures reach the caller.
    void refreshBrowser();
    // Shows one new control beside its siblings, selected and reported. A control the tree
    // does not hold is ignored; failing to place its entry reaches the caller.
    void addObject(const QString& vsId);
    // Asks, then has the listener delete the chosen control; its entry goes unless the
    // listener cancels. The next sibling, else the parent, is chosen and reported.
    void deleteObject();
    // Chooses a control's entry, reporting it when it was not chosen yet or when told to;
    // entries first follow the tree's order (see followTreeOrder). Failures are cleared.
    void selectObject(const QString& vsId, bool vbReportAgain);
    // Puts every entry under its control's parent, in the tree's sibling order, with the
    // entries under it and what was open; the choice stays and nothing is reported. Controls
    // without an entry are left to addObject.
    void followTreeOrder();
    void nameChangedForCurrentNode(const QString& vsName);

    void addListenerObjectBrowser(IListenerObjectBrowser* voListener) { moListener = voListener; }
    void addListenerObjectsBrowserTree(IListenerObjectsBrowserTree* voListener) { moEvents = voListener; }

    QTreeWidget* tvTree() const { return m_tree; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reportSelection(QTreeWidgetItem* voEntry);
    void requestReplacement();
    std::shared_ptr<IGeneralControl> controlOf(const QString& vsKey) const;
    QTreeWidgetItem* newEntry(const std::shared_ptr<IGeneralControl>& voControl) const;
    QTreeWidgetItem* entryForKey(const QString& vsKey) const;
    QTreeWidgetItem* getNodeForId(const QString& vsId) const;
    void addTopLevel(QTreeWidgetItem* voEntry);

    std::shared_ptr<clsTree> moTree;
    IListenerObjectBrowser* moListener = nullptr;
    IListenerObjectsBrowserTree* moEvents = nullptr;
    QTreeWidget* m_tree;
};
