#include "startup/MyApp.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

namespace
{
wxArrayString args(std::initializer_list<const char*> items)
{
    wxArrayString a;
    for (const char* s : items)
        a.push_back(s);
    return a;
}

wxStringToStringHashMap parse(std::initializer_list<const char*> items)
{
    wxStringToStringHashMap options;
    MyApp::parseCommandLine(args(items), options);
    return options;
}
}

TEST(MyAppTest, VersionBanner)
{
    EXPECT_EQ(MyApp::getVersionText(), "QuorTune 0.20.46 (2011.05.27)");
}

TEST(MyAppTest, EachSwitchTakesTheNextArgument)
{
    for (const char* sw : {"-convert", "-play", "-quickupload", "-quickfirmwareupload", "-quickconfigupload"})
    {
        const wxStringToStringHashMap o = parse({"/opt/qt/tunebench", sw, "/data/run.quorlog"});
        ASSERT_EQ(o.size(), 1u) << sw;
        EXPECT_EQ(o.find(sw)->second, "/data/run.quorlog");
    }
}

TEST(MyAppTest, OnlyTheFirstArgumentIsRead)
{
    const wxStringToStringHashMap alone = parse({"prog", "-play"});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.find("-play")->second, "");

    const wxStringToStringHashMap two = parse({"prog", "-play", "a.quorlog", "-convert", "b.raw"});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two.find("-play")->second, "a.quorlog");

    EXPECT_TRUE(parse({"prog"}).empty());
    EXPECT_TRUE(parse({"prog", "/home/u/file.quorcfg", "-play", "x"}).empty());
    EXPECT_TRUE(parse({"prog", "-PLAY", "x"}).empty());
    EXPECT_TRUE(parse({"prog", "-other", "x"}).empty());
}

TEST(MyAppTest, ProgramDirectoryFromThePath)
{
    EXPECT_EQ(MyApp::programDirFromPath("/opt/quor/tunebench"), "/opt/quor");
    EXPECT_EQ(MyApp::programDirFromPath("./tunebench"), wxGetCwd());
    EXPECT_EQ(MyApp::programDirFromPath("../bin/tunebench"), wxGetCwd());
    EXPECT_EQ(MyApp::programDirFromPath("tunebench"), "");
}

TEST(MyAppTest, StoredPositionsOffTheDisplayMoveBackTo50)
{
    const wxSize display(1280, 1024);
    const wxSize window(300, 200);
    struct Case
    {
        wxPoint stored;
        wxPoint expected;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{1279, 1023}, {1279, 1023}},
        {{1280, 100}, {50, 100}},
        {{100, 1024}, {100, 50}},
        {{1280, 1024}, {50, 50}},
        {{-300, 100}, {-300, 100}},
        {{-301, 100}, {50, 100}},
        {{100, -200}, {100, -200}},
        {{100, -201}, {100, 50}},
        {{-301, -201}, {50, 50}},
        {{5000, -5000}, {50, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyApp::clampWindowPosition(c.stored, window, display), c.expected)
            << c.stored.x << "," << c.stored.y;
}

TEST(MyAppTest, AZeroSizedWindowIsOffTheDisplayFromMinusOne)
{
    EXPECT_EQ(MyApp::clampWindowPosition({0, 0}, {0, 0}, {1280, 1024}), wxPoint(0, 0));
    EXPECT_EQ(MyApp::clampWindowPosition({-1, -1}, {0, 0}, {1280, 1024}), wxPoint(50, 50));
}
