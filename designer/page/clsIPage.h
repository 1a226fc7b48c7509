#pragma once

#include <QString>

#include <memory>

class IGeneralControl;
class ITreeStuckIterator;
class clsCollectionObjects;
class clsTemplatePage;
class clsTree;

// The geometric rules of a control tree: every control inside its section, siblings apart
// (a section may overlap the section it replaces or that replaces it, when the check excuses
// it), sections that grow downward and siblings pushed down when a control gets a new
// rectangle. Keeps no state: every call names the tree it works on.
class clsIPage {
public:
    // resizeControl2
    static constexpr qint32 Fits = 1;
    static constexpr qint32 FitsAfterMovingOthers = 2;
    static constexpr qint32 ContainerNotCurrent = 4;
    static constexpr qint32 Impossible = 8;
    // isControlOverlappingAnySibling
    static constexpr qint32 NoOverlap = 1;
    static constexpr qint32 Overlap = 4;
    // validateControlsPositioning
    static constexpr qint32 Valid = 1;
    static constexpr qint32 NotInside = 2;
    static constexpr qint32 SiblingsOverlap = 4;

    // True when the control's bottom and right edges lie within the container; the
    // overflows go out as vsngVerticalDif and vsngHorizontalDif (0 when none).
    bool isControlInsideItsContainer(const std::shared_ptr<IGeneralControl>& voControl,
                                     const std::shared_ptr<IGeneralControl>& voContainer, float& vsngVerticalDif,
                                     float& vsngHorizontalDif);
    // 1 or 4; on 4 vsReturnInfractorControlId receives the intersecting sibling's name.
    qint32 isControlOverlappingAnySibling(const std::shared_ptr<IGeneralControl>& voControl,
                                          const std::shared_ptr<IGeneralControl>& voContainer,
                                          bool vbAnalyzeAllChildren, const std::shared_ptr<clsTree>& voTree,
                                          bool vbTemplateChecking, QString& vsReturnInfractorControlId);
    // Gives the control the rectangle, growing its ancestors and pushing sections below;
    // 1, 2, 4 or 8. On 8, and on a trial run (vbAssignValues false), every change is put back.
    qint32 resizeControl2(const std::shared_ptr<clsTree>& voTree, const std::shared_ptr<IGeneralControl>& voControl,
                          bool vbAssignValues, float vsngLeft, float vsngTop, float vsngHeight, float vsngWidth,
                          bool vbDesignTimeMode);
    // Stacks the sections that may shift from top 0 down, in child order.
    void shiftControlsToSaveSpace(const std::shared_ptr<clsTree>& voTree,
                                  const std::shared_ptr<IGeneralControl>& voControlParent);
    // Pushes down the siblings that the changed section now overlaps (or the section below
    // the sibling above it); answers the control whose fit in the parent decides.
    std::shared_ptr<IGeneralControl> shiftControls(ITreeStuckIterator& voTreeIterator,
                                                   const std::shared_ptr<IGeneralControl>& voControl,
                                                   const std::shared_ptr<clsCollectionObjects>& voOldValues,
                                                   bool vbDesignTimeMode);
    // 1, 2 or 4 for the subtree of the section; with a page, warns of multi-line controls
    // over rows of another font.
    qint32 validateControlsPositioning(const std::shared_ptr<IGeneralControl>& voContainerControl,
                                       const std::shared_ptr<clsTree>& voTree, bool vbTemplateChecking,
                                       bool vbJustAnalyzeOneLevel, bool vbJustVerifyInsideContainer,
                                       QString& vsReturnInfractorControlId, clsTemplatePage* voTemplatePage);

private:
    // The warning boxes of one multi-line leaf control; Cancel ends its checks.
    void validateControlLines(clsTemplatePage* voTemplatePage, const std::shared_ptr<IGeneralControl>& voControl);
    // Checks one section's children; stops at the first failure.
    qint32 validateSection(const std::shared_ptr<IGeneralControl>& voParent, const std::shared_ptr<clsTree>& voTree,
                           bool vbTemplateChecking, bool vbJustAnalyzeOneLevel, bool vbJustVerifyInsideContainer,
                           QString& vsName, clsTemplatePage* voTemplatePage);
};
