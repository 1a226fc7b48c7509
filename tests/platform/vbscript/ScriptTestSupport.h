#pragma once

#include "Dispatch.h"
#include "RaisedError.h"
#include "RegionalSettings.h"
#include "ScriptEngine.h"

#include <gtest/gtest.h>

#include <QMap>

// A data field as the designer's collections hand it to scripts.
class TestField : public Dispatch {
public:
    explicit TestField(Variant value) : m_value(std::move(value))
    {
        defineMethod(QStringLiteral("getValue"), {}, [this](VariantList&) { return m_value; });
    }
    QString typeName() const override { return QStringLiteral("clsDataField"); }

private:
    Variant m_value;
};

class TestFields : public Dispatch {
public:
    TestFields()
    {
        defineMethod(QStringLiteral("item"), {{QStringLiteral("key"), VarType::String, false, {}}}, [this](VariantList& a) {
            const auto it = m_fields.constFind(a[0].toString().toLower());
            if (it == m_fields.cend())
                throw RaisedError(5, QStringLiteral("clsDataFields.item"), QStringLiteral("no such field"));
            return Variant(std::static_pointer_cast<Dispatch>(*it));
        });
    }
    void set(const QString& name, Variant value) { m_fields.insert(name.toLower(), std::make_shared<TestField>(std::move(value))); }

private:
    QMap<QString, std::shared_ptr<TestField>> m_fields;
};

inline Dispatch::Param param(const char* name, VarType type = VarType::Variant)
{
    return {QString::fromLatin1(name), type, false, {}};
}

// A function library with typed and optional parameters.
class TestLibrary : public Dispatch {
public:
    TestLibrary()
    {
        defineMethod(QStringLiteral("IIf_"),
                     {param("c"), param("t"), param("f")},
                     [](VariantList& a) { return a[0].toBool() ? a[1] : a[2]; });
        defineMethod(QStringLiteral("sum"), {param("slot", VarType::Integer), param("v", VarType::Double)},
                     [this](VariantList& a) {
                         total += a[1].toDouble();
                         return Variant(total);
                     });
        defineMethod(QStringLiteral("pageNumber"), {}, [](VariantList&) { return Variant(qint16(3)); });
        defineMethod(QStringLiteral("pad"),
                     {param("s", VarType::String), {QStringLiteral("n"), VarType::Long, true, Variant(qint32(2))}},
                     [](VariantList& a) { return Variant(a[0].toString().repeated(a[1].toLong())); });
        defineMethod(QStringLiteral("fail"), {}, [](VariantList&) -> Variant {
            throw RaisedError(interfaceError(6800), QStringLiteral("Lib.fail()"), QStringLiteral("failed here"));
        });
        defineMethod(QStringLiteral("Left"), {param("s")}, [](VariantList&) { return Variant("mine"); });
        defineProperty(QStringLiteral("Nothingness"), [] { return Variant::nothing(); });
    }
    double total = 0;
};

class ScriptTest : public ::testing::Test {
protected:
    ScopedRegionalSettings english{RegionalSettings::english()};
    ScriptEngine engine;

    ScriptTest()
    {
        engine.setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 45, 250)); });
    }

    Variant eval(const QString& text) { return engine.evaluate(text); }

    // The number of the error that evaluating the text raises; 0 when it raises none.
    qint32 errorOf(const QString& text)
    {
        try {
            engine.evaluate(text);
        } catch (const RaisedError& e) {
            return e.number;
        }
        return 0;
    }
};

struct Case {
    const char* text;
    Variant expected;
};

inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.text;
}

// Same kind and value, with a readable message.
#define EXPECT_VARIANT(actual, expected)                                                                     \
    do {                                                                                                     \
        const Variant a_ = (actual), e_ = (expected);                                                         \
        EXPECT_TRUE(a_.identical(e_)) << "got " << a_.debugText().toStdString() << ", expected "             \
                                      << e_.debugText().toStdString();                                       \
    } while (false)
