#include "PropertyBase.h"

#include "DecimalNumber.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "TrimSpaces.h"
#include "clsEventProperty.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace {
std::atomic<quint64> watchedSetCount{0};
}

quint64 PropertyBase::watchedSets()
{
    return watchedSetCount.load(std::memory_order_relaxed);
}

// The three steps of a load are inline here: a template loads thousands of properties.
inline void PropertyBase::countSet() const
{
    if (m_flags.watched)
        watchedSetCount.fetch_add(1, std::memory_order_relaxed);
}

PropertyBase::PropertyBase(VarType valueType, Variant zero) : m_valueType(valueType), m_value(std::move(zero)) {}

void PropertyBase::lendNames()
{
    if (!m_names || m_flags.namesLent)
        return;
    // Kept where the leak checker sees them: no property frees lent names.
    static std::mutex guard;
    static auto* lent = new std::vector<const Names*>;
    const std::lock_guard lock(guard);
    lent->push_back(m_names);
    m_flags.namesLent = true;
}

bool PropertyBase::setExpressionId(const QString& vsValue)
{
    takeExpressionId(vsValue);
    return true;
}

namespace {
// The same text to every reader: what a getter answers does not tell the two apart.
bool sameText(const QString& held, const QString& given)
{
    if (held.isNull() || given.isNull())
        return held.isNull() == given.isNull();
    return held.size() == given.size() &&
           (held.constData() == given.constData() ||
            std::memcmp(held.constData(), given.constData(), size_t(held.size()) * sizeof(QChar)) == 0);
}
} // namespace

inline void PropertyBase::takeExpressionId(const QString& vsValue)
{
    // No expression, as nearly every loaded property has: told without a copy of the text.
    if (vsValue.isEmpty()) {
        m_emptyExpressionId = !vsValue.isNull();
        if (m_names && !m_names->expressionId.isNull())
            writableNames().expressionId = QString();
        return;
    }
    const QString trimmed = trimSpaces(vsValue);
    m_emptyExpressionId = trimmed.isEmpty() && !trimmed.isNull();
    const QString& held = m_names ? m_names->expressionId : noText;
    if (trimmed.isEmpty() ? !held.isNull() : !sameText(held, trimmed))
        writableNames().expressionId = trimmed.isEmpty() ? QString() : trimmed;
}

PropertyBase::Names& PropertyBase::writableNames()
{
    if (m_names && !m_flags.namesLent && m_names->ref.loadRelaxed() == 1)
        return *m_names;
    Names* own = m_names ? new Names(*m_names) : new Names;
    if (!m_names)
        own->editorType = classEditorType();
    own->ref.storeRelaxed(1);
    if (m_names && !m_flags.namesLent && !m_names->ref.deref())
        delete m_names;
    m_names = own;
    m_flags.namesLent = false;
    return *m_names;
}

bool PropertyBase::setId(const QString& vsValue)
{
    // A held id is trimmed and not empty: the same text again (as every load gives it) is
    // taken as it stands.
    if (m_names && !m_names->id.isEmpty() && sameText(m_names->id, vsValue))
        return true;
    const QString id = trimSpaces(vsValue);
    if (id.isEmpty())
        return false;
    if (!m_names || !sameText(m_names->id, id))
        writableNames().id = id;
    return true;
}

bool PropertyBase::setIdToDisplay(const QString& vsValue)
{
    const bool held = m_names ? sameText(m_names->idToDisplay, vsValue) : vsValue.isNull();
    if (!held)
        writableNames().idToDisplay = vsValue;
    return true;
}

void PropertyBase::setPropertyEditorType(qint32 vValue)
{
    if (getPropertyEditorType() != vValue)
        writableNames().editorType = vValue;
}

void PropertyBase::setIsLocked(bool vbValue)
{
    m_flags.lockedEdit = vbValue;
    m_flags.lockedExpression = vbValue;
}

const QString PropertyBase::noText;
const QString PropertyBase::emptyText = QStringLiteral("");

Variant PropertyBase::getValue()
{
    return heldValue();
}

void PropertyBase::raiseNoValue() const
{
    throw RaisedError(NoValueError, QStringLiteral("Designer.") + className() + QStringLiteral(".getValue()"));
}

bool PropertyBase::setValue(const Variant& vvntValue, bool vbMayChangeValueState)
{
    // Counted once the value stands, so nothing read on the way is taken for current.
    const bool taken = assign(vvntValue, vbMayChangeValueState, mayDispatch());
    countSet();
    return taken;
}

inline bool PropertyBase::assign(const Variant& vvntValue, bool vbMayChangeValueState, bool offers)
{
    if (vvntValue.isEmpty() || vvntValue.isNull()) {
        if (vbMayChangeValueState)
            m_valueState = StateNoValue;
        return false;
    }
    try {
        Variant converted = convert(vvntValue);
        if (!offers || offered(converted)) {
            m_value = std::move(converted);
            m_valueState = StateHasValue;
            return true;
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "PropertyBase.setValue");
    }
    if (vbMayChangeValueState)
        m_valueState = StateNoValue;
    return false;
}

bool PropertyBase::offered(const Variant& converted)
{
    // On the stack, handed out without ownership: the event must not outlive the call.
    clsEventProperty event;
    event.init(std::static_pointer_cast<IObject>(weak_from_this().lock()), converted, QString());
    dispatchEvent(std::shared_ptr<IEvent>(std::shared_ptr<void>(), &event));
    return event.getAcceptNewValue();
}

bool PropertyBase::load(const QString& vsExpressionId, const QString* vsId, const Variant& vvntValue)
{
    // The three setters as the base has them, with the common case up front: a template
    // loads thousands of properties, each with the id its class gave it. The base's
    // dispatch refuses nothing, so nothing is offered.
    takeExpressionId(vsExpressionId);
    const bool idTaken = !vsId || PropertyBase::setId(*vsId);
    const bool valueTaken = takeWholeNumber(vvntValue) || assign(vvntValue, true, false);
    countSet();
    return idTaken && valueTaken;
}

bool PropertyBase::loadConverting(const QString& vsExpressionId, const QString* vsId, const Variant& vvntValue,
                                  Converted& converted)
{
    // The conversion depends on the value and the type alone.
    if (converted.type != m_valueType || converted.type == VarType::Empty) {
        const bool taken = load(vsExpressionId, vsId, vvntValue);
        if (taken) {
            converted.type = m_valueType;
            converted.value = m_value;
        }
        return taken;
    }
    takeExpressionId(vsExpressionId);
    const bool idTaken = !vsId || PropertyBase::setId(*vsId);
    m_value = converted.value;
    m_valueState = StateHasValue;
    countSet();
    return idTaken;
}

inline bool PropertyBase::takeWholeNumber(const Variant& vvntValue)
{
    // Saved positions, sizes and codes are nearly all whole-number texts, which read alike
    // under every regional setting: the Long and Single conversions are spared the round
    // trip through a converted variant. Any other text takes the conversion.
    const QString* text = vvntValue.text();
    const VarType type = m_valueType;
    if (!text || (type != VarType::Long && type != VarType::Single))
        return false;
    const std::optional<double> whole = wholeNumber(*text);
    if (!whole)
        return false;
    if (type == VarType::Single) {
        m_value = Variant(static_cast<float>(*whole));
    } else {
        // One out of range raises in the conversion, as it must.
        if (*whole < double(std::numeric_limits<qint32>::min()) || *whole > double(std::numeric_limits<qint32>::max()))
            return false;
        m_value = Variant(static_cast<qint32>(*whole));
    }
    m_valueState = StateHasValue;
    return true;
}

bool PropertyBase::setValueState(qint32 vValue)
{
    m_valueState = vValue;
    countSet();
    return true;
}
