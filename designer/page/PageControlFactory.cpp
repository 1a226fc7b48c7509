#include "PageControlFactory.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "PageExpressionBinder.h"
#include "PageRowLayout.h"
#include "TraceText.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsContainer.h"
#include "clsDataFields.h"
#include "clsDataTextBoxControl.h"
#include "clsLabelControl.h"
#include "clsLine.h"
#include "clsLoopContainer.h"
#include "clsMultiLanguageSupport.h"
#include "clsPictureControl.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"
#include "frmLog.h"

using namespace ControlValues;

namespace {
const QString source = QStringLiteral("Designer.clsTemplatePage");

// Inside a handler: the creation's block closed and the stores emptied, the error raised again.
[[noreturn]] void raiseAgain(frmLog& log, const QString& block)
{
    RaisedError caught = RaisedError::current(source);
    log.endEntryBlock(block);
    UndoJournal::emptyStores();
    throw caught;
}

QString text(qint16 id)
{
    return clsMultiLanguageSupport::text(id);
}

QString place(float left, float top)
{
    return QStringLiteral("Left=") + traceNumber(left) + QStringLiteral(" Top=") + traceNumber(top);
}

void traceFoundContainer(const QString& parentId, float left, float top, qint32 type, const QString& innerClosing,
                         const QString& outerClosing)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("findContainerForPosition()"));
    log.startEntryBlock(QStringLiteral("After Processing:Values are relative to container!"));
    log.addEntry(QStringLiteral("Parent Object Id=") + parentId);
    log.addEntry(place(left, top) + QStringLiteral(" Type=") + traceNumber(type));
    log.endEntryBlock(innerClosing);
    log.endEntryBlock(outerClosing);
}

// Whether a section of the type may go into a parent section of that type.
bool sectionMayGoInto(qint32 parentType, qint32 type)
{
    return (parentType == IContainer::TypeStatic && (type == IContainer::TypeStatic || type == IContainer::TypeLoop)) ||
           (parentType == IContainer::TypeLoop && type == IContainer::TypeLoopRow);
}
} // namespace

PageControlFactory::PageControlFactory(clsTemplatePage& voPage, PageRowLayout& voLayout, PageExpressionBinder& voBinder)
    : moPage(voPage), moLayout(voLayout), moBinder(voBinder), moControls(voPage.getControls()),
      moLines(voPage.getLines()), moDataFields(voPage.getDataFields())
{}

std::shared_ptr<IGeneralControl> PageControlFactory::createRootSection()
{
    auto root = std::make_shared<clsContainer>();
    const QString id = clsUtilities::instance()->generateUniqueId(1);
    root->setId(id);
    root->setType(IContainer::TypeStatic);
    root->setContainerId(QString(), true);
    put(root->getName(), text(2) + QLatin1Char(' ') + id);
    put(root->getPosLeft(), 0.0f);
    root->getPosLeft()->setIsLocked(true);
    put(root->getPosTop(), 0.0f);
    put(root->getWidth(), moPage.getWidth());
    root->getWidth()->setIsLocked(true);
    put(root->getHeight(), moPage.getHeight());
    put(root->getRuntimeLock(), true);
    put(root->getVisible(), true);
    put(root->getFontColor(), 0);
    put(root->getFontName(), 1);
    put(root->getMayGrowHorizontally(), false);
    root->getMayGrowHorizontally()->setIsLocked(true);
    if (!moControls->addNode(root, id, QString(), 4))
        throw RaisedError(interfaceError(5002), source + QStringLiteral(".createSection()"));
    return root;
}

void PageControlFactory::calculateAvailableSpaceWithinContainer(const std::shared_ptr<IGeneralControl>& voParent,
                                                                float vsngLeft, float vsngTop, float& vsngHeight,
                                                                float& vsngWidth)
{
    frmLog& log = frmLog::instance();
    auto entries = [&] {
        log.addEntry(QStringLiteral("Parent Object Id=") + voParent->getId());
        log.addEntry(place(vsngLeft, vsngTop) + QStringLiteral(" Height=") + traceNumber(vsngHeight) +
                     QStringLiteral(" Width=") + traceNumber(vsngWidth));
    };
    log.startEntryBlock(QStringLiteral("clsTemplatePage.calculateAvailableSpaceWithinContainer()"));
    log.startEntryBlock(QStringLiteral("Before Processing:Relative to container!"));
    entries();
    log.endEntryBlock(QString());
    float bottom = height(voParent);
    for (const auto& child : childrenOf(*moControls, voParent->getId())) {
        const float childTop = top(child);
        if (childTop >= vsngTop + vsngHeight && childTop < bottom)
            bottom = childTop;
    }
    vsngHeight = bottom - vsngTop;
    log.startEntryBlock(QStringLiteral("After Processing"));
    entries();
    log.endEntryBlock(QString());
    log.endEntryBlock(QStringLiteral("clsTemplatePage.calculateAvailableSpaceWithinContainer()"));
}

void PageControlFactory::traceCreatedSection(const std::shared_ptr<IGeneralControl>& voSection)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("After Processing:Values relative to container!"));
    log.addEntry(QStringLiteral("Object Id=") + voSection->getId() + QStringLiteral(" Parent Id=") +
                 voSection->getContainerId());
    log.addEntry(place(left(voSection), top(voSection)) + QStringLiteral(" Height=") + traceNumber(height(voSection)) +
                 QStringLiteral(" Width=") + traceNumber(width(voSection)));
    log.endEntryBlock(QStringLiteral("After Processing:clsTemplatePage.createContainer()"));
}

std::shared_ptr<IGeneralControl> PageControlFactory::CreateContainer(float vsngLeft, float vsngTop, qint32 vType,
                                                                     const QString& vsContainerToBeReplaced)
{
    frmLog& log = frmLog::instance();
    const QString block = QStringLiteral("clsTemplatePage.createContainer()");
    log.startEntryBlock(block);
    log.startEntryBlock(QStringLiteral("Before Processing:Values are relative to page!"));
    log.addEntry(place(vsngLeft, vsngTop) + QStringLiteral(" Typet=") + traceNumber(vType));
    log.endEntryBlock(QStringLiteral("Before Processing:clsTemplate.createContainer()"));
    try {
        std::shared_ptr<IGeneralControl> created;
        float x = vsngLeft;
        float y = vsngTop;
        float sectionHeight = 1.0f;
        float sectionWidth = 0.0f;
        std::shared_ptr<IGeneralControl> parent;
        std::shared_ptr<IContainer> replaced;
        if (vsContainerToBeReplaced.isEmpty()) {
            parent = std::dynamic_pointer_cast<IGeneralControl>(moLayout.findContainerForPosition(x, y));
            if (!parent) {
                if (moControls->getCount() > 0)
                    throw RaisedError(interfaceError(6100), source + QStringLiteral(".createSection()"));
                created = createRootSection();
            }
        } else {
            auto toReplace = required(inTree(*moControls, vsContainerToBeReplaced), source);
            replaced = section(toReplace);
            if (!replaced || !replaced->getReplacingContainerId().isEmpty() || toReplace->getContainerId().isEmpty()) {
                log.endEntryBlock(block);
                return nullptr;
            }
            parent = inTree(*moControls, toReplace->getContainerId());
            x = left(toReplace);
            y = top(toReplace);
            sectionHeight = height(toReplace);
            sectionWidth = width(toReplace);
        }
        if (!created) {
            auto parentSection = section(required(parent, source));
            const auto children = childrenOf(*moControls, parent->getId());
            if (!parentSection || !sectionMayGoInto(parentSection->getType(), vType) ||
                (!children.empty() && !isSection(children.front()))) {
                log.endEntryBlock(block);
                return nullptr;
            }
            if (!replaced)
                calculateAvailableSpaceWithinContainer(parent, x, y, sectionHeight, sectionWidth);
            traceFoundContainer(parent->getId(), x, y, vType, QStringLiteral("After Processing"),
                                QStringLiteral("findContainerForPosition():clsTemplatePage.createContainer()"));

            std::shared_ptr<SectionControl> made;
            qint16 prefix = 2;
            if (vType == IContainer::TypeLoop) {
                made = std::make_shared<clsLoopContainer>();
                prefix = 4;
            } else {
                made = std::make_shared<clsContainer>();
                prefix = vType == IContainer::TypeLoopRow ? 3 : 2;
            }
            const QString id = clsUtilities::instance()->generateUniqueId(1);
            made->setId(id);
            made->setType(vType);
            if (replaced) {
                made->setReplacesContainerId(vsContainerToBeReplaced);
                replaced->setReplacingContainerId(id);
            }
            made->setContainerId(parent->getId());
            put(made->getFontColor(), parent->getFontColor()->getValue());
            put(made->getFontName(), parent->getFontName()->getValue());
            put(made->getName(), text(prefix) + QLatin1Char(' ') + id);
            put(made->getPosLeft(), 0.0f);
            put(made->getPosTop(), y);
            put(made->getHeight(), sectionHeight);
            put(made->getWidth(), moPage.getWidth());
            put(made->getMayGrowHorizontally(), false);
            put(made->getMayGrowVertically(), false);
            put(made->getVisible(), true);
            if (!moControls->addNode(made, id, parent->getId(), 4))
                throw RaisedError(interfaceError(5002), source + QStringLiteral(".createSection()"));
            created = made;
        }
        moLayout.orderChildrenWithInfractor(created);
        traceCreatedSection(created);
        UndoJournal::emptyStores();
        log.endEntryBlock(block);
        return created;
    } catch (...) {
        raiseAgain(log, block);
    }
}

std::shared_ptr<IGeneralControl> PageControlFactory::newLeafControl(qint32 vType)
{
    switch (vType) {
    case INonContainer::TypeDataTextBox:
        return std::make_shared<clsDataTextBoxControl>();
    case INonContainer::TypeLabel:
        return std::make_shared<clsLabelControl>();
    case INonContainer::TypeAggregationDataTextBox:
        return std::make_shared<AggregationDataTextBox>();
    case INonContainer::TypePicture:
        return std::make_shared<clsPictureControl>();
    default:
        return nullptr;
    }
}

void PageControlFactory::discardUnfittedLeaf(const std::shared_ptr<IGeneralControl>& voControl)
{
    UndoJournal::restoreOldLineData(moLines, UndoJournal::rowStore());
    UndoJournal::restoreOldPositioningValues(moControls, UndoJournal::positioningStore());
    UndoJournal::emptyStores();
    // The control was never shown: nobody is told of its removal.
    const bool dispatch = moControls->getDispatchEvents();
    moControls->setDispatchEvents(false);
    moControls->removeNode(voControl->getId());
    moControls->setDispatchEvents(dispatch);
    moBinder.unbindNewValue(voControl);
}

std::shared_ptr<IGeneralControl> PageControlFactory::createNonContainer(float vsngLeft, float vsngTop, float vsngHeight,
                                                                        float vsngWidth, qint32 vType,
                                                                        const QString& vsDataFieldId,
                                                                        bool& vbRaiseEvent)
{
    frmLog& log = frmLog::instance();
    const QString block = QStringLiteral("clsTemplatePage.createNonContainer()");
    log.startEntryBlock(block);
    log.startEntryBlock(QStringLiteral("Before Processing:Values are relative to page!"));
    log.addEntry(place(vsngLeft, vsngTop) + QStringLiteral(" Typet=") + traceNumber(vType));
    log.endEntryBlock(QString());
    try {
        auto created = newLeafControl(vType);
        float x = vsngLeft;
        float y = vsngTop;
        std::shared_ptr<IGeneralControl> parent;
        if (!created || !moLayout.mayThisNonContainerBePlacedAt(x, y, vType, parent, QString())) {
            log.endEntryBlock(block);
            return nullptr;
        }
        traceFoundContainer(parent->getId(), x, y, vType, QString(), QStringLiteral("findContainerForPosition()"));

        const QString id = clsUtilities::instance()->generateUniqueId(1);
        created->setId(id);
        auto asLeaf = leaf(created);
        float controlWidth = vsngWidth;
        qint16 nameText = 1;
        switch (vType) {
        case INonContainer::TypeDataTextBox: {
            nameText = 121;
            auto field = moDataFields->item(vsDataFieldId);
            if (field) {
                put(asLeaf->getValue(), field->getValue());
                controlWidth = static_cast<float>(field->getSize());
                if (!moBinder.bindDataTextBoxValue(created, field->getSuppliedName())) {
                    UndoJournal::emptyStores();
                    log.endEntryBlock(block);
                    return nullptr;
                }
            } else {
                put(asLeaf->getValue(), QStringLiteral("ZZZZZ"));
            }
            break;
        }
        case INonContainer::TypeLabel:
            put(asLeaf->getValue(), QStringLiteral("XXX"));
            break;
        case INonContainer::TypeAggregationDataTextBox:
            nameText = 0;
            put(asLeaf->getValue(), static_cast<qint16>(0));
            break;
        default:
            nameText = 122;
            put(asLeaf->getValue(), QString());
            break;
        }
        put(created->getHeight(), vsngHeight);
        put(created->getWidth(), controlWidth);
        created->setContainerId(parent->getId());
        put(created->getFontColor(), parent->getFontColor()->getValue());
        put(created->getFontName(), parent->getFontName()->getValue());
        put(created->getName(), text(nameText) + QLatin1Char(' ') + id);
        put(created->getPosLeft(), x);
        put(created->getPosTop(), y);
        put(created->getMayGrowHorizontally(), false);
        created->getMayGrowHorizontally()->setIsLocked(true);
        put(created->getMayGrowVertically(), false);
        put(created->getVisible(), true);
        if (!moControls->addNode(object(created), id, parent->getId(), 4))
            throw RaisedError(interfaceError(5002), source + QStringLiteral(".createNonContainer()"));

        float fitLeft = left(created);
        float fitTop = top(created);
        float fitWidth = width(created);
        float fitHeight = height(created);
        float sectionTop = 0.0f;
        // The stores then hold only what this fit changes, which a failed fit replays.
        UndoJournal::emptyStores();
        auto row = moLayout.updateLinesInformation2(created, fitLeft, fitTop, sectionTop);
        if (!moLayout.fitNonContainerToLine(created, row, fitLeft, fitTop, fitWidth, fitHeight, sectionTop,
                                            vbRaiseEvent)) {
            discardUnfittedLeaf(created);
            log.endEntryBlock(block);
            return nullptr;
        }
        // Over another control or out of its section on the right, the save would refuse the
        // template: such a place is refused as one the row cannot take.
        if (fitLeft + fitWidth > width(parent) ||
            !moLayout.coveredSiblings(created, fitLeft, fitTop, fitHeight, fitWidth).isEmpty()) {
            discardUnfittedLeaf(created);
            log.endEntryBlock(block);
            return nullptr;
        }
        put(created->getFontColor(), row->getFontColor());
        put(created->getFontSize(), row->getFontSize());
        put(created->getPosLeft(), fitLeft);
        put(created->getPosTop(), fitTop);
        put(created->getWidth(), fitWidth);
        put(created->getHeight(), fitHeight);
        moLayout.orderChildrenWithInfractor(created);
        UndoJournal::emptyStores();
        log.endEntryBlock(block);
        return created;
    } catch (...) {
        raiseAgain(log, block);
    }
}
