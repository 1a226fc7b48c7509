#include "LeafControl.h"

#include "ErrorHandling.h"
#include "TrimSpaces.h"
#include "IListenerNonContainer.h"
#include "clsEventNonContainer.h"
#include "clsObjectList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Row = ControlBase::PropertyRow;
using Kind = ControlBase::ValueKind;
using Key = PropertyKey;

constexpr qint32 ColourList = 2;
constexpr qint32 FontList = 3;
constexpr qint32 FontSizeList = 4;
constexpr qint32 JustificationList = 6;

constexpr std::array copyOrder = {
    Key::lineBreak, Key::fontColor,  Key::fontName,    Key::fontSize,   Key::height,  Key::name,
    Key::mayGrowHorizontally,        Key::mayGrowVertically,            Key::posLeft, Key::posTop,
    Key::runtimeLock,                Key::runtimeUse,  Key::visible,    Key::width,   Key::textJustification,
    Key::value,
};

} // namespace

std::span<const ControlBase::PropertyRow> LeafControl::textTable()
{
    static const Row table[] = {
        {Key::fontColor, Kind::Long, Variant(qint32(0)), ColourList, 7},
        {Key::fontName, Kind::Long, Variant(qint32(1)), FontList, 8},
        {Key::fontSize, Kind::Long, Variant(qint32(0)), FontSizeList, 9},
        {Key::height, Kind::Single, {}, 0, 11},
        {Key::name, Kind::String, {}, 0, 18},
        {Key::mayGrowHorizontally, Kind::Boolean, {}, 0, 15},
        {Key::mayGrowVertically, Kind::Boolean, {}, 0, 16},
        {Key::posLeft, Kind::Single, {}, 0, 13},
        {Key::posTop, Kind::Single, {}, 0, 22},
        {Key::runtimeLock, Kind::Boolean, Variant(false), 0, -1},
        {Key::runtimeUse, Kind::Boolean, Variant(true), 0, -1},
        {Key::visible, Kind::Boolean, {}, 0, 24},
        {Key::width, Kind::Single, {}, 0, 25},
        {Key::textJustification, Kind::Long, Variant(qint32(0)), JustificationList, 10},
        {Key::value, Kind::String, {}, 0, 23},
        {Key::lineBreak, Kind::Boolean, Variant(false), 0, 14},
    };
    return table;
}

std::span<const ControlBase::PropertyRow> LeafControl::dataTable()
{
    // The text table with lineBreak first and a value that holds any variant.
    static const std::vector<Row> table = [] {
        std::vector<Row> rows(textTable().begin(), textTable().end());
        std::rotate(rows.begin(), rows.end() - 1, rows.end());
        for (Row& row : rows)
            if (row.key == Key::value)
                row.kind = Kind::Variant;
        return rows;
    }();
    return table;
}

LeafControl::LeafControl(QString className, std::span<const PropertyRow> table, bool editLock,
                         bool keepsLoadedBlanks)
    : ControlBase(std::move(className), table, editLock, true), m_keepsLoadedBlanks(keepsLoadedBlanks)
{
}

bool LeafControl::setContainerId(const QString& vsValue, bool)
{
    const QString trimmed = trimSpaces(vsValue);
    if (trimmed.isEmpty())
        return false;
    m_containerId = m_keepsLoadedBlanks ? vsValue : trimmed;
    return true;
}

bool LeafControl::setProperty(const QString& vsPropertyName, const QString& vsPropertyId, const Variant& vvntValue,
                              const QString& vsExpressionId, bool vbIsRoot)
{
    // Most loaded texts are taken as given: trimming would not change them.
    if (!m_keepsLoadedBlanks &&
        (hasOuterSpace(vsPropertyName) || hasOuterSpace(vsPropertyId) || hasOuterSpace(vsExpressionId)))
        return LeafControl::setProperty(trimSpaces(vsPropertyName), trimSpaces(vsPropertyId), vvntValue,
                                        trimSpaces(vsExpressionId), vbIsRoot);
    return ErrorHandling::orNeutral(false, [&] {
        // Nearly every saved property is one of the table's.
        if (const auto key = keyOf(vsPropertyName))
            return loadProperty(*key, vsPropertyName, vsPropertyId, vvntValue, vsExpressionId);
        return loadOther(vsPropertyName, vvntValue);
    });
}

bool LeafControl::loadOther(const QString& vsPropertyName, const Variant& vvntValue)
{
    return vsPropertyName == QLatin1String("containerId") && setContainerId(vvntValue.toString(), false);
}

bool LeafControl::loadSaved(std::optional<PropertyKey> key, const QString& name, const Variant& value,
                            const QString& expressionId, bool vbIsRoot, PropertyBase::Converted& converted)
{
    // setProperty trims a name and an expression id with outer space. Any other name that is
    // no key's, as every leaf's containerId, is not looked up as a key again.
    if (!m_keepsLoadedBlanks && (hasOuterSpace(name) || hasOuterSpace(expressionId)))
        return setProperty(name, name, value, expressionId, vbIsRoot);
    return ErrorHandling::orNeutral(false, [&] {
        return key ? loadProperty(*key, name, name, value, expressionId, &converted) : loadOther(name, value);
    });
}

std::shared_ptr<clsObjectList> LeafControl::getProperties(qint32 vListType)
{
    auto list = std::make_shared<clsObjectList>();
    if (vListType != ListOwnOnly) {
        addSynthesized(*list, QStringLiteral("containerId"), 19, m_containerId);
        if (vListType != ListSave) {
            addSynthesized(*list, QStringLiteral("Id"), 12, m_id);
            addSynthesized(*list, QStringLiteral("type"), 5, getControlFullTypeAsString());
        }
    }
    addSteps(*list, listSteps());
    if (vListType != ListGrid && vListType != ListSave) {
        addTo(*list, PropertyKey::runtimeLock);
        addTo(*list, PropertyKey::runtimeUse);
    }
    return list;
}

void LeafControl::visitSavedProperties(ISavedPropertyVisitor& voVisitor)
{
    const auto steps = listSteps();
    applyStepLocks(steps);
    visitStepsBackwards(voVisitor, steps);
    voVisitor.synthesized(QStringLiteral("containerId"), m_containerId);
}

std::shared_ptr<IObject> LeafControl::generateCopy(qint32)
{
    std::shared_ptr<LeafControl> copy = makeEmpty();
    copy->setContainerId(m_containerId, false);
    copy->setId(m_id);
    copyOwnStateTo(*copy);
    copyPropertiesTo(*copy, copyOrder);
    copy->m_textListener = m_textListener;
    return copy;
}

void LeafControl::addListenerNonContainer(IListenerNonContainer* voListener)
{
    m_textListener = voListener;
}

bool LeafControl::IGeneralControl_setName(const QString& vsValue)
{
    const QString trimmed = trimSpaces(vsValue);
    if (trimmed.isEmpty())
        return false;
    getName()->setValue(Variant(trimmed), true);
    return true;
}

std::shared_ptr<INonContainer> LeafControl::selfAsNonContainer()
{
    return std::static_pointer_cast<LeafControl>(weak_from_this().lock());
}

QString LeafControl::valueText()
{
    return heldValue(PropertyKey::value).toString();
}

float LeafControl::getValueTextWidth()
{
    auto event = std::make_shared<clsEventNonContainer>();
    event->init(clsEventNonContainer::TextDimensions, selfAsNonContainer());
    event->setFontSize(heldValue(PropertyKey::fontSize).toLong());
    const QString text = valueText();
    event->setText(text);
    event->setX(static_cast<float>(text.size()));
    dispatchEventNonContainer(event);
    return event->getX();
}

float LeafControl::characterWidth()
{
    // Nobody listens while a template is read: no request to build, it would come back as
    // it went. The font size is still read, as the request reads it: a size that is no
    // number fails the same way.
    if (!hasListenerNonContainer()) {
        static_cast<void>(heldValue(PropertyKey::fontSize).toLong());
        return 1.0f;
    }
    auto event = std::make_shared<clsEventNonContainer>();
    event->init(clsEventNonContainer::TextDimensions, selfAsNonContainer());
    event->setFontSize(heldValue(PropertyKey::fontSize).toLong());
    event->setText(QStringLiteral("X"));
    event->setX(1.0f);
    dispatchEventNonContainer(event);
    return event->getX();
}

void LeafControl::dispatchEventNonContainer(const std::shared_ptr<IEvent>& voEvent)
{
    if (!hasListenerNonContainer() || voEvent->getEventType() != clsEventNonContainer::TextDimensions)
        return;
    auto request = std::dynamic_pointer_cast<clsEventNonContainer>(voEvent);
    if (!request)
        throw RaisedError::vb(VbError::TypeMismatch, errorSource("dispatchEventNonContainer"));
    m_textListener->requestingTextDimensions(request);
}

QString LeafControl::valueCutToWidth(double offset)
{
    return ErrorHandling::orNeutral(QString(), [&] {
        const float perCharacter = characterWidth();
        const float fitting = divideSingle(heldValue(PropertyKey::width).toSingle(), perCharacter);
        const qint16 characters = Variant(static_cast<double>(fitting) - offset).toInteger();
        if (characters < 0)
            throw RaisedError::vb(VbError::InvalidProcedureCall);
        return valueText().left(characters);
    });
}

bool LeafControl::valueFitsHeight(qint16& viNumberOfLinesRequired, bool needsLineBreak)
{
    return ErrorHandling::orNeutral(false, [&] {
        float lines = divideSingle(getValueTextWidth(), heldValue(PropertyKey::width).toSingle());
        const float whole = std::floor(lines);
        if (lines > whole)
            lines = whole + 1.0f;
        viNumberOfLinesRequired = Variant(lines).toInteger();
        if (lines <= 1.0f)
            return true;
        const bool heightHolds = heldValue(PropertyKey::height).toSingle() >= lines;
        if (!needsLineBreak)
            return heightHolds;
        return heightHolds && heldValue(PropertyKey::lineBreak).toBool();
    });
}
