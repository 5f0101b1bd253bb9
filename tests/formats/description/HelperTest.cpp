#include "formats/description/Helper.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

// Only an exact "0" turns a condition off; entries already there are overwritten, the
// others kept; each entry is logged.
TEST(HelperTest, SessionParamsAreOffOnlyForAnExactZero)
{
    SettingsDir settings;
    SettingsDir::writeFile(0, "[sessions]\n[sessions/params]\nOFF=0\nONE=1\nYES=yes\nDOUBLE=00\nEMPTY=\nKEPT=0\n"
                              "[other]\nELSEWHERE=1\n");
    BoolHash params = {{"KEPT", true}, {"MINE", false}};
    LogCapture capture;
    Helper::getSessionParams(params);
    const BoolHash expected = {{"OFF", false}, {"ONE", true}, {"YES", true},   {"DOUBLE", true},
                               {"EMPTY", true}, {"KEPT", false}, {"MINE", false}};
    EXPECT_EQ(params, expected);
    EXPECT_EQ(capture.countContaining("Helper::getProjectParams() "), 6u);
    EXPECT_TRUE(capture.contains("Helper::getProjectParams() OFF = 0"));
    EXPECT_TRUE(capture.contains("Helper::getProjectParams() EMPTY = 1"));

    BoolHash untouched = {{"A", true}};
    Helper::getProjectParams(untouched, "/no/such/group/");
    EXPECT_EQ(untouched, (BoolHash{{"A", true}}));
}
