#include "Variant.h"

#include "RaisedError.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

TEST(Variant, Smoke)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant("12.5").toDouble(), 12.5);
}
