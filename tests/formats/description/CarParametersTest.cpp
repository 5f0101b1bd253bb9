#include "formats/description/CarParameters.h"
#include "formats/description/Helper.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<CarParameters> carFromSettings(const std::string& torqueGroup)
{
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\n" + torqueGroup + "[other]\nmass=1\n");
    return std::unique_ptr<CarParameters>(Helper::createCarParameters());
}
}

TEST(CarParametersTest, AnEmptyGroupGivesTheDefaultCarAndRatioOneForEveryGear)
{
    SettingsDir settings;
    std::unique_ptr<CarParameters> car = carFromSettings("");
    EXPECT_DOUBLE_EQ(0.3, car->getWheelRadius());
    EXPECT_DOUBLE_EQ(0.2943, car->getANull());
    EXPECT_DOUBLE_EQ(500, car->getFNull());
    EXPECT_DOUBLE_EQ(1600, car->getMass());
    ASSERT_NE(nullptr, car->getParams());
    EXPECT_TRUE(car->getParams()->empty());
    for (const char* gear : {"1", "3", "6", "", "x"})
    {
        car->setGear(gear);
        EXPECT_DOUBLE_EQ(1.0, car->getGearRatio()) << gear;
    }
    // The settings' current group is left as it was for the other readers.
    EXPECT_EQ("/", SettingsDir::settings()->getPath());
}

// Values are arithmetic texts; one that cannot be worked out keeps the default and says why.
TEST(CarParametersTest, ValuesAreExpressionsAndFailuresKeepTheDefault)
{
    SettingsDir settings;
    struct Case
    {
        const char* text;
        double mass;
        const char* logged;
    };
    const Case cases[] = {
        {"1500+100", 1600, nullptr},
        {"(700+100)*2", 1600, nullptr},
        {"1250", 1250, nullptr},
        {"1600/0", 1600, "Helper::getSessionTorqueParam() Eval ZeroDivideException"},
        {"heavy*2", 1600, "Helper::getSessionTorqueParam() Eval Syntax error: "},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_DOUBLE_EQ(c.mass, Helper::getSessionTorqueParam(c.text, 1600)) << c.text;
        if (c.logged)
            EXPECT_EQ(1u, log.countContaining(c.logged)) << c.text;
        else
            EXPECT_EQ(0u, log.countContaining("Helper::getSessionTorqueParam()")) << c.text;
    }
    // The syntax line carries the calculator's own message after the prefix.
    LogCapture log;
    Helper::getSessionTorqueParam("heavy*2", 1600);
    bool withMessage = false;
    for (const LogCapture::Line& line : log.lines())
        if (line.text.StartsWith("Helper::getSessionTorqueParam() Eval Syntax error: ") &&
            line.text.length() > wxString("Helper::getSessionTorqueParam() Eval Syntax error: ").length())
            withMessage = true;
    EXPECT_TRUE(withMessage);

    std::unique_ptr<CarParameters> car = carFromSettings("mass=1500+100\nwheelRadius=0.25\nfNull=1/0\n");
    EXPECT_DOUBLE_EQ(1600, car->getMass());
    EXPECT_DOUBLE_EQ(0.25, car->getWheelRadius());
    EXPECT_DOUBLE_EQ(500, car->getFNull());
    EXPECT_DOUBLE_EQ(1600, Helper::getTorqueParam("missing", 1600));
}

TEST(CarParametersTest, GearsSelectTheirRatioAndTheTorqueFollowsIt)
{
    SettingsDir settings;
    std::unique_ptr<CarParameters> car = carFromSettings("3=1.32*4.1\n4=oops\n");
    car->setGear("3");
    EXPECT_DOUBLE_EQ(5.412, car->getGearRatio());
    car->setGear("4");
    EXPECT_DOUBLE_EQ(1.0, car->getGearRatio());
    car->setGear("7");
    EXPECT_DOUBLE_EQ(1.0, car->getGearRatio());
    // Reference figures from python3: 0.3 * (0.2943 * 1600 + 500), and at 5.412 with
    // 1000 rpm/s a = 5.8019, F = 10253.95.
    EXPECT_NEAR(291.264, car->getEngineTorque(0), 1e-9);
    car->setGear("3");
    EXPECT_NEAR(568.4010337543407, car->getEngineTorque(1000), 1e-9);

    // A copy keeps the ratio and the map it had; neither follows the source later.
    CarParameters copy(*car);
    car->setGear("7");
    car->setParams(new CarParameters::ParamMap{{"3", 2.0}});
    EXPECT_DOUBLE_EQ(5.412, copy.getGearRatio());
    copy.setGear("3");
    EXPECT_DOUBLE_EQ(5.412, copy.getGearRatio());
    CarParameters assigned;
    assigned = copy;
    copy.setParams(nullptr);
    assigned.setGear("3");
    EXPECT_DOUBLE_EQ(5.412, assigned.getGearRatio());
    EXPECT_EQ(2u, assigned.getParams()->size());
}

TEST(CarParametersTest, PrintWritesTheHeaderAndOneLinePerEntryWithKeysAsData)
{
    SettingsDir settings;
    LogCapture log;
    std::unique_ptr<CarParameters> car =
        carFromSettings("wheelRadius=0.3\naNull=0.2943\nfNull=500\nmass=1600\n1=3.5\n%s%d=2\n");
    EXPECT_EQ(1u, log.count("--------------CarParameters::print()--------------------"));
    EXPECT_EQ(1u, log.count("wheelradius= 0.300000, aNull=0.294300, fNull= 500.000000, mass= 1600.000000 "));
    EXPECT_EQ(6u, log.countContaining("key = "));
    EXPECT_EQ(1u, log.count("key = %s%dvalue = 2.000000"));
    EXPECT_EQ(1u, log.count("key = 1value = 3.500000"));
}
