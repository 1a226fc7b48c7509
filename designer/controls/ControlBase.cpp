#include "ControlBase.h"

#include "IListenerControlPositioning.h"
#include "SlabArena.h"
#include "TrimSpaces.h"
#include "clsEventControlPositioning.h"
#include "clsEventProperty.h"
#include "clsMultiLanguageSupport.h"
#include "clsObjectList.h"
#include "clsPropertyBoolean.h"
#include "clsPropertyLong.h"
#include "clsPropertySingle.h"
#include "clsPropertyString.h"
#include "clsPropertyVariant.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// The names as saved files spell them, in the order of PropertyKey.
constexpr std::array<std::u16string_view, PropertyKeyCount> keyTexts = {
    u"doublePrint", u"fontColor", u"fontName", u"fontSize", u"height", u"lineBreak",
    u"mayGrowHorizontally", u"mayGrowVertically", u"mayShift", u"name", u"posLeft", u"posTop",
    u"runtimeLock", u"runtimeUse", u"textJustification", u"value", u"visible", u"width",
};

// A key's name without a copy: every control's properties share its storage, so a
// loaded id that is the key's own is recognised by it.
QString keyText(PropertyKey key)
{
    const std::u16string_view text = keyTexts[size_t(key)];
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// The one name a text may be, told by its length and a letter; keyOf compares it whole.
constexpr std::optional<PropertyKey> candidateFor(std::u16string_view text)
{
    using Key = PropertyKey;
    switch (text.size()) {
    case 4: return Key::name;
    case 5: return text[0] == u'v' ? Key::value : Key::width;
    case 6: return text[0] == u'h' ? Key::height : Key::posTop;
    case 7: return text[0] == u'p' ? Key::posLeft : Key::visible;
    case 8: return text[0] == u'm' ? Key::mayShift : text[4] == u'N' ? Key::fontName : Key::fontSize;
    case 9: return text[0] == u'f' ? Key::fontColor : Key::lineBreak;
    case 10: return Key::runtimeUse;
    case 11: return text[0] == u'd' ? Key::doublePrint : Key::runtimeLock;
    case 17: return text[0] == u'm' ? Key::mayGrowVertically : Key::textJustification;
    case 19: return Key::mayGrowHorizontally;
    default: return std::nullopt;
    }
}

// Each name is its own candidate, and a candidate is as long as the text: keyOf compares
// that many characters. The texts try every letter candidateFor looks at and one other.
constexpr bool candidatesFit()
{
    for (size_t i = 0; i < keyTexts.size(); ++i)
        if (candidateFor(keyTexts[i]) != static_cast<PropertyKey>(i))
            return false;
    for (size_t size = 0; size <= 20; ++size)
        for (char16_t first : u"vhpmfdx")
            for (char16_t fifth : u"Nx") {
                std::array<char16_t, 20> text{};
                text.fill(u'x');
                if (size > 0)
                    text[0] = first;
                if (size > 4)
                    text[4] = fifth;
                const auto candidate = candidateFor(std::u16string_view(text.data(), size));
                if (candidate && keyTexts[size_t(*candidate)].size() != size)
                    return false;
            }
    return true;
}
static_assert(candidatesFit());

int indexOf(PropertyKey key)
{
    return static_cast<int>(key);
}

PropertyBase* makeProperty(PropertyCell& cell, ControlBase::ValueKind kind)
{
    switch (kind) {
    case ControlBase::ValueKind::Boolean: return cell.make<clsPropertyBoolean>();
    case ControlBase::ValueKind::String: return cell.make<clsPropertyString>();
    case ControlBase::ValueKind::Long: return cell.make<clsPropertyLong>();
    case ControlBase::ValueKind::Single: return cell.make<clsPropertySingle>();
    case ControlBase::ValueKind::Variant: break;
    }
    return cell.make<clsPropertyVariant>();
}

// The copy of a property made from a row of that kind, made in place.
PropertyBase* copyInto(PropertyCell& cell, const PropertyBase& from, ControlBase::ValueKind kind)
{
    switch (kind) {
    case ControlBase::ValueKind::Boolean: return cell.copy<clsPropertyBoolean>(from);
    case ControlBase::ValueKind::String: return cell.copy<clsPropertyString>(from);
    case ControlBase::ValueKind::Long: return cell.copy<clsPropertyLong>(from);
    case ControlBase::ValueKind::Single: return cell.copy<clsPropertySingle>(from);
    case ControlBase::ValueKind::Variant: break;
    }
    return cell.copy<clsPropertyVariant>(from);
}

// The properties of a table as a new control holds them, made from the table's rows with
// the language object's captions and the class's locks.
std::unique_ptr<PropertyCell[]> made(std::span<const ControlBase::PropertyRow> table, bool editLock,
                                     bool expressionLock)
{
    auto cells = std::make_unique<PropertyCell[]>(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const ControlBase::PropertyRow& row = table[i];
        PropertyBase* p = makeProperty(cells[i], row.kind);
        if (!row.initial.isEmpty())
            p->setValue(row.initial, true);
        if (row.editorKind != 0)
            p->setPropertyEditorType(row.editorKind);
        p->setId(keyText(row.key));
        if (row.captionId >= 0)
            p->setIdToDisplay(clsMultiLanguageSupport::text(row.captionId));
        p->setIsLockedEdit(editLock);
        p->setIsLockedExpression(expressionLock);
        p->lendNames();
    }
    return cells;
}

// Every control of a class starts with the same properties: they are made once per table
// and locks and copied, and made again once the language object's texts change. Their
// names are lent, so the copies count none and outlive the ones made again.
const PropertyCell* madeFor(std::span<const ControlBase::PropertyRow> table, bool editLock,
                                         bool expressionLock)
{
    struct Made {
        const ControlBase::PropertyRow* table;
        size_t size;
        bool editLock;
        bool expressionLock;
        quint64 generation;
        std::unique_ptr<PropertyCell[]> cells;
    };
    thread_local std::vector<Made> madeTables;
    const quint64 generation = clsMultiLanguageSupport::textsGeneration();
    for (Made& m : madeTables) {
        if (m.table != table.data() || m.size != table.size() || m.editLock != editLock ||
            m.expressionLock != expressionLock)
            continue;
        if (m.generation != generation) {
            m.cells = made(table, editLock, expressionLock);
            m.generation = generation;
        }
        return m.cells.get();
    }
    madeTables.push_back(
        {table.data(), table.size(), editLock, expressionLock, generation, made(table, editLock, expressionLock)});
    return madeTables.back().cells.get();
}

} // namespace

float divideSingle(float dividend, float divisor)
{
    if (divisor == 0.0f)
        throw RaisedError::vb(dividend == 0.0f ? VbError::Overflow : VbError::DivisionByZero);
    const float quotient = dividend / divisor;
    if (!std::isfinite(quotient))
        throw RaisedError::vb(VbError::Overflow);
    return quotient;
}

QString ControlBase::keyName(PropertyKey key)
{
    return keyText(key);
}

std::optional<PropertyKey> ControlBase::keyOf(const QString& name)
{
    // Every saved property is looked up: one candidate, one comparison.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(name.constData()), size_t(name.size()));
    const std::optional<PropertyKey> candidate = candidateFor(text);
    // Compared in place: the names are a few characters long.
    if (!candidate || !std::equal(text.begin(), text.end(), keyTexts[size_t(indexOf(*candidate))].begin()))
        return std::nullopt;
    return candidate;
}

ControlBase::ControlBase(QString className, std::span<const PropertyRow> table, bool editLock,
                         bool expressionLock)
    : m_className(std::move(className))
{
    const PropertyCell* cells = madeFor(table, editLock, expressionLock);
    // One allocation for all of them: a control holds some sixteen, and a template
    // thousands of controls. A read carves them from its arena.
    auto block = makeSharedForOverwriteInArena<PropertyCell[]>(table.size());
    m_slots.fill(NoSlot);
    for (size_t i = 0; i < table.size(); ++i) {
        copyInto(block[i], *cells[i].made(), table[i].kind);
        m_slots[indexOf(table[i].key)] = quint8(i);
    }
    m_propertyBlock = std::move(block);
    // The property objects keep no listener; registering keeps the family's contract. The
    // six classes keep the base's registration, which is called directly.
    for (PropertyKey key : {PropertyKey::posLeft, PropertyKey::posTop, PropertyKey::height, PropertyKey::width})
        if (PropertyBase* p = heldProperty(key))
            p->PropertyBase::addListenerProperty(this);
}

std::shared_ptr<IProperty> ControlBase::property(PropertyKey key) const
{
    PropertyBase* p = heldProperty(key);
    return p ? std::shared_ptr<IProperty>(m_propertyBlock, p) : nullptr;
}

IGeneralControl::Place ControlBase::place()
{
    const PropertyBase* top = heldProperty(PropertyKey::posTop);
    const PropertyBase* left = heldProperty(PropertyKey::posLeft);
    if (!top || !left)
        return IGeneralControl::place();
    return {top->heldValue().toSingle(), left->heldValue().toSingle()};
}

bool ControlBase::setId(const QString& vsValue)
{
    const QString trimmed = trimSpaces(vsValue);
    if (trimmed.isEmpty())
        return false;
    m_id = trimmed;
    return true;
}

std::shared_ptr<IProperty> ControlBase::getProperty(const QString& vsPropertyName)
{
    const auto key = keyOf(vsPropertyName);
    if (!key || *key == PropertyKey::runtimeLock)
        return nullptr;
    return property(*key);
}

void ControlBase::setPropertiesLocks(bool vbEdit, bool vbExpression)
{
    for (size_t key = 0; key < PropertyKeyCount; ++key) {
        PropertyBase* p = heldProperty(PropertyKey(key));
        if (!p)
            continue;
        p->setIsLockedEdit(vbEdit);
        p->setIsLockedExpression(vbExpression);
    }
}

void ControlBase::addListenerControlPositioning(IListenerControlPositioning* voListener)
{
    m_positioningListener = voListener;
}

void ControlBase::dispatchEvent(const std::shared_ptr<IEvent>& voEvent)
{
    if (!m_positioningListener)
        return;
    auto positioning = std::dynamic_pointer_cast<clsEventControlPositioning>(voEvent);
    if (!positioning)
        throw RaisedError::vb(VbError::TypeMismatch, errorSource("dispatchEvent"));
    m_positioningListener->positioningPropertyBeforeChange(positioning);
}

void ControlBase::valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent)
{
    if (!voEvent)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, errorSource("valueBeforeChange"));
    auto positioning = std::make_shared<clsEventControlPositioning>();
    positioning->init(selfAsObject(), std::dynamic_pointer_cast<IProperty>(voEvent->getSource()),
                      voEvent->getNewValue().toSingle());
    dispatchEvent(positioning);
    voEvent->setAcceptNewValue(positioning->getAcceptNewValue());
}

void ControlBase::editExpressionValue(const std::shared_ptr<clsEventProperty>&) {}

void ControlBase::addTo(clsObjectList& list, PropertyKey key) const
{
    PropertyBase* p = heldProperty(key);
    list.add(p ? std::shared_ptr<IObject>(m_propertyBlock, p) : nullptr);
}

void ControlBase::addSteps(clsObjectList& list, std::span<const ListStep> steps) const
{
    applyStepLocks(steps);
    for (const ListStep& step : steps)
        addTo(list, step.key);
}

void ControlBase::applyStepLocks(std::span<const ListStep> steps) const
{
    // The locks' setters are final in PropertyBase: every save sets them on every control,
    // without a call through the table.
    for (const ListStep& step : steps) {
        PropertyBase* p = heldProperty(step.key);
        if (step.edit)
            p->setIsLockedEdit(*step.edit);
        if (step.expression)
            p->setIsLockedExpression(*step.expression);
    }
}

void ControlBase::visitStepsBackwards(ISavedPropertyVisitor& voVisitor, std::span<const ListStep> steps) const
{
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        PropertyBase* p = heldProperty(step->key);
        if (!p)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, errorSource("visitSavedProperties"));
        voVisitor.property(*p);
    }
}

void ControlBase::visitSavedProperties(ISavedPropertyVisitor& voVisitor)
{
    const auto list = getProperties(ListSave);
    if (!list)
        return;
    for (qint32 i = list->getCount() - 1; i >= 0; --i) {
        auto* entry = dynamic_cast<IProperty*>(list->item(i).get());
        if (!entry)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, errorSource("visitSavedProperties"));
        voVisitor.property(*entry);
    }
}

void ControlBase::prefetchSaved() const
{
    // The cells lie side by side, one for each held key: the block's lines are asked for by
    // their place alone, as reading a cell would wait for it. The ids' texts live apart.
    constexpr qsizetype line = 64;
    const qsizetype bytes =
        qsizetype(sizeof(PropertyCell)) * std::ranges::count_if(m_slots, [](quint8 slot) { return slot != NoSlot; });
    const char* block = static_cast<const char*>(m_propertyBlock.get());
    for (qsizetype at = 0; at < bytes; at += line)
        __builtin_prefetch(block + at);
    if (bytes > 0)
        __builtin_prefetch(block + bytes - 1);
    __builtin_prefetch(m_id.constData());
    __builtin_prefetch(m_containerId.constData());
}

void ControlBase::addSynthesized(clsObjectList& list, const QString& id, qint16 captionId, const QString& value)
{
    auto entry = std::make_shared<clsPropertyString>();
    entry->setId(id);
    entry->setIdToDisplay(languageText(captionId));
    entry->setValue(Variant(value), true);
    entry->setIsLocked(true);
    list.add(entry);
}

bool ControlBase::loadProperty(PropertyKey key, const QString& name, const QString& propertyId, const Variant& value,
                               const QString& expressionId, PropertyBase::Converted* converted)
{
    PropertyBase* p = heldProperty(key);
    if (!p)
        return false;
    // The reader hands the name as the id: the key's own text then, which the property
    // nearly always holds already, in the storage every property of the key shares.
    const std::u16string_view text = keyTexts[size_t(indexOf(key))];
    const QString& held = p->id();
    const bool idHeld = propertyId.constData() == name.constData() && propertyId.size() == name.size() &&
                        held.constData() == reinterpret_cast<const QChar*>(text.data()) &&
                        held.size() == qsizetype(text.size());
    const QString* id = idHeld ? nullptr : &propertyId;
    if (key == PropertyKey::fontSize)
        return loadFontSize(*p, id, value, expressionId, converted);
    return converted ? p->load(expressionId, id, value, *converted) : p->load(expressionId, id, value);
}

bool ControlBase::loadFontSize(PropertyBase& fontSize, const QString* propertyId, const Variant& value,
                               const QString& expressionId, PropertyBase::Converted* converted)
{
    if (!value.isEmpty() && !value.isNull()) {
        const double points = value.toDouble();
        if (points == 10.0)
            return fontSize.load(expressionId, propertyId, Variant(qint16(0)));
        if (points == 12.0)
            return fontSize.load(expressionId, propertyId, Variant(qint16(1)));
        if (points == 20.0)
            return fontSize.load(expressionId, propertyId, Variant(qint16(2)));
    }
    // Any other value is loaded as it stands, as a code: converted stands for it.
    return converted ? fontSize.load(expressionId, propertyId, value, *converted)
                     : fontSize.load(expressionId, propertyId, value);
}

bool ControlBase::copyProperty(IProperty& target, IProperty& source)
{
    const bool expressionTaken = target.setExpressionId(source.getExpressionId());
    const bool idTaken = target.setId(source.getId());
    const bool valueTaken = target.setValue(source.getValue(), true);
    const bool stateTaken = target.setValueState(source.getValueState());
    return expressionTaken && idTaken && valueTaken && stateTaken;
}

void ControlBase::copyPropertiesTo(ControlBase& copy, std::span<const PropertyKey> order) const
{
    for (PropertyKey key : order)
        copyProperty(*copy.heldProperty(key), *heldProperty(key));
}

std::shared_ptr<IObject> ControlBase::selfAsObject()
{
    return weak_from_this().lock();
}

QString ControlBase::errorSource(const char* member) const
{
    return QStringLiteral("Designer.") + m_className + QLatin1Char('.') + QLatin1String(member) +
           QStringLiteral("()");
}

QString ControlBase::languageText(qint16 id)
{
    return clsMultiLanguageSupport::text(id);
}
