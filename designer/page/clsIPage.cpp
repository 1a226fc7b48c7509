#include "clsIPage.h"

#include "ControlValues.h"
#include "ErrorHandling.h"
#include "ITreeStuckIterator.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "TraceText.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "frmLog.h"

#include <cmath>

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsIPage");

struct Rect {
    float left, top, width, height;
};

Rect rectOf(const std::shared_ptr<IGeneralControl>& c)
{
    return {left(c), top(c), width(c), height(c)};
}

bool compared(const std::shared_ptr<IGeneralControl>& sibling, bool templateChecking)
{
    return (boolean(sibling->getVisible()) && boolean(sibling->getRuntimeUse())) || templateChecking;
}

std::shared_ptr<ITreeStuckIterator> stuckIterator(clsTree& tree)
{
    return as<ITreeStuckIterator>(tree.newTreeIterator(2));
}

// Halves to even, as the platform rounds to whole numbers.
qint32 roundEven(float value)
{
    return static_cast<qint32>(std::nearbyint(value));
}
}

bool clsIPage::isControlInsideItsContainer(const std::shared_ptr<IGeneralControl>& voControl,
                                           const std::shared_ptr<IGeneralControl>& voContainer, float& vsngVerticalDif,
                                           float& vsngHorizontalDif)
{
    required(voControl, source);
    required(voContainer, source);
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsIPage.isControlInsideItsContainer()"));
    const Rect c = rectOf(voControl);
    const float containerHeight = height(voContainer);
    const float containerWidth = width(voContainer);
    log.addEntry(QStringLiteral("Control Id=") + voControl->getId() + QStringLiteral(" Container Id=") +
                 voContainer->getId() + QStringLiteral(" ContainerHeight=") + traceNumber(containerHeight) +
                 QStringLiteral(" Width=") + traceNumber(containerWidth));
    log.addEntry(QStringLiteral("Control Top=") + traceNumber(c.top) + QStringLiteral(" Left=") + traceNumber(c.left) +
                 QStringLiteral(" Width=") + traceNumber(c.width) + QStringLiteral(" Height=") + traceNumber(c.height));
    vsngVerticalDif = c.height + c.top - containerHeight;
    if (vsngVerticalDif < 0.0f)
        vsngVerticalDif = 0.0f;
    vsngHorizontalDif = c.left + c.width - containerWidth;
    if (vsngHorizontalDif < 0.0f)
        vsngHorizontalDif = 0.0f;
    const bool inside = vsngVerticalDif == 0.0f && vsngHorizontalDif == 0.0f;
    log.addEntry(QStringLiteral("clsIPage.isControlInsideItsContainer():Result=") +
                 (inside ? QStringLiteral("True") : QStringLiteral("False")));
    log.endEntryBlock(QStringLiteral("clsIPage.isControlInsideItsContainer()"));
    return inside;
}

qint32 clsIPage::isControlOverlappingAnySibling(const std::shared_ptr<IGeneralControl>& voControl,
                                                const std::shared_ptr<IGeneralControl>& voContainer,
                                                bool vbAnalyzeAllChildren, const std::shared_ptr<clsTree>& voTree,
                                                bool vbTemplateChecking, QString& vsReturnInfractorControlId)
{
    required(voTree, source);
    required(voContainer, source);
    const auto children = childrenOf(*voTree, voContainer->getId());
    std::vector<std::shared_ptr<IGeneralControl>> candidates;
    if (vbAnalyzeAllChildren) {
        if (children.empty())
            return NoOverlap;
        candidates.assign(children.begin(), children.end() - 1);
    } else {
        candidates.push_back(required(voControl, source));
    }
    qint32 result = NoOverlap;
    for (size_t pass = 0; pass < candidates.size(); ++pass) {
        const auto& candidate = candidates[pass];
        const Rect c = rectOf(candidate);
        QString replaces, replacing;
        if (auto s = section(candidate)) {
            replaces = s->getReplacesContainerId();
            replacing = s->getReplacingContainerId();
        }
        // All children: each one against those after it; one control: against all.
        const size_t from = vbAnalyzeAllChildren ? pass + 1 : 0;
        for (size_t j = from; j < children.size(); ++j) {
            const auto& sibling = children[j];
            if (!compared(sibling, vbTemplateChecking))
                continue;
            const QString siblingId = sibling->getId();
            if (siblingId == candidate->getId())
                continue;
            const Rect s = rectOf(sibling);
            if (!spansMeet(c.top, c.height, s.top, s.height) || !spansMeet(c.left, c.width, s.left, s.width))
                continue;
            if (isSection(candidate) && vbTemplateChecking && (siblingId == replaces || siblingId == replacing))
                continue;
            result = Overlap;
            vsReturnInfractorControlId = name(sibling);
            break;
        }
    }
    return result;
}

qint32 clsIPage::resizeControl2(const std::shared_ptr<clsTree>& voTree, const std::shared_ptr<IGeneralControl>& voControl,
                                bool vbAssignValues, float vsngLeft, float vsngTop, float vsngHeight, float vsngWidth,
                                bool vbDesignTimeMode)
{
    required(voTree, source);
    required(voControl, source);
    auto iterator = stuckIterator(*voTree);
    if (!iterator)
        return Impossible;
    iterator->setStuck(false);
    if (!iterator->setCurrentNode(voControl->getContainerId(), false))
        return ContainerNotCurrent;

    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsIPage.resize2()"));
    auto store = std::make_shared<clsCollectionObjects>();
    const float oldHeight = height(voControl);
    UndoJournal::backupControlData(voControl, store);
    put(voControl->getPosLeft(), vsngLeft);
    put(voControl->getPosTop(), vsngTop);
    put(voControl->getHeight(), vsngHeight);
    put(voControl->getWidth(), vsngWidth);

    auto finish = [&](qint32 result) {
        store->removeAll();
        log.endEntryBlock(QStringLiteral("clsIPage.resize2()"));
        return result;
    };

    if (vsngHeight < oldHeight && isSection(voControl)) {
        QString ignored;
        if (validateControlsPositioning(voControl, voTree, vbDesignTimeMode, true, true, ignored, nullptr) != Valid) {
            UndoJournal::restoreOldPositioningValues(voTree, store);
            return finish(Impossible);
        }
    }

    std::shared_ptr<IGeneralControl> current = voControl;
    float growth = 0.0f;
    qint32 result = Impossible;
    while (!iterator->getTreeHasBeenParsed()) {
        auto container = control(iterator->getCurrentNode());
        required(container, source);
        log.addEntry(QStringLiteral("Current Container Id=") + container->getId());
        UndoJournal::backupControlData(current, store);
        put(current->getHeight(), height(current) + growth);
        log.addEntry(QStringLiteral("Control Id=") + current->getId() + QStringLiteral(" Container Id=") +
                     current->getContainerId());
        float vDif = 0.0f, hDif = 0.0f;
        bool inside = isControlInsideItsContainer(current, container, vDif, hDif);
        if (isSection(current)) {
            QString ignored;
            if (isControlOverlappingAnySibling(current, container, false, voTree, vbDesignTimeMode, ignored) != NoOverlap) {
                log.addEntry(QStringLiteral("Control is overlapping something!"));
                if (auto deciding = shiftControls(*iterator, current, store, vbDesignTimeMode))
                    inside = isControlInsideItsContainer(deciding, container, vDif, hDif);
            }
        }
        if (inside) {
            result = Fits;
            break;
        }
        if (!boolean(container->getMayGrowVertically())) {
            log.addEntry(QStringLiteral("Parent Control can not grow Vertically!"));
            break;
        }
        current = container;
        growth = vDif;
        iterator->setCurrentNode(container->getContainerId(), true);
    }

    if (result == Impossible) {
        UndoJournal::restoreOldPositioningValues(voTree, store);
    } else {
        if (store->getCount() > 1)
            result = FitsAfterMovingOthers;
        if (!vbAssignValues)
            UndoJournal::restoreOldPositioningValues(voTree, store);
    }
    return finish(result);
}

std::shared_ptr<IGeneralControl> clsIPage::shiftControls(ITreeStuckIterator& voTreeIterator,
                                                         const std::shared_ptr<IGeneralControl>& voControl,
                                                         const std::shared_ptr<clsCollectionObjects>& voOldValues,
                                                         bool vbDesignTimeMode)
{
    try {
        auto parent = control(voTreeIterator.getCurrentNode());
        if (!parent || !voControl || parent->getId() != voControl->getContainerId())
            return nullptr;
        voTreeIterator.setStuck(true);
        voTreeIterator.resetCurrentNodeCurrentChild();
        enum class State { Above, FirstBelow, Chain } state = State::Above;
        const float controlTop = top(voControl);
        float bottom = controlTop + height(voControl);
        std::shared_ptr<IGeneralControl> answer;
        bool shiftSet = false;
        float shift = 0.0f;
        // A stuck list answers nothing once at its end.
        for (auto object = voTreeIterator.getNextChild(); object; object = voTreeIterator.getNextChild()) {
            auto sibling = control(object);
            if (!sibling)
                continue;
            if (auto s = section(sibling); s && s->getReplacesContainerId() == voControl->getId())
                continue;
            if (!compared(sibling, vbDesignTimeMode))
                continue;
            if (sibling->getId() == voControl->getId())
                continue;
            const float siblingTop = top(sibling);
            const float siblingBottom = siblingTop + height(sibling);
            if (state == State::Above && siblingTop >= controlTop)
                state = State::FirstBelow;
            if (state == State::Above) {
                if (siblingBottom > controlTop) {
                    const float d = siblingBottom - controlTop;
                    put(voControl->getPosTop(), controlTop + d);
                    bottom += d;
                    answer = voControl;
                    state = State::FirstBelow;
                }
            } else if (state == State::FirstBelow) {
                if (siblingTop > bottom)
                    return nullptr;
                UndoJournal::backupControlData(sibling, voOldValues);
                put(sibling->getPosTop(), bottom);
                bottom += height(sibling);
                answer = sibling;
                state = State::Chain;
            } else {
                answer = sibling;
                if (siblingTop >= bottom)
                    break;
                if (!shiftSet) {
                    shift = bottom - siblingTop;
                    shiftSet = true;
                }
                UndoJournal::backupControlData(sibling, voOldValues);
                put(sibling->getPosTop(), siblingTop + shift);
                bottom = top(sibling) + height(sibling);
            }
        }
        return answer;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsIPage.shiftControls");
        return nullptr;
    }
}

qint32 clsIPage::validateControlsPositioning(const std::shared_ptr<IGeneralControl>& voContainerControl,
                                             const std::shared_ptr<clsTree>& voTree, bool vbTemplateChecking,
                                             bool vbJustAnalyzeOneLevel, bool vbJustVerifyInsideContainer,
                                             QString& vsReturnInfractorControlId, clsTemplatePage* voTemplatePage)
{
    try {
        required(voTree, source);
        required(voContainerControl, source);
        if (voTree->getCount() == 0)
            return Valid;
        QString name = vsReturnInfractorControlId;
        const qint32 result = validateSection(voContainerControl, voTree, vbTemplateChecking, vbJustAnalyzeOneLevel,
                                              vbJustVerifyInsideContainer, name, voTemplatePage);
        vsReturnInfractorControlId = name;
        return result;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsIPage.validateControlsPositioning");
        return NotInside;
    }
}

qint32 clsIPage::validateSection(const std::shared_ptr<IGeneralControl>& voParent, const std::shared_ptr<clsTree>& voTree,
                                 bool vbTemplateChecking, bool vbJustAnalyzeOneLevel, bool vbJustVerifyInsideContainer,
                                 QString& vsName, clsTemplatePage* voTemplatePage)
{
    const auto children = childrenOf(*voTree, voParent->getId());
    if (!children.empty()) {
        if (!vbJustVerifyInsideContainer) {
            const qint32 overlap =
                isControlOverlappingAnySibling(nullptr, voParent, true, voTree, vbTemplateChecking, vsName);
            if (overlap != NoOverlap)
                return overlap;
        }
        for (const auto& child : children) {
            float vDif = 0.0f, hDif = 0.0f;
            if (!isControlInsideItsContainer(child, voParent, vDif, hDif)) {
                vsName = name(child);
                return NotInside;
            }
            validateControlLines(voTemplatePage, child);
        }
    }
    if (vbJustAnalyzeOneLevel)
        return Valid;
    for (const auto& child : children) {
        const qint32 result = validateSection(child, voTree, vbTemplateChecking, false, vbJustVerifyInsideContainer,
                                              vsName, voTemplatePage);
        if (result != Valid)
            return result;
    }
    return Valid;
}

void clsIPage::validateControlLines(clsTemplatePage* voTemplatePage, const std::shared_ptr<IGeneralControl>& voControl)
{
    try {
        if (!voTemplatePage || !voControl || isSection(voControl))
            return;
        auto asLeaf = leaf(voControl);
        if (!asLeaf || !boolean(asLeaf->getLineBreak()))
            return;
        auto lines = voTemplatePage->getLines();
        auto row = lines->findLineWhichOwnsControl(voControl);
        if (!row)
            return;
        auto text = [](qint16 id) { return clsMultiLanguageSupport::text(id); };
        auto warn = [&](qint16 id) {
            const QString message = text(67) + voControl->getId() + text(id) + QStringLiteral("\r\n") + text(84) +
                                    QStringLiteral("\r\n") + text(85) + text(87) + text(86);
            return Notifier::current().messageBox(message, Notifier::Buttons::OkCancel, Notifier::Icon::None,
                                                  QString()) != Notifier::Answer::Cancel;
        };
        const qint32 last = roundEven(height(voControl) - 1.0f);
        for (qint32 i = roundEven(row->getLineHeight()); i <= last; ++i) {
            auto other = lines->findLineWhichControlsPosition(row->getLinePosTop() + static_cast<float>(i));
            if (!other)
                continue;
            if (other->getFontSize() != row->getFontSize() && !warn(82))
                return;
            if (other->getFontColor() != row->getFontColor() && !warn(83))
                return;
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsIPage.validateControlLines");
    }
}

void clsIPage::shiftControlsToSaveSpace(const std::shared_ptr<clsTree>& voTree,
                                        const std::shared_ptr<IGeneralControl>& voControlParent)
{
    try {
        if (!voTree || !voControlParent)
            return;
        const auto children = childrenOf(*voTree, voControlParent->getId());
        if (children.empty() || !isSection(children.front()))
            return;
        float runningTop = 0.0f;
        for (const auto& child : children) {
            auto s = section(child);
            if (s && boolean(s->getMayShift()) && boolean(child->getVisible()) && boolean(child->getRuntimeUse())) {
                put(child->getPosTop(), runningTop);
                runningTop += height(child);
            }
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsIPage.shiftControlsToSaveSpace");
    }
}
