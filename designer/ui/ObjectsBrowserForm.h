#pragma once

#include "IListenerObjectsBrowserTree.h"
#include "IObjectsBrowserForm.h"
#include "frmObjectsBrowserTree.h"

// The objects-browser pane as the main window hosts it: its events go to the handlers the
// main window sets.
class ObjectsBrowserForm : public frmObjectsBrowserTree, public IObjectsBrowserForm, private IListenerObjectsBrowserTree {
public:
    ObjectsBrowserForm();

    QWidget* getWindow() override { return this; }
    void setObjectsTree(const std::shared_ptr<clsTree>& voTree) override { frmObjectsBrowserTree::setObjectsTree(voTree); }
    void addListenerObjectBrowser(IListenerObjectBrowser* voListener) override
    {
        frmObjectsBrowserTree::addListenerObjectBrowser(voListener);
    }
    void selectObject(const QString& vsObjectId, bool vbReportAgain) override
    {
        frmObjectsBrowserTree::selectObject(vsObjectId, vbReportAgain);
    }
    void nameChangedForCurrentNode(const QString& vsName) override
    {
        frmObjectsBrowserTree::nameChangedForCurrentNode(vsName);
    }
    void addObject(const QString& vsObjectId) override { frmObjectsBrowserTree::addObject(vsObjectId); }
    void refreshBrowser() override { frmObjectsBrowserTree::refreshBrowser(); }
    void followTreeOrder() override { frmObjectsBrowserTree::followTreeOrder(); }
    void deleteObject() override { frmObjectsBrowserTree::deleteObject(); }
    void setEventHandlers(SelectionChanged voSelectionChanged, ReplacementRequested voReplacementRequested) override;

private:
    void selectionChanged(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) override;
    void requestToCreateContainerReplacement(const QString& vsObjectId) override;

    SelectionChanged m_selectionChanged;
    ReplacementRequested m_replacementRequested;
};
