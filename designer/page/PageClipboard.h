#pragma once

#include <QString>

#include <memory>

class IGeneralControl;
class IProperty;
class PageRowLayout;
class clsCollectionObjects;
class clsObjectList;
class clsTemplatePage;
class clsTree;

// Copy and paste of controls on one page. The collection is keyed by the copied control's
// id; a leaf control is stored as itself or a copy, a section as a tree of its subtree.
// Pasting re-creates every stored control through the page's ordinary creation, moves and
// row fitting, then its values and its expressions. Errors name "Designer.clsTemplatePage",
// whose members these are.
class PageClipboard {
public:
    // The page and its layout outlive the clipboard.
    PageClipboard(clsTemplatePage& voPage, PageRowLayout& voLayout) : moPage(voPage), moLayout(voLayout) {}

    // False when a section's subtree could not be stored whole; raises for an unknown id or
    // a missing collection.
    bool copyControl(const QString& vsId, const std::shared_ptr<clsCollectionObjects>& voCopyPasteData, bool vbCopies);
    // Re-creates every stored control at the page point and empties the collection; answers
    // the new controls in the order made (an empty entry for a leaf control not made).
    std::shared_ptr<clsObjectList> pasteControls(const std::shared_ptr<clsCollectionObjects>& voCopyPasteData,
                                                 float vsngPopupMenuMouseX, float vsngPopupMenuMouseY);

private:
    void pasteTreeOfControls(clsObjectList& voList, const std::shared_ptr<clsTree>& voStoredTree, float vsngY);
    std::shared_ptr<IGeneralControl> pasteContainer(const std::shared_ptr<IGeneralControl>& voStored, float vsngY);
    std::shared_ptr<IGeneralControl> pasteNonContainer(const std::shared_ptr<IGeneralControl>& voStored, float vsngX,
                                                       float vsngY);
    void copyPropertiesExpressions(const std::shared_ptr<IGeneralControl>& voNew,
                                   const std::shared_ptr<IGeneralControl>& voStored, bool vbLeaf);
    void copyPropertyExpression(const std::shared_ptr<IGeneralControl>& voNew,
                                const std::shared_ptr<IProperty>& voNewProperty,
                                const std::shared_ptr<IProperty>& voStoredProperty);

    clsTemplatePage& moPage;
    PageRowLayout& moLayout;
};
