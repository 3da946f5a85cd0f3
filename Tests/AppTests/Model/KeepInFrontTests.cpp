/*
 * Pins the raw strings of the KeepInFront values, how the old on/off switch maps to them, and what
 * floats answers for each value with its flag true and false.
 */
#include "Model/KeepInFront.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TEST(KeepInFront, rawValuesAreExactAndCaseSensitive)
{
    for (KeepInFront value : {KeepInFront::never, KeepInFront::whenDocked, KeepInFront::always})
        EXPECT_EQ(keepInFrontFromRaw(toRaw(value)), value);
    EXPECT_EQ(toRaw(KeepInFront::whenDocked), "whenDocked");
    // Near misses in case, a leading space and the empty string must give nullopt, with no
    // fallback to a default value.
    for (const char* raw : {"WhenDocked", "whendocked", "WHENDOCKED", "Always", " never", ""})
        EXPECT_EQ(keepInFrontFromRaw(QString::fromUtf8(raw)), std::nullopt) << raw;
}

TEST(KeepInFront, oldSwitchAndFloating)
{
    EXPECT_EQ(keepInFrontFromOldSwitch(false), KeepInFront::whenDocked);
    EXPECT_EQ(keepInFrontFromOldSwitch(true), KeepInFront::always);
    EXPECT_FALSE(floats(KeepInFront::never, true));
    EXPECT_FALSE(floats(KeepInFront::never, false));
    EXPECT_TRUE(floats(KeepInFront::whenDocked, true));
    EXPECT_FALSE(floats(KeepInFront::whenDocked, false));
    EXPECT_TRUE(floats(KeepInFront::always, true));
    EXPECT_TRUE(floats(KeepInFront::always, false));
}

}  // namespace
