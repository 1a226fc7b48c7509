#pragma once

#include <QString>

#include <memory>

class IGeneralControl;
class PageExpressionBinder;
class PageRowLayout;
class clsDataFields;
class clsLines;
class clsTemplatePage;
class clsTree;

// Making the controls of one page: the root section (the page's size), a section at a point
// or in place of another, and a leaf control fitted to its row, a data text box with its
// value bound to the field. A control the placement rules refuse is not made (nullptr);
// errors are raised again after the undo stores are emptied. Errors name
// "Designer.clsTemplatePage", whose members these are.
class PageControlFactory {
public:
    // The page and its collaborators outlive the factory.
    PageControlFactory(clsTemplatePage& voPage, PageRowLayout& voLayout, PageExpressionBinder& voBinder);

    std::shared_ptr<IGeneralControl> CreateContainer(float vsngLeft, float vsngTop, qint32 vType,
                                                     const QString& vsContainerToBeReplaced);
    std::shared_ptr<IGeneralControl> createNonContainer(float vsngLeft, float vsngTop, float vsngHeight,
                                                        float vsngWidth, qint32 vType, const QString& vsDataFieldId,
                                                        bool& vbRaiseEvent);

private:
    void calculateAvailableSpaceWithinContainer(const std::shared_ptr<IGeneralControl>& voParent, float vsngLeft,
                                                float vsngTop, float& vsngHeight, float& vsngWidth);
    std::shared_ptr<IGeneralControl> createRootSection();
    static std::shared_ptr<IGeneralControl> newLeafControl(qint32 vType);
    // Takes back a new leaf control whose fit failed: its rows and positions from the undo
    // stores, its node and its value binding.
    void discardUnfittedLeaf(const std::shared_ptr<IGeneralControl>& voControl);
    static void traceCreatedSection(const std::shared_ptr<IGeneralControl>& voSection);

    clsTemplatePage& moPage;
    PageRowLayout& moLayout;
    PageExpressionBinder& moBinder;
    std::shared_ptr<clsTree> moControls;
    std::shared_ptr<clsLines> moLines;
    std::shared_ptr<clsDataFields> moDataFields;
};
