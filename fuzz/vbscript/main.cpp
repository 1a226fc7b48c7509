// The expression engine on any text, over a small object model like the designer's: every
// outcome is a value or a raised error, and evaluating the cached text again gives the
// same outcome. The clock stands still, so Now, Date, Time and Timer repeat; Rnd's state
// goes on from one evaluation to the next, so each starts from the same seed.
#include "FuzzSupport.h"

#include "Dispatch.h"
#include "RaisedError.h"
#include "ScriptEngine.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace {
// A data field and the page's global members, as scripts reach them.
class Field : public Dispatch {
public:
    explicit Field(Variant value) : m_value(std::move(value))
    {
        defineMethod(QStringLiteral("getValue"), {}, [this](VariantList&) { return m_value; });
        defineProperty(QStringLiteral("Value"), [this] { return m_value; }, [this](const Variant& v) { m_value = v; });
    }
    QString typeName() const override { return QStringLiteral("clsDataField"); }

private:
    Variant m_value;
};

class Page : public Dispatch {
public:
    Page()
    {
        defineMethod(QStringLiteral("item"), {{QStringLiteral("key"), VarType::String}}, [](VariantList& a) {
            const QString key = a[0].toString().toLower();
            if (key == QLatin1String("total"))
                return Variant(std::static_pointer_cast<Dispatch>(std::make_shared<Field>(Variant(12.5))));
            if (key == QLatin1String("name"))
                return Variant(std::static_pointer_cast<Dispatch>(std::make_shared<Field>(Variant("Ana"))));
            if (key == QLatin1String("none"))
                return Variant(std::static_pointer_cast<Dispatch>(std::make_shared<Field>(Variant::null())));
            throw RaisedError(5, QStringLiteral("clsDataFields.item"), QStringLiteral("no such field"));
        });
        defineMethod(QStringLiteral("sum"), {{QStringLiteral("slot"), VarType::Integer}, {QStringLiteral("v"), VarType::Double}},
                     [](VariantList& a) { return Variant(a[1].toDouble() * 2); });
        defineMethod(QStringLiteral("pageNumber"), {}, [](VariantList&) { return Variant(qint16(3)); });
        defineMethod(QStringLiteral("items"), {}, [](VariantList&) {
            return Variant(QList<Variant>{Variant(qint32(1)), Variant("two"), Variant::null()});
        });
    }
    QString typeName() const override { return QStringLiteral("clsTemplatePage"); }
};

QString outcome(ScriptEngine& engine, const QString& text)
{
    // A negative argument seeds the generator from its own bits.
    engine.evaluate(QStringLiteral("Rnd(-1)"));
    try {
        const Variant v = engine.evaluate(text);
        if (v.isObject() || v.isArray())
            return QStringLiteral("object or array");
        return QString::number(int(v.type())) + QLatin1Char(' ') + v.toString();
    } catch (const RaisedError& e) {
        return QStringLiteral("error %1 %2").arg(e.number).arg(e.source);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptEngine engine;
    engine.setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)); });
    engine.addObject(QStringLiteral("fields"), std::make_shared<Page>(), false);
    engine.addObject(QStringLiteral("page"), std::make_shared<Page>(), true);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString first = outcome(engine, text);
    const QString again = outcome(engine, text);
    if (first != again)
        FuzzSupport::fail("the same text evaluated twice gives two outcomes", text + QLatin1Char('\n') + first +
                                                                                  QLatin1Char('\n') + again);
    return 0;
}
