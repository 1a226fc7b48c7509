// Reading a template file: the control tree.
#include "clsTemplateParser.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "SlabArena.h"
#include "TemplateValues.h"
#include "TrimSpaces.h"
#include "Utf8Text.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsContainer.h"
#include "clsDataTextBoxControl.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsLabelControl.h"
#include "clsLines.h"
#include "clsLoopContainer.h"
#include "clsPictureControl.h"
#include "clsStringList.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"

#include <QVarLengthArray>

#include <bit>
#include <cstring>

using namespace ControlValues;
using TemplateValues::hasAttributes;
using TemplateValues::requiredAttribute;
using TemplateValues::requiredText;

namespace {
const QString classSource = QStringLiteral("Designer.clsTemplateParser");
const QString controlsSource = QStringLiteral("Designer.clsTemplateParser.parseControls");
const QString nonContainerSource = QStringLiteral("Designer.clsTemplateParser.parseNonContainer()");

// Far more levels than a ticket holds, far fewer than would exhaust the stack.
constexpr qint32 maxSectionDepth = 100;

// The "controls/control" elements below a section, sorted as the reader's selections of
// them are: plain sections (@type=0, no replaces child), replacing sections (@type=0 with
// one), leaves (@type!=0), each in document order.
struct ChildControls {
    std::vector<TemplateNode> plain;
    std::vector<TemplateNode> replacing;
    std::vector<TemplateNode> leaves;
    bool misplaced = false; // any of them with @type!='0' or @subType!='0'
};

ChildControls childControlsOf(const TemplateNode& voElement)
{
    ChildControls children;
    TemplateValues::forEachOnPath<"controls", "control">(voElement, [&](const TemplateNode& element) {
        const TemplateValues::ControlSelectors selectors = TemplateValues::selectorsOf(element);
        if (selectors.section)
            (selectors.replaces ? children.replacing : children.plain).push_back(element);
        if (selectors.leaf)
            children.leaves.push_back(element);
        children.misplaced = children.misplaced || selectors.misplaced;
        return true;
    });
    return children;
}

bool holdsLeaves(const TemplateNode& voElement)
{
    // Stops at the first leaf.
    return !TemplateValues::forEachOnPath<"controls", "control">(voElement, [](const TemplateNode& element) {
        return !TemplateValues::selectorsOf(element).leaf;
    });
}

// A 5002 passes unchanged; anything else becomes a 5002 with the given description.
[[noreturn]] void raiseAsGeneric(const QString& vsDescription = QString())
{
    const RaisedError caught = RaisedError::current(classSource);
    if (caught.number == clsTemplateParser::Generic)
        throw caught;
    throw RaisedError(clsTemplateParser::Generic, classSource, vsDescription);
}

const QString crlf = QStringLiteral("\r\n");

// What an empty expressionId attribute reads as, made once: most properties are driven by
// no expression.
const QString& noExpressionId()
{
    static const QString text = trimSpaces(QString::fromUtf8(""));
    return text;
}

// A replacing section's one record, the container element inside its expression element,
// and that expression element.
template <class Node>
std::pair<Node, Node> replacementRecord(const Node& voElement)
{
    std::pair<Node, Node> record;
    qint32 records = 0;
    TemplateValues::forEachOnPath<"replaces", "containers", "expression">(voElement, [&](const Node& expression) {
        return TemplateValues::forEachOnPath<"container">(expression, [&](const Node& element) {
            record = {element, expression};
            return ++records < 2;
        });
    });
    if (records != 1)
        throw RaisedError(clsTemplateParser::InvalidStructure, QStringLiteral("Designer.clsTemplateParser.parseReplaces"));
    return record;
}

// A new control of the class, and the same as the base the reader fills.
template <class Control>
std::shared_ptr<IGeneralControl> makeControl(ControlBase*& vpMade)
{
    auto control = makeSharedInArena<Control>();
    vpMade = control.get();
    return control;
}

void clearExpressionAndPut(const std::shared_ptr<IProperty>& voProperty, const Variant& vvntValue)
{
    voProperty->setExpressionId(QString());
    put(voProperty, vvntValue);
}

// A leaf's type code as the variant reads the text; the single digit the writer writes
// is read directly.
qint32 typeCode(const TemplateAttribute& voType)
{
    const char* text = voType ? voType.value() : "";
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '\0')
        return text[0] - '0';
    return Variant(TemplateValues::requiredText(voType, classSource)).toLong();
}

// A tree add that is refused (a repeated id) fails the load: the control would otherwise
// stand in its text row while missing from the tree.
void addToTree(clsTree& voTree, const std::shared_ptr<IGeneralControl>& voControl, const QString& vsRelativeKey,
               qint32 vRelationship)
{
    if (!voTree.addNode(object(voControl), voControl->getId(), vsRelativeKey, vRelationship))
        throw RaisedError(clsTemplateParser::Generic, classSource);
    clsUtilities::instance()->updateLastUniqueId(voControl->getId());
}
}

void clsTemplateParser::parseControls()
{
    try {
        const ChildControls top = childControlsOf(moRootElement);
        if (top.misplaced)
            throw RaisedError(Generic, classSource);
        if (top.plain.size() != 1)
            throw RaisedError(Generic, classSource);
        parseContainers(top.plain, QString(), QString(), true, true);

        auto tree = moTemplatePage->getControls();
        auto rootNode = required(tree->item(1), classSource);
        auto rootSection = required(control(rootNode->getData()), classSource);
        put(rootSection->getRuntimeUse(), true);
        put(rootSection->getVisible(), true);
        moTemplatePage->setWidth(width(rootSection));
        moTemplatePage->setHeight(height(rootSection));

        parseContainerChildren(top.plain.front(), rootNode, 0);
    } catch (...) {
        const RaisedError caught = RaisedError::current(controlsSource);
        throw RaisedError(Generic, controlsSource, caught.description);
    }
}

void clsTemplateParser::parseContainers(const std::vector<TemplateNode>& voElements, const QString& vsParentId,
                                        const QString& vsRelativeKey, bool vbSkipReplaces, bool vbIsRoot)
{
    auto tree = moTemplatePage->getControls();
    tree->reserveMore(qint32(voElements.size()));
    for (const TemplateNode& element : voElements) {
        auto section = parseContainer(element, vsParentId, vbSkipReplaces, vbIsRoot);
        addToTree(*tree, section, vsRelativeKey, vbIsRoot ? 1 : 4);
    }
}

void clsTemplateParser::parseContainerChildren(const TemplateNode& voElement,
                                               const std::shared_ptr<clsTreeNode>& voSectionNode, qint32 viDepth)
{
    try {
        if (viDepth >= maxSectionDepth)
            throw RaisedError(Generic, classSource);
        const QString key = required(voSectionNode, classSource)->getKey();
        const ChildControls children = childControlsOf(voElement);
        if (!children.plain.empty())
            parseContainers(children.plain, key, key, true, false);

        if (!children.replacing.empty()) {
            // A replacing section needs a plain one beside it to replace.
            if (children.plain.empty())
                throw RaisedError(Generic, classSource);
            parseContainers(children.replacing, key, key, false, false);
        }

        if (!children.leaves.empty()) {
            if (!children.plain.empty())
                throw RaisedError(Generic, classSource);
            parseNonContainers(children.leaves, key);
        }
        if (!children.leaves.empty() || children.plain.empty())
            return;

        // Every section of this parent exists before any of their children is read: all the
        // elements walked again, in document order.
        auto tree = moTemplatePage->getControls();
        TemplateValues::forEachOnPath<"controls", "control">(voElement, [&](const TemplateNode& child) {
            const QString id = requiredAttribute(child, "id", classSource);
            // Only a section read here holds children: an element of no type could name a leaf
            // or a section elsewhere, and what was read under it would never be saved.
            auto node = tree->item(id);
            auto held = node ? control(node->getData()) : nullptr;
            if (!held || !section(held) || held->getContainerId() != key)
                throw RaisedError(Generic, classSource);
            parseContainerChildren(child, node, viDepth + 1);
            return true;
        });
    } catch (...) {
        raiseAsGeneric();
    }
}

std::shared_ptr<IGeneralControl> clsTemplateParser::parseContainer(const TemplateNode& voElement,
                                                                   const QString& vsParentId, bool vbSkipReplaces,
                                                                   bool vbIsRoot)
{
    try {
        if (!hasAttributes(voElement))
            throw RaisedError(Generic, classSource);
        const QString id = requiredAttribute(voElement, "id", classSource);
        const QString name = requiredAttribute(voElement, "name", classSource);
        const qint32 subType = Variant(requiredAttribute(voElement, "subType", classSource)).toLong();

        std::shared_ptr<IGeneralControl> created;
        ControlBase* made = nullptr;
        if (subType == IContainer::TypeLoop) {
            // A loop section holds sections only.
            if (holdsLeaves(voElement))
                throw RaisedError(Generic, classSource);
            created = makeControl<clsLoopContainer>(made);
        } else {
            created = makeControl<clsContainer>(made);
        }
        section(created)->setType(subType);
        if (!created->setId(id))
            throw RaisedError(InvalidStructure, classSource);
        put(created->getName(), name);
        parseProperties(voElement, *made, vbIsRoot);
        if (created->getContainerId() != vsParentId)
            throw RaisedError(InvalidStructure, QStringLiteral("Designer.clsTemplateParser.parseContainer()"),
                              QStringLiteral("Wrong Parent"));

        clearExpressionAndPut(created->getMayGrowHorizontally(), false);
        put(created->getPosLeft(), 0.0f);
        // Every section spans its parent's full width.
        if (!vbIsRoot) {
            auto parentNode = required(moTemplatePage->getControls()->item(vsParentId), classSource);
            auto parent = required(control(parentNode->getData()), classSource);
            put(created->getWidth(), width(parent));
        }
        if (!vbSkipReplaces)
            parseReplaces(voElement, created);
        return created;
    } catch (...) {
        raiseAsGeneric();
    }
}

void clsTemplateParser::parseNonContainers(const std::vector<TemplateNode>& voElements, const QString& vsParentId)
{
    auto tree = moTemplatePage->getControls();
    tree->reserveMore(qint32(voElements.size()));
    moTemplatePage->getLines()->reserveMore(qint32(voElements.size()));
    PageRowLayout::ReadSection section;
    for (const TemplateNode& element : voElements) {
        auto created = parseNonContainer(element);
        // A leaf outside the section that holds it would be laid out against the wrong parent.
        if (created->getContainerId() != vsParentId)
            throw RaisedError(Generic, classSource);
        addToTree(*tree, created, vsParentId, 4);
        // The reader made it: read in place, without a handle to each property.
        const auto& made = static_cast<const ControlBase&>(*created);
        const auto single = [&made](PropertyKey key) { return made.heldProperty(key)->heldValue().toSingle(); };
        float left = single(PropertyKey::posLeft);
        float top = single(PropertyKey::posTop);
        float controlWidth = single(PropertyKey::width);
        float controlHeight = single(PropertyKey::height);
        moTemplatePage->updateLinesInformation(created, left, top, controlWidth, controlHeight, &section);
    }
}

std::shared_ptr<IGeneralControl> clsTemplateParser::parseNonContainer(const TemplateNode& voElement)
{
    try {
        if (!hasAttributes(voElement))
            throw RaisedError(Generic, classSource);
        // Asked in the order the writer writes them.
        const auto [idAttribute, nameAttribute, typeAttribute] =
            TemplateValues::attributesNamed<"id", "name", "type">(voElement);
        std::shared_ptr<IGeneralControl> created;
        ControlBase* made = nullptr;
        const qint32 type = typeCode(typeAttribute);
        switch (type) {
        case 1: created = makeControl<clsLabelControl>(made); break;
        case 2: created = makeControl<clsDataTextBoxControl>(made); break;
        case 3: created = makeControl<AggregationDataTextBox>(made); break;
        case 4: created = makeControl<clsPictureControl>(made); break;
        default: throw RaisedError(Generic, classSource);
        }
        const QString id = requiredText(idAttribute, classSource);
        if (!nameAttribute)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, classSource);
        const QString& name = moLeafNames.textOf(nameAttribute.value());
        if (!created->setId(id))
            throw RaisedError(Generic, classSource);
        made->heldProperty(PropertyKey::name)->setValue(Variant(name), true);
        parseProperties(voElement, *made, false);

        const QString& valueExpressionId = made->heldProperty(PropertyKey::value)->expressionId();
        // Mostly the expression the value's property named as it was read.
        auto expression = !valueExpressionId.isEmpty() && valueExpressionId == msFoundExpressionId
                              ? moFoundExpression
                              : moTemplatePage->getExpressions()->item(valueExpressionId);
        // The file's codes 2 and 3: a data box and an aggregating one.
        if (type == 2 && expression && expression->getUsesAggregationFunctions())
            throw RaisedError(Generic, nonContainerSource);
        if (type == 3) {
            if (!required(expression, nonContainerSource)->getUsesAggregationFunctions())
                throw RaisedError(Generic, nonContainerSource);
            auto box = as<AggregationDataTextBox>(object(created));
            const qint32 calls = expression->getNumOfAggregationFunctions();
            box->getNumberOfValues()->redim(calls - 1);
            box->getResultsPrevious()->redim(calls - 1);
        }
        // No expression and false, as one load.
        const Variant no(false);
        made->heldProperty(PropertyKey::mayGrowHorizontally)->load(QString(), nullptr, no);
        made->heldProperty(PropertyKey::mayGrowVertically)->load(QString(), nullptr, no);
        return created;
    } catch (...) {
        raiseAsGeneric();
    }
}

namespace {
// An ASCII text of the document as UTF-16 on the stack, to look a QString key up without
// making one.
struct WideCopy {
    QVarLengthArray<char16_t, 32> units;
    // False when the text is not ASCII: then the copy stands for nothing.
    bool take(const char* vsText)
    {
        bool ascii = true;
        for (const char* c = vsText; *c; ++c) {
            const auto unit = static_cast<unsigned char>(*c);
            ascii = ascii && unit < 0x80;
            units.append(char16_t(unit));
        }
        return ascii;
    }
    // Valid while the copy is.
    QString view() const { return QString::fromRawData(reinterpret_cast<const QChar*>(units.constData()), units.size()); }
};

// The equality of a whole attribute value that a view holds with another one.
bool sameValue(std::string_view vsHeld, const char* vsValue)
{
    return vsHeld.data()[0] == vsValue[0] && std::strcmp(vsHeld.data(), vsValue) == 0;
}

// The same for the short values most properties hold, compared in place: a shorter value
// differs at its terminator, so nothing past it is read.
bool sameShortValue(std::string_view vsHeld, const char* vsValue)
{
    for (size_t i = 0; i < vsHeld.size(); ++i)
        if (vsHeld[i] != vsValue[i])
            return false;
    return vsValue[vsHeld.size()] == '\0';
}
}

clsTemplateParser::PropertyTexts& clsTemplateParser::propertyTexts(const char* vsId)
{
    // First the ids that followed the last one when that was read before.
    if (mlLastPropertyId >= 0) {
        const PropertyTexts& last = moPropertyIds[size_t(mlLastPropertyId)];
        for (const qsizetype guess : {last.next, last.nextBefore})
            if (guess >= 0 && sameValue(moPropertyIds[size_t(guess)].key, vsId))
                return moPropertyIds[size_t(mlLastPropertyId = guess)];
    }
    const std::string_view id(vsId);
    const QByteArray key = QByteArray::fromRawData(id.data(), qsizetype(id.size()));
    // An id a control knows, told on a copy on the stack, is found by its key; any other by
    // its text.
    std::optional<PropertyKey> property;
    WideCopy wide;
    if (wide.take(vsId))
        property = ControlBase::keyOf(wide.view());
    static_assert(std::tuple_size_v<decltype(maKnownPropertyIds)> == PropertyKeyCount);
    qsizetype* known = property ? &maKnownPropertyIds[size_t(*property)] : nullptr;
    qsizetype position = known ? *known - 1 : moPropertyIdPositions.value(key, -1);
    if (position < 0) {
        // A file holds a few dozen ids.
        if (moPropertyIds.empty())
            moPropertyIds.reserve(64);
        PropertyTexts texts;
        texts.key = id;
        texts.property = property;
        // A known id is the program's own text.
        texts.id = property ? ControlBase::keyName(*property) : QString::fromUtf8(key);
        moPropertyIds.push_back(std::move(texts));
        position = qsizetype(moPropertyIds.size()) - 1;
        if (known)
            *known = position + 1;
        else
            moPropertyIdPositions.insert(key, position);
    }
    if (mlLastPropertyId >= 0) {
        PropertyTexts& last = moPropertyIds[size_t(mlLastPropertyId)];
        last.nextBefore = last.next;
        last.next = position;
    }
    return moPropertyIds[size_t(mlLastPropertyId = position)];
}

template <class T>
const T& clsTemplateParser::Remembered<T>::textOf(const char* vsValue)
{
    for (int i = 0; i < mFilled; ++i)
        if (sameShortValue(mValues[size_t(i)], vsValue))
            return mTexts[size_t(i)];
    int slot = mFilled;
    if (slot < Kept) {
        ++mFilled;
    } else {
        slot = mOldest;
        mOldest = (mOldest + 1) % Kept;
    }
    const std::string_view value(vsValue);
    mValues[size_t(slot)] = value;
    mTexts[size_t(slot)] = T(Utf8Text::decode(QByteArrayView(value.data(), qsizetype(value.size()))));
    return mTexts[size_t(slot)];
}
template class clsTemplateParser::Remembered<QString>;
template class clsTemplateParser::Remembered<Variant>;

clsTemplateParser::PropertyIdAndValue clsTemplateParser::propertyIdAndValue(const char* vsId, const char* vsValue)
{
    PropertyTexts& texts = propertyTexts(vsId);
    return {texts.id, texts.values.textOf(vsValue), texts.property};
}

// Inline in parseProperties, its one caller: nearly every element is found here.
inline clsTemplateParser::ReadProperty& clsTemplateParser::readProperty(const TemplateNode& voElement)
{
    const std::uint32_t list = voElement.attributeList();
    ReadPropertySet& set = maReadProperties[(list * 2654435761u) >> (32 - std::countr_zero(ReadPropertySets))];
    if (list != TemplateDocument::NoAttributes) {
        for (std::uint8_t slot = 0; slot < 2; ++slot) {
            if (set.held[slot].list == list) {
                set.older = slot ^ 1;
                return set.held[slot];
            }
        }
    }
    return readNewProperty(voElement, set);
}

clsTemplateParser::ReadProperty& clsTemplateParser::readNewProperty(const TemplateNode& voElement,
                                                                    ReadPropertySet& set)
{
    const std::uint32_t list = voElement.attributeList();
    ReadProperty& read = set.held[set.older];
    set.older ^= 1;
    const auto found = TemplateValues::findAttributes<"id", "value", "expressionId">(voElement);
    const auto& [idAttribute, valueAttribute, expressionAttribute] = found.attributes;
    if (!found.all)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, classSource);
    const auto [id, value, property] = propertyIdAndValue(idAttribute.value(), valueAttribute.value());
    read.list = TemplateDocument::NoAttributes;
    read.id = id;
    read.property = property;
    read.value = value;
    read.converted = {};
    readExpressionId(expressionAttribute.value(), read);
    read.direct = property && ControlBase::loadsDirectly(*property, read.expressionId);
    read.list = list;
    return read;
}

void clsTemplateParser::readExpressionId(const char* vsText, ReadProperty& read) const
{
    read.expression.reset();
    if (!*vsText) {
        read.expressionId = noExpressionId();
        return;
    }
    // Looked up in a copy on the stack: an id of ASCII letters without outer spaces, as
    // the writer writes them, is its own trimmed text.
    WideCopy wide;
    if (wide.take(vsText) && wide.units.front() != u' ' && wide.units.back() != u' ') {
        const QString view = wide.view();
        read.expression = moTemplatePage->getExpressions()->item(view);
        if (read.expression) {
            QString id = read.expression->getId();
            if (id == view) {
                read.expressionId = std::move(id);
                return;
            }
        }
    }
    read.expressionId = trimSpaces(QString::fromUtf8(vsText));
}

void clsTemplateParser::parseProperties(const TemplateNode& voElement, ControlBase& voControl, bool vbIsRoot)
{
    try {
        auto expressions = moTemplatePage->getExpressions();
        // Kept for this control only.
        msFoundExpressionId = QString();
        moFoundExpression.reset();
        bool any = false;
        // "properties/property", walked: this runs for every control of the file.
        TemplateValues::forEachOnPath<"properties", "property">(voElement, [&](const TemplateNode& element) {
            any = true;
            ReadProperty& read = readProperty(element);
            const QString& expressionId = read.expressionId;
            if (!expressionId.isEmpty()) {
                // Found as the element was read; taken, so a later element of the same list
                // looks it up.
                moFoundExpression = read.expression ? std::move(read.expression) : expressions->item(expressionId);
                msFoundExpressionId = expressionId;
                if (!moFoundExpression)
                    throw RaisedError(Generic, classSource, QStringLiteral("parseProperties_expressionIdUnknown"));
            }
            const bool loaded =
                read.direct ? voControl.loadDirectly(*read.property, read.id, read.value, expressionId, read.converted)
                            : voControl.loadSaved(read.property, read.id, read.value, expressionId, vbIsRoot,
                                                  read.converted);
            if (!loaded)
                throw RaisedError(Generic, classSource, QStringLiteral("parseProperties_settingProperties"));
            return true;
        });
        if (!any)
            throw RaisedError(Generic, classSource, QStringLiteral("parseProperties_noPropertyTagsDefined"));
        voControl.heldProperty(PropertyKey::mayGrowHorizontally)->setValue(Variant(false), true);
        // Position and size are never driven by expressions after a load.
        for (const PropertyKey key : {PropertyKey::posLeft, PropertyKey::posTop, PropertyKey::height, PropertyKey::width})
            voControl.heldProperty(key)->setExpressionId(QString());
    } catch (...) {
        raiseAsGeneric(QStringLiteral("parseProperties"));
    }
}

void clsTemplateParser::parseReplaces(const TemplateNode& voElement, const std::shared_ptr<IGeneralControl>& voSection)
{
    try {
        const auto [record, expression] = replacementRecord(voElement);
        linkContainerReplacement(required(voSection, classSource)->getId(), requiredAttribute(record, "id", classSource),
                                 requiredAttribute(expression, "id", classSource), false);
    } catch (...) {
        raiseAsGeneric();
    }
}

void clsTemplateParser::linkContainerReplacement(const QString& vsReplacingId, const QString& vsReplacedId,
                                                 const QString& vsExpressionId, bool vbIsFinal)
{
    try {
        auto tree = moTemplatePage->getControls();
        auto replacingNode = tree->item(vsReplacingId);
        auto replacedNode = tree->item(vsReplacedId);
        if (!replacingNode || !replacedNode) {
            if (vbIsFinal)
                throw RaisedError(Generic, classSource,
                                  QStringLiteral("ContainerReplaced/ContainerReplacing doesn't exist!") + crlf +
                                      QStringLiteral(" ContainerReplaced.Id=") + vsReplacedId + crlf +
                                      QStringLiteral(" ContainerReplacing.Id=") + vsReplacingId);
            getPendingReplacementContainers()->add(vsReplacingId, vsReplacedId);
            getPendingReplacementExpressions()->add(vsExpressionId);
            return;
        }
        const auto expressions = moTemplatePage->getExpressions();
        const auto replacingExpression = expressions->item(vsExpressionId);
        if (!replacingExpression)
            throw RaisedError(Generic, classSource,
                              QStringLiteral("ContainerReplacing Runtime Expression doesn't exist!") + crlf +
                                  QStringLiteral(" ContainerReplacing.Id=") + vsReplacingId + crlf +
                                  QStringLiteral(" ExpressionId=") + vsExpressionId);
        auto replacing = required(control(replacingNode->getData()), classSource);
        auto replaced = required(control(replacedNode->getData()), classSource);
        auto replacedSection = required(section(replaced), classSource);
        if (replacing->getContainerId() != replaced->getContainerId())
            throw RaisedError(Generic, classSource,
                              QStringLiteral("Different Parent=>ContainerReplaced.Id=") + vsReplacedId + crlf +
                                  QStringLiteral("ContainerReplacing.Id=") + vsReplacingId);
        const QString alreadyReplacing = replacedSection->getReplacingContainerId();
        if (!alreadyReplacing.isEmpty() && alreadyReplacing != vsReplacingId)
            throw RaisedError(Generic, classSource,
                              QStringLiteral("ContainerReplaced is already being replaced!") + crlf +
                                  QStringLiteral("ContainerReplaced.Id=") + vsReplacedId);
        const auto runtimeUse = replaced->getRuntimeUse();
        const QString runtimeExpressionId = runtimeUse->getExpressionId().trimmed();
        if (replacedSection->getReplacesContainerId().isEmpty() && !runtimeExpressionId.isEmpty())
            throw RaisedError(Generic, classSource,
                              QStringLiteral("ContainerReplaced RuntimeUse property already has an expression!") +
                                  crlf + QStringLiteral("ContainerReplaced.Id=") + vsReplacedId + crlf +
                                  QStringLiteral("Expression.Value=") + runtimeUse->getExpressionId());
        replacedSection->setReplacingContainerId(vsReplacingId);

        if (!mbLoadingTemplateForPrintJob)
            return;
        // The replaced section prints only where the replacing one does not.
        std::shared_ptr<clsExpression> inverse;
        if (!runtimeExpressionId.isEmpty()) {
            inverse = expressions->item(runtimeExpressionId);
            if (inverse)
                inverse->setValue(QStringLiteral("(") + inverse->getValue() + QStringLiteral(") AND (NOT ") +
                                  replacingExpression->getValue() + QStringLiteral(")"));
        } else {
            inverse = moTemplatePage->createExpression(replaced, runtimeUse,
                                                       QStringLiteral("NOT ") + replacingExpression->getValue(), 0);
        }
        if (!inverse)
            throw RaisedError(Generic, classSource,
                              QStringLiteral("Is wasn't possible to create/get the runtimeUse expression for the "
                                             "containerReplaced!") +
                                  crlf + QStringLiteral("ContainerReplaced.Id=") + vsReplacedId + crlf +
                                  QStringLiteral("ContainerReplaced.ReplacingContainerId=") +
                                  replacedSection->getReplacingContainerId());
    } catch (...) {
        raiseAsGeneric();
    }
}

void clsTemplateParser::parseReplacesImmediately(const pugi::xml_node& voElement,
                                                 const std::shared_ptr<IGeneralControl>& voSection)
{
    try {
        const auto [record, recordExpression] = replacementRecord(voElement);
        required(voSection, classSource);
        const auto expression = moTemplatePage->getExpressions()->item(
            requiredAttribute(recordExpression, "id", classSource));
        if (!expression)
            throw RaisedError(Generic, classSource);
        auto replacedNode = moTemplatePage->getControls()->item(requiredAttribute(record, "id", classSource));
        auto replaced = replacedNode ? control(replacedNode->getData()) : nullptr;
        if (!replaced || !section(replaced) || replaced->getContainerId() != voSection->getContainerId())
            throw RaisedError(Generic, classSource);
        const auto runtimeUse = replaced->getRuntimeUse();
        if (!runtimeUse->getExpressionId().trimmed().isEmpty())
            throw RaisedError(Generic, classSource);
        section(replaced)->setReplacingContainerId(voSection->getId());
        if (mbLoadingTemplateForPrintJob &&
            !moTemplatePage->createExpression(replaced, runtimeUse, QStringLiteral("NOT ") + expression->getValue(), 0))
            throw RaisedError(Generic, classSource);
    } catch (...) {
        raiseAsGeneric();
    }
}

std::shared_ptr<clsKeyValueList> clsTemplateParser::getPendingReplacementContainers()
{
    if (!moPendingReplacementContainers)
        moPendingReplacementContainers = std::make_shared<clsKeyValueList>();
    return moPendingReplacementContainers;
}

std::shared_ptr<clsStringList> clsTemplateParser::getPendingReplacementExpressions()
{
    if (!moPendingReplacementExpressions)
        moPendingReplacementExpressions = std::make_shared<clsStringList>();
    return moPendingReplacementExpressions;
}
