/*
 * Feeds hand-made argument lists, paths and rectangles to static functions of MyApp and compares
 * the answers with literal values. In the argument lists index 0 is the program path, so the first
 * argument that counts is at index 1. The window tests pass display sizes in as plain values, so
 * their results do not depend on the screen the tests run on.
 */
#include "application/startup/MyApp.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <vector>

namespace
{
wxArrayString args(std::initializer_list<const char*> items)
{
    wxArrayString a;
    for (const char* s : items)
        a.push_back(s);
    return a;
}

// Passes no base folder, so values come back as typed. The map starts empty, so its size counts
// just what this one call stored.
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
        // Asserted before the lookup, because find() on an empty map gives end(), which must not
        // be dereferenced.
        ASSERT_EQ(o.size(), 1u) << sw;
        EXPECT_EQ(o.find(sw)->second, "/data/run.quorlog");
    }
}

TEST(MyAppTest, OnlyTheFirstArgumentIsRead)
{
    // A switch with nothing after it is still stored, with an empty value, which keeps it distinct
    // from no switch at all.
    const wxStringToStringHashMap alone = parse({"prog", "-play"});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.find("-play")->second, "");

    const wxStringToStringHashMap two = parse({"prog", "-play", "a.quorlog", "-convert", "b.raw"});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two.find("-play")->second, "a.quorlog");

    EXPECT_TRUE(parse({"prog"}).empty());
    // A file in first place hides the switch behind it, and the next line shows that case matters.
    EXPECT_TRUE(parse({"prog", "/home/u/file.quorcfg", "-play", "x"}).empty());
    EXPECT_TRUE(parse({"prog", "-PLAY", "x"}).empty());
    EXPECT_TRUE(parse({"prog", "-other", "x"}).empty());
}

TEST(MyAppTest, ProgramDirectoryFromThePath)
{
    EXPECT_EQ(MyApp::programDirFromPath("/opt/quor/tunebench"), "/opt/quor");
    // A path that starts with a dot gives the working directory, whatever folder follows; a bare
    // name, below, gives an empty string.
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
    // Each axis is judged alone. With a width of 300, x is kept from -300 to 1279: -300 + 300 = 0
    // still passes, -301 + 300 = -1 does not. For y the range is -200 to 1023.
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

TEST(MyAppTest, ARelativeFileAfterASwitchIsTakenFromTheBaseFolder)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* expected; // the value of the first argument's switch
    };
    // The base folder is joined on and dots are resolved: "../raw/b.raw" climbs from /home/u/start
    // to /home/u. An absolute path ignores the base, and a missing value stays empty instead of
    // turning into the base folder.
    const Case cases[] = {
        {{"prog", "-play", "run.quorlog"}, "/home/u/start/run.quorlog"},
        {{"prog", "-play", "logs/run.quorlog"}, "/home/u/start/logs/run.quorlog"},
        {{"prog", "-convert", "../raw/b.raw"}, "/home/u/raw/b.raw"},
        {{"prog", "-play", "./a/./b.quorlog"}, "/home/u/start/a/b.quorlog"},
        {{"prog", "-play", "/data/run.quorlog"}, "/data/run.quorlog"},
        {{"prog", "-quickupload", "cfg.quorcfg"}, "/home/u/start/cfg.quorcfg"},
        {{"prog", "-play"}, ""},
    };
    for (const Case& c : cases)
    {
        // Filled by hand, since args() takes an initializer list and a vector cannot be turned
        // into one.
        wxArrayString a;
        for (const char* s : c.args)
            a.push_back(s);
        wxStringToStringHashMap options;
        MyApp::parseCommandLine(a, options, "/home/u/start");
        // The message names the file, or the switch in the case with two entries, where index 2
        // would be past the end.
        ASSERT_EQ(options.size(), 1u) << c.args[2 < c.args.size() ? 2 : 1];
        EXPECT_EQ(options.begin()->second, c.expected);
    }
    // Without a base folder the value stays as typed.
    EXPECT_EQ(parse({"prog", "-play", "logs/run.quorlog"}).find("-play")->second, "logs/run.quorlog");
}

TEST(MyAppTest, HelpAndVersionAnswerOnlyAsTheFirstArgument)
{
    EXPECT_EQ(MyApp::infoSwitchText(args({"/opt/qt/tunebench", "--version"})), "QuorTune 0.20.46 (2011.05.27)\n");
    // The usage line names the program by the last part of its path, and the argument after --help
    // changes nothing.
    const wxString help = MyApp::infoSwitchText(args({"/opt/qt/tunebench-console", "--help", "-play"}));
    EXPECT_TRUE(help.StartsWith("Usage: tunebench-console [SWITCH [FILE]]\n")) << help;
    for (const char* sw : {"-convert", "-play", "-quickupload", "-quickfirmwareupload", "-quickconfigupload",
                           "--help", "--version"})
        EXPECT_NE(help.find(wxString("  ") + sw + " "), wxString::npos) << sw;
    // The first entry spells out its type because the loop deduces the element type from it; bare
    // braces give nothing to deduce from.
    for (std::initializer_list<const char*> other :
         {std::initializer_list<const char*>{"prog"}, {"prog", "-play", "--help"}, {"prog", "--VERSION"},
          {"prog", "-h"}, {"prog", "x.quorlog", "--version"}})
        EXPECT_TRUE(MyApp::infoSwitchText(args(other)).empty());
}

TEST(MyAppTest, TheMainWindowsFirstPlace)
{
    const std::vector<wxRect> one = {{0, 0, 1280, 1024}};
    // A second display right of the first, and a primary one that does not start at 0, 0.
    const std::vector<wxRect> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    const std::vector<wxRect> small = {{0, 0, 800, 600}};
    const std::vector<wxRect> shifted = {{100, 200, 1280, 1024}};
    struct Case
    {
        const char* name;
        bool stored;
        wxRect rect;
        std::vector<wxRect> displays;
        wxRect expected;
    };
    // Centring takes half the spare room: (1280 - 1024) / 2 = 128, plus the display's origin, so
    // 100 + 128 = 228 on the shifted one. At x = 1500 on one display just x moves to 50. At x =
    // -800 the right edge is at 0 and nothing shows, so both axes move; so they do at y = -400,
    // though -400 + 500 leaves 100 rows on the display. An oversized window moved to 50 is cut to
    // what remains: 800 - 50 = 750 by 600 - 50 = 550. A stored size of zero counts as a first
    // start.
    const Case cases[] = {
        {"first start, centred", false, {}, one, {128, 128, 1024, 768}},
        {"first start, no larger than the display", false, {}, small, {0, 0, 800, 600}},
        {"first start on a shifted display", false, {}, shifted, {228, 328, 1024, 768}},
        {"stored and visible", true, {200, 100, 800, 500}, one, {200, 100, 800, 500}},
        {"stored, partly left of the display", true, {-300, 100, 800, 500}, one, {-300, 100, 800, 500}},
        {"stored right of the display", true, {1500, 100, 800, 500}, one, {50, 100, 800, 500}},
        {"stored on the second display", true, {1500, 100, 800, 500}, two, {1500, 100, 800, 500}},
        {"stored beyond both displays", true, {3500, 100, 800, 500}, two, {50, 100, 800, 500}},
        {"stored just left of the display", true, {-800, 100, 800, 500}, one, {50, 50, 800, 500}},
        {"stored above the display", true, {100, -400, 800, 500}, one, {50, 50, 800, 500}},
        {"stored off and larger than the display", true, {-3000, -3000, 2000, 1500}, small, {50, 50, 750, 550}},
        {"stored with no size", true, {100, 100, 0, 0}, one, {128, 128, 1024, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyApp::placeMainWindow(c.stored, c.rect, c.displays), c.expected) << c.name;
}
