#include "InterfaceCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Root {
    virtual ~Root() = default;
};
struct Named {
    virtual ~Named() = default;
    int name = 1;
};
struct Sized {
    virtual ~Sized() = default;
    int size = 2;
};
// Sized sits at another place in each class below; NamedOnly has none.
struct Shared : virtual Root {};
template <int N>
struct Padded : Shared, Named, Sized {
    char padding[N * 8] = {};
};
struct NamedOnly : Root, Named {};
struct SizedFirst : Sized, Named, virtual Root {};

std::vector<std::shared_ptr<Root>> objects()
{
    // More classes than the table keeps, so entries are replaced on the way.
    return {std::make_shared<Padded<1>>(), std::make_shared<Padded<2>>(), std::make_shared<Padded<3>>(),
            std::make_shared<Padded<4>>(), std::make_shared<Padded<5>>(), std::make_shared<Padded<6>>(),
            std::make_shared<Padded<7>>(), std::make_shared<NamedOnly>(),  std::make_shared<SizedFirst>(),
            std::make_shared<Padded<1>>()};
}

template <class To, class From>
void expectSameAsDynamic(const std::shared_ptr<From>& from)
{
    const auto expected = std::dynamic_pointer_cast<To>(from);
    const auto cast = interfaceCast<To>(from);
    EXPECT_EQ(cast.get(), expected.get()) << typeid(*from).name() << " to " << typeid(To).name();
    if (cast) {
        EXPECT_FALSE(cast.owner_before(from) || from.owner_before(cast)) << "shares the object's ownership";
    }
}
}

TEST(InterfaceCastTest, GivesWhatDynamicCastGivesForEveryClassAndAgainOnceKnown)
{
    const auto all = objects();
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& object : all) {
            expectSameAsDynamic<Named>(object);
            expectSameAsDynamic<Sized>(object);
            expectSameAsDynamic<Shared>(object);
            const auto named = std::dynamic_pointer_cast<Named>(object);
            if (named) {
                expectSameAsDynamic<Sized>(named);
                expectSameAsDynamic<Root>(named);
            }
        }
    }
}

TEST(InterfaceCastTest, NothingCastsToNothing)
{
    EXPECT_EQ(interfaceCast<Named>(std::shared_ptr<Root>()), nullptr);
}
