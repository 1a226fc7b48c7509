#include "ErrorOf.h"
#include "RegionalSettings.h"
#include "clsDataFields.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(DataField, AFreshFieldIsAnEmptyText)
{
    clsDataField f;
    EXPECT_EQ(f.getType(), 8);
    EXPECT_EQ(f.getTypeAsString(), QStringLiteral("Text"));
    EXPECT_TRUE(f.getValue().identical(Variant(QString())));
    EXPECT_EQ(f.getValueState(), 2);
    EXPECT_EQ(f.getSize(), 0);
}

TEST(DataField, TypesDefaultsAndValueChecks)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    struct Case {
        qint32 type;
        Variant value;
        bool taken;
    };
    const Case cases[] = {
        {5, Variant("12.5"), true}, // kept as the text it was given
        {5, Variant("abc"), false},
        {5, Variant(true), true},
        {7, Variant("2024-03-01"), true},
        {7, Variant("not a date"), false},
        {8, Variant(qint32(3)), true},
        {11, Variant("false"), true},
        {11, Variant("maybe"), false},
        {5, Variant::null(), false},
        {8, Variant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString());
        clsDataField f;
        ASSERT_TRUE(f.setType(c.type));
        const Variant before = f.getValue();
        EXPECT_EQ(f.setValue(c.value), c.taken);
        EXPECT_EQ(f.getValueState(), c.taken ? 0 : 2);
        EXPECT_TRUE(f.getValue().identical(c.taken ? c.value : before));
    }
}

TEST(DataField, SetTypeResetsTheValue)
{
    clsDataField f;
    ASSERT_TRUE(f.setType(5));
    EXPECT_TRUE(f.getValue().identical(Variant(0.0)));
    ASSERT_TRUE(f.setValue(Variant(qint32(12))));
    ASSERT_TRUE(f.setType(8));
    EXPECT_TRUE(f.getValue().identical(Variant(QString())));
    EXPECT_EQ(f.getValueState(), 2);

    ASSERT_TRUE(f.setValue(Variant("kept")));
    EXPECT_FALSE(f.setType(6));
    EXPECT_EQ(f.getType(), 8);
    EXPECT_EQ(f.getValueState(), 2);
    EXPECT_TRUE(f.getValue().identical(Variant("kept")));
    EXPECT_EQ(f.getTypeAsString(), QStringLiteral("Text"));

    ASSERT_TRUE(f.setType(7));
    EXPECT_EQ(f.getValue().toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(f.setType(11));
    EXPECT_TRUE(f.getValue().identical(Variant(false)));

    EXPECT_FALSE(f.setSize(-1));
    EXPECT_TRUE(f.setSize(0));
    EXPECT_TRUE(f.setValueState(7));
    EXPECT_EQ(f.getValueState(), 7);
}

TEST(DataFields, KeysAreTheNamesAsGiven)
{
    clsDataFields fields;
    EXPECT_TRUE(fields.add(QStringLiteral(" Total "), 5, Variant(qint32(3)), 10));
    const auto f = fields.item(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getId(), QStringLiteral("Total"));
    EXPECT_EQ(f->getSuppliedName(), QStringLiteral("Total"));
    EXPECT_EQ(fields.item(QStringLiteral("Total")), nullptr);
    EXPECT_EQ(fields.item(QStringLiteral(" total ")), f);

    EXPECT_TRUE(fields.add(QStringLiteral("name"), 8, Variant("a"), 5));
    EXPECT_TRUE(fields.add(QStringLiteral("NAME"), 8, Variant("b"), 5)); // replaces, now last
    fields.add(QStringLiteral("other"), 8, Variant("c"), 5);
    EXPECT_TRUE(fields.add(QStringLiteral("Name"), 8, Variant("d"), 5));
    EXPECT_EQ(fields.getCount(), 3);
    EXPECT_TRUE(fields.item(3)->getValue().identical(Variant("d")));

    EXPECT_FALSE(fields.add(QStringLiteral("  "), 8, Variant("x"), 1));
    EXPECT_FALSE(fields.add(QStringLiteral("x"), 6, Variant("x"), 1));
    EXPECT_EQ(fields.getCount(), 3);

    EXPECT_TRUE(fields.add(QStringLiteral("n"), 5, Variant("abc"), -3)); // taken, without value and size
    EXPECT_EQ(fields.item(QStringLiteral("n"))->getValueState(), 2);
    EXPECT_EQ(fields.item(QStringLiteral("n"))->getSize(), 0);
    EXPECT_TRUE(fields.add(QStringLiteral("m"), 11, Variant::null(), 1));
    EXPECT_TRUE(fields.item(QStringLiteral("m"))->getValue().identical(Variant(false)));

    EXPECT_EQ(fields.item(0), nullptr);
    EXPECT_FALSE(fields.remove(QStringLiteral("absent")));
    EXPECT_TRUE(fields.remove(1));
    EXPECT_EQ(fields.getCount(), 4);
}

TEST(DataFields, StateForAllAndCopies)
{
    clsDataFields fields;
    fields.add(QStringLiteral("a"), 5, Variant(qint32(1)), 3);
    fields.add(QStringLiteral("b"), 8, Variant(), 4);
    try {
        fields.setStateForAll(3);
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5100));
        EXPECT_EQ(e.source, QStringLiteral("Designer.clsDataFields.setStateForAll"));
    }
    EXPECT_EQ(fields.item(1)->getValueState(), 0);

    const auto copy = std::static_pointer_cast<clsDataFields>(fields.generateCopy(-1));
    ASSERT_EQ(copy->getCount(), 2);
    EXPECT_NE(copy->item(1), fields.item(1));
    EXPECT_TRUE(copy->item(QStringLiteral("a"))->getValue().identical(Variant(qint32(1))));
    EXPECT_EQ(copy->item(QStringLiteral("a"))->getSize(), 3);
    EXPECT_EQ(copy->item(QStringLiteral("b"))->getValueState(), 2);

    EXPECT_TRUE(fields.setStateForAll(1));
    EXPECT_EQ(fields.item(1)->getValueState(), 1);
    EXPECT_EQ(fields.item(2)->getValueState(), 1);
    EXPECT_EQ(errorOf([&] { fields.setStateForAll(-1); }), interfaceError(5100));
}
