#include "AggregationDataTextBox.h"
#include "ControlTestSupport.h"
#include "RegionalSettings.h"
#include "clsContainer.h"
#include "clsDataTextBoxControl.h"
#include "clsLabelControl.h"
#include "clsLoopContainer.h"
#include "clsPictureControl.h"

#include <functional>

namespace {

using ControlMaker = std::function<std::shared_ptr<ControlBase>()>;

template <class T>
ControlMaker control()
{
    return [] { return std::make_shared<T>(); };
}

constexpr PropertyKey allKeys[] = {
    PropertyKey::doublePrint, PropertyKey::fontColor,  PropertyKey::fontName,
    PropertyKey::fontSize,    PropertyKey::height,     PropertyKey::lineBreak,
    PropertyKey::mayGrowHorizontally,                  PropertyKey::mayGrowVertically,
    PropertyKey::mayShift,    PropertyKey::name,       PropertyKey::posLeft,
    PropertyKey::posTop,      PropertyKey::runtimeLock, PropertyKey::runtimeUse,
    PropertyKey::textJustification,                    PropertyKey::value,
    PropertyKey::visible,     PropertyKey::width,
};

// One saved property as a reader hands it over, twice in a row for the same key where
// a file repeats one.
struct Load {
    const char* value;
    const char* expressionId;
};

void expectSameProperties(const ControlBase& direct, const ControlBase& saved)
{
    for (const PropertyKey key : allKeys) {
        const PropertyBase* a = direct.heldProperty(key);
        const PropertyBase* b = saved.heldProperty(key);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a)
            continue;
        SCOPED_TRACE(ControlBase::keyName(key).toStdString());
        EXPECT_EQ(a->id(), b->id());
        EXPECT_EQ(a->expressionId(), b->expressionId());
        EXPECT_EQ(a->expressionId().isNull(), b->expressionId().isNull());
        ASSERT_EQ(a->value() == nullptr, b->value() == nullptr);
        if (a->value())
            EXPECT_TRUE(a->value()->identical(*b->value())) << a->value()->debugText().toStdString();
    }
}

} // namespace

// A load straight into the held property ends as the class's own load wherever one is
// taken: for every class and key, with and without an expression, a value converted before
// and one converted anew, a refused one, and a key the class does not hold.
TEST_F(ControlTest, ADirectLoadEndsAsTheClassesOwnLoad)
{
    const ControlMaker makers[] = {control<clsLabelControl>(),   control<clsDataTextBoxControl>(),
                                   control<AggregationDataTextBox>(), control<clsPictureControl>(),
                                   control<clsContainer>(),      control<clsLoopContainer>()};
    const std::vector<std::vector<Load>> sequences = {
        {{"12", ""}, {"12", ""}},
        {{"12", "D7"}, {"12", ""}},
        {{"True", ""}, {"x", ""}},
        {{"t1 D5", "D7"}, {"t1 D5", "D7"}},
        {{"2.5", ""}, {"-3", "D8"}},
        // An older point size, and an expression id with outer space.
        {{"10", ""}, {"20", ""}},
        {{"3", " D7 "}, {"3", ""}},
    };
    ScopedRegionalSettings english(RegionalSettings::english());
    int directLoads = 0;
    for (const PropertyKey key : allKeys) {
        const QString name = ControlBase::keyName(key);
        for (const auto& sequence : sequences) {
            for (size_t m = 0; m < std::size(makers); ++m) {
                SCOPED_TRACE(name.toStdString() + " class " + std::to_string(m) + " first " + sequence.front().value);
                const auto direct = makers[m]();
                const auto saved = makers[m]();
                PropertyBase::Converted directConverted;
                PropertyBase::Converted savedConverted;
                for (const Load& load : sequence) {
                    const Variant value(QString::fromUtf8(load.value));
                    const QString expressionId = QString::fromUtf8(load.expressionId);
                    if (!ControlBase::loadsDirectly(key, expressionId))
                        continue;
                    ++directLoads;
                    EXPECT_EQ(direct->loadDirectly(key, name, value, expressionId, directConverted),
                              saved->loadSaved(key, name, value, expressionId, false, savedConverted));
                }
                expectSameProperties(*direct, *saved);
            }
        }
    }
    EXPECT_GT(directLoads, 0);
}
