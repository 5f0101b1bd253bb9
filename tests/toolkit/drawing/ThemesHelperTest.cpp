/*
 * Checks ThemesHelper from the theme XML to the finished menu: loading, the values each element
 * sets, name lookups and the menus built from the list. The themes and the default name are static
 * and every successful load appends to the list, so the fixture releases the themes before and
 * after each test. Most tests write a small XML text into a temporary directory and load it;
 * others go through DirHelper's directories or read the program's own theme file. The menu tests
 * pass events straight to a sink object to see that its handler was connected.
 */
#include "toolkit/drawing/ThemesHelper.h"

#include "foundation/common/DirHelper.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/menu.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ThemesHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Themes left by an earlier test would add to the counts and shift the indexes the tests
        // rely on.
        ThemesHelper::releaseThemes();
        ThemesHelper::s_defaultThemeName = "Gold";
    }
    void TearDown() override { ThemesHelper::releaseThemes(); }

    // Loads the XML as the theme file of a file of its own.
    bool load(const std::string& xml)
    {
        const wxString path = dir.file("WidgetThemes.xml");
        TempDir::writeText(path, xml);
        return ThemesHelper::loadThemesFrom(path);
    }

    // One theme whose body is the given elements.
    const WidgetThemeTable& loadOne(const std::string& body)
    {
        // Static, so that the failure path has something to return by reference.
        static const WidgetThemeTable none;
        // Exactly one theme must be in the list afterwards. As loads append, a test that calls
        // this twice has to release the themes in between.
        if (!load("<WidgetThemes><Theme name=\"T\">" + body + "</Theme></WidgetThemes>") ||
            ThemesHelper::s_themes.size() != 1)
        {
            // ADD_FAILURE records the failure and goes on; an ASSERT macro cannot be used in a
            // function that returns a value.
            ADD_FAILURE() << body;
            return none;
        }
        // The reference leads into the shared list, so read it before the next releaseThemes.
        return *ThemesHelper::s_themes[0];
    }

    TempDir dir;
};

std::vector<wxString> listOf(const wxArrayString& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}

// Receives the menu events, counting them and keeping the user data of the latest one.
class MenuSink : public wxEvtHandler
{
public:
    void onTheme(wxCommandEvent& event)
    {
        ++calls;
        lastUserData = event.GetEventUserData();
    }
    int calls = 0;
    wxObject* lastUserData = nullptr;
};
}

TEST_F(ThemesHelperTest, TheRootNamesTheDefaultThemeGoldWhenItDoesNot)
{
    ASSERT_TRUE(load("<WidgetThemes><Theme name=\"A\"/><Other/><Theme/></WidgetThemes>"));
    EXPECT_EQ(ThemesHelper::s_defaultThemeName, "Gold");
    // The unknown element is skipped, while the Theme without a name attribute still counts as a
    // theme.
    ASSERT_EQ(ThemesHelper::s_themes.size(), 2u);
    EXPECT_EQ(ThemesHelper::s_themes[0]->m_name, "A");
    EXPECT_EQ(ThemesHelper::s_themes[1]->m_name, "");

    // No release before this load: its theme is added as the third one, but its default name
    // replaces the former.
    ASSERT_TRUE(load("<WidgetThemes default=\"Blue\"><Theme name=\"Blue\"/></WidgetThemes>"));
    EXPECT_EQ(ThemesHelper::s_defaultThemeName, "Blue");
    wxArrayString names;
    ThemesHelper::getThemeNames(names);
    EXPECT_EQ(listOf(names), (std::vector<wxString>{"A", "", "Blue"}));
}

TEST_F(ThemesHelperTest, TheConfigDirectoryHoldsTheThemeFile)
{
    TempDir program;
    // The variable is set before DirHelper::init and cleared only after loading, so the test's
    // directory is in force for the whole round.
    setenv("QUORDIR_RW", dir.path().utf8_str(), 1);
    DirHelper::init(program.path());
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + ThemesHelper::s_themeFileName,
                       "<WidgetThemes default=\"X\"><Theme name=\"X\"/></WidgetThemes>");
    EXPECT_TRUE(ThemesHelper::loadThemes());
    // Cleared ahead of the ASSERT below, which leaves the test when it fails and would otherwise
    // let the variable reach later tests.
    unsetenv("QUORDIR_RW");
    ASSERT_EQ(ThemesHelper::s_themes.size(), 1u);
    EXPECT_EQ(ThemesHelper::s_themes[0]->m_name, "X");
}

TEST_F(ThemesHelperTest, TheProgramsOwnThemesServeAFreshWritableTree)
{
    TempDir program;
    ASSERT_TRUE(wxMkdir(program.file("config")));
    // At first only the program's directory has a theme file, so the load has to fall back to it.
    TempDir::writeText(program.file("config/WidgetThemes.xml"),
                       "<WidgetThemes default=\"Shipped\"><Theme name=\"Shipped\"/></WidgetThemes>");
    setenv("QUORDIR_RW", dir.path().utf8_str(), 1);
    DirHelper::init(program.path());
    EXPECT_TRUE(ThemesHelper::loadThemes());
    ASSERT_EQ(ThemesHelper::s_themes.size(), 1u);
    EXPECT_EQ(ThemesHelper::s_themes[0]->m_name, "Shipped");

    // The user's own file wins once it is there.
    ThemesHelper::releaseThemes();
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + ThemesHelper::s_themeFileName,
                       "<WidgetThemes default=\"Mine\"><Theme name=\"Mine\"/></WidgetThemes>");
    EXPECT_TRUE(ThemesHelper::loadThemes());
    unsetenv("QUORDIR_RW");
    // One theme and not two: the program's file is not read in addition to the user's.
    ASSERT_EQ(ThemesHelper::s_themes.size(), 1u);
    EXPECT_EQ(ThemesHelper::s_themes[0]->m_name, "Mine");
    EXPECT_EQ(ThemesHelper::s_defaultThemeName, "Mine");
}

TEST_F(ThemesHelperTest, TheShippedFileHoldsItsDefaultThemeWithColours)
{
    ASSERT_TRUE(ThemesHelper::loadThemesFrom(TestPaths::program("/config/WidgetThemes.xml")));
    const WidgetThemeTable* fallback = ThemesHelper::findTheme(&ThemesHelper::s_themes, ThemesHelper::s_defaultThemeName);
    // The default name in the file has to match one of its own themes, or a lookup of an unknown
    // name could not end there.
    ASSERT_NE(fallback, nullptr) << ThemesHelper::s_defaultThemeName;
    for (const WidgetThemeTable* theme : ThemesHelper::s_themes)
    {
        // A colour that is absent or cannot be parsed stays invalid, so IsOk catches both a
        // forgotten and a mistyped entry.
        EXPECT_TRUE(theme->m_faceBackground.IsOk()) << theme->m_name;
        EXPECT_TRUE(theme->m_facePointer.IsOk()) << theme->m_name;
        EXPECT_TRUE(theme->m_textValue.IsOk()) << theme->m_name;
        EXPECT_TRUE(theme->m_textTitle.IsOk()) << theme->m_name;
        EXPECT_GT(theme->m_borderWidth, 0.0) << theme->m_name;
        EXPECT_FALSE(theme->m_colorDefines.empty()) << theme->m_name;
        // Bar gauges light their segments in "normal" over "inactive": both must stand out.
        const auto lit = theme->m_colorDefines.find("normal");
        const auto unlit = theme->m_colorDefines.find("inactive");
        // Both must be found before they are used below, since reading through an end iterator is
        // undefined.
        ASSERT_NE(lit, theme->m_colorDefines.end()) << theme->m_name;
        ASSERT_NE(unlit, theme->m_colorDefines.end()) << theme->m_name;
        // Sums the differences of the three channels, from 0 for equal colours to 765 for black
        // against white; alpha is left out. For example (10,20,30) and (50,60,70) are 120 apart,
        // which just fails the limit of 120.
        const auto apart = [](const wxColour& a, const wxColour& b) {
            return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
        };
        EXPECT_GT(apart(lit->second, unlit->second), 120) << theme->m_name;
        EXPECT_GT(apart(lit->second, theme->m_faceBackground), 120) << theme->m_name;
        // An unlit segment may be faint against the face, so a much smaller distance is enough
        // here.
        EXPECT_GT(apart(unlit->second, theme->m_faceBackground), 20) << theme->m_name;
    }
}

TEST_F(ThemesHelperTest, BorderWidthIsTheLeadingNumber)
{
    // The attribute read is spelled "borderwith"; the row with "borderwidth" keeps the preset 0.1,
    // as do a missing element and a missing attribute. Text without a leading number gives 0,
    // "2.5px" gives 2.5, and of two elements the later one counts.
    const struct
    {
        const char* body;
        double width;
    } rows[] = {{"", 0.1},
                {"<ScaleRatios/>", 0.1},
                {"<ScaleRatios borderwith=\"x\"/>", 0.0},
                {"<ScaleRatios borderwith=\"2.5px\"/>", 2.5},
                {"<ScaleRatios borderwidth=\"3\"/>", 0.1},
                {"<ScaleRatios borderwith=\"1\"/><ScaleRatios borderwith=\"4\"/>", 4.0}};
    for (const auto& row : rows)
    {
        // loadOne accepts a list of exactly one theme, so the previous row's theme has to go
        // first.
        ThemesHelper::releaseThemes();
        EXPECT_DOUBLE_EQ(loadOne(row.body).m_borderWidth, row.width) << row.body;
    }
}

TEST_F(ThemesHelperTest, FlagsAreIntegersOtherThanZero)
{
    const WidgetThemeTable& plain = loadOne("<Showns/>");
    // With the attributes absent the presets remain: pointerAA is off, the other three are on.
    EXPECT_EQ(plain.m_pointerAA, 0);
    EXPECT_EQ(plain.m_border3d, 1);
    EXPECT_EQ(plain.m_innerButton3d, 1);
    EXPECT_EQ(plain.m_bmpBorder, 1);
    ThemesHelper::releaseThemes();
    const WidgetThemeTable& set =
        loadOne("<Showns pointerAA=\"2\" border3d=\"0\" innerbutton3d=\"no\"/><QuorGaugeDigital bmpborder=\"0\"/>");
    // The flags are reduced to 0 or 1, so "2" becomes 1; "no" holds no number and counts as 0.
    EXPECT_EQ(set.m_pointerAA, 1);
    EXPECT_EQ(set.m_border3d, 0);
    EXPECT_EQ(set.m_innerButton3d, 0);
    EXPECT_EQ(set.m_bmpBorder, 0);
}

TEST_F(ThemesHelperTest, ColoursAreRgbaTextsOrNames)
{
    const WidgetThemeTable& theme =
        loadOne("<FaceColors background=\"rgba(10,20,30,40)\" border=\"red\" div=\"nonsense\"/>"
                "<TextColors value=\"rgba(1,2,3,4)\"/><ExpressionGrid link=\"blue\"/>");
    EXPECT_EQ(theme.m_faceBackground, wxColour(10, 20, 30, 40));
    EXPECT_EQ(theme.m_faceBackground.Alpha(), 40);
    EXPECT_EQ(theme.m_faceBorder, *wxRED);
    // A missing attribute (the pointer) and a text that names no colour (the div) have the same
    // outcome, an invalid colour.
    EXPECT_FALSE(theme.m_facePointer.IsOk());
    EXPECT_FALSE(theme.m_faceDiv.IsOk());
    EXPECT_EQ(theme.m_textValue, wxColour(1, 2, 3, 4));
    EXPECT_FALSE(theme.m_textTitle.IsOk());
    EXPECT_EQ(theme.m_gridLink, *wxBLUE);
    EXPECT_FALSE(theme.m_gridInactive.IsOk());
}

TEST_F(ThemesHelperTest, ARepeatedColourDefineKeepsTheSecondColour)
{
    ASSERT_TRUE(load("<WidgetThemes><Theme name=\"T\">"
                     "<ColorDefine name=\"needle\" value=\"red\"/>"
                     "<ColorDefine name=\"needle\" value=\"rgba(1,2,3,4)\"/>"
                     "<ColorDefine name=\"\" value=\"blue\"/>"
                     "<ColorDefine name=\"\" value=\"\"/>"
                     "<ColorDefine name=\"unset\"/>"
                     "</Theme><Theme name=\"T\"><ColorDefine name=\"other\" value=\"red\"/></Theme></WidgetThemes>"));
    const ColourDefineHash& defines = ThemesHelper::s_themes[0]->m_colorDefines;
    ASSERT_EQ(defines.size(), 3u);
    ASSERT_TRUE(defines.find("needle") != defines.end() && defines.find("") != defines.end() &&
                defines.find("unset") != defines.end());
    // The first value, red, has been replaced by the later one.
    EXPECT_EQ(defines.find("needle")->second, wxColour(1, 2, 3, 4));
    EXPECT_EQ(defines.find("")->second, *wxBLUE);
    EXPECT_FALSE(defines.find("unset")->second.IsOk());

    wxArrayString names;
    ThemesHelper::getColourDefineNames(&ThemesHelper::s_themes, "T", names);
    // The names come out of a hash, whose order is not fixed, so they are sorted before the
    // comparison.
    names.Sort();
    // The second theme named T also has a define, "other". It is missing here because the lookup
    // stops at the first match.
    EXPECT_EQ(listOf(names), (std::vector<wxString>{"", "needle", "unset"}));
    wxArrayString none;
    // Neither a name in the wrong case nor a null list adds any name.
    ThemesHelper::getColourDefineNames(&ThemesHelper::s_themes, "t", none);
    ThemesHelper::getColourDefineNames(nullptr, "T", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ThemesHelperTest, TheMixedPointerIsHalfwayAndOpaque)
{
    WidgetThemeTable theme;
    theme.m_faceBackground = wxColour(200, 100, 0);
    theme.m_facePointer = wxColour(101, 51, 255, 12);
    const wxColour mixed = theme.getMixedPointerColour();
    // Each channel is the mean, rounded down: (200+101)/2 = 150, (100+51)/2 = 75 and (0+255)/2 =
    // 127. The pointer's alpha of 12 has no influence.
    EXPECT_EQ(mixed, wxColour(150, 75, 127, 255));
    EXPECT_EQ(mixed.Alpha(), 255);
}

TEST_F(ThemesHelperTest, ABadFileReturnsFalseAndKeepsTheList)
{
    ASSERT_TRUE(load("<WidgetThemes default=\"Kept\"><Theme name=\"Kept\"/></WidgetThemes>"));
    // Text that is no XML, a wrong root element, an element left open and an empty file. The wrong
    // root carries a default of its own, which must not be taken over.
    for (const std::string& bad : {std::string("not xml at all"), std::string("<Themes default=\"X\"/>"),
                                   std::string("<WidgetThemes><Theme name=\"open\">"), std::string("")})
    {
        // A new capture for each round, so the count of one message below belongs to this load
        // alone.
        LogCapture log;
        EXPECT_FALSE(load(bad)) << bad;
        EXPECT_EQ(ThemesHelper::s_themes.size(), 1u) << bad;
        EXPECT_EQ(ThemesHelper::s_defaultThemeName, "Kept") << bad;
        EXPECT_EQ(log.countContaining("ThemesHelper::loadThemes()"), 1u) << bad;
    }
    LogCapture log;
    EXPECT_FALSE(ThemesHelper::loadThemesFrom(dir.file("missing.xml")));
    EXPECT_TRUE(log.contains("ThemesHelper::loadThemes() cannot read the theme file " + dir.file("missing.xml")));
}

TEST_F(ThemesHelperTest, MenusHaveRadioItemsWithTheCurrentOneChecked)
{
    ASSERT_TRUE(load("<WidgetThemes><Theme name=\"One\"/><Theme name=\"Two\"/><Theme name=\"Three\"/></WidgetThemes>"));
    MenuSink sink;
    // Filled by createThemesMenu with one entry per item, keyed by the item's id. The entries
    // belong to the caller, who deletes them below.
    std::map<int, ThemeMenuEntry*> entries;
    std::unique_ptr<wxMenu> menu(ThemesHelper::createThemesMenu(&ThemesHelper::s_themes, &sink,
                                                                wxCommandEventHandler(MenuSink::onTheme),
                                                                nullptr, "Two", "tag", &entries));
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    const wxMenuItemList& items = menu->GetMenuItems();
    int index = 0;
    for (const wxMenuItem* item : items)
    {
        EXPECT_EQ(item->GetKind(), wxITEM_RADIO);
        EXPECT_EQ(item->IsChecked(), index == 1) << index;
        EXPECT_EQ(item->GetHelp(), "");
        // at() throws when an id has no entry, so a missing one fails the test.
        const ThemeMenuEntry* entry = entries.at(item->GetId());
        EXPECT_EQ(entry->themeName, item->GetItemLabelText());
        EXPECT_EQ(entry->tag, "tag");
        EXPECT_EQ(entry->current, index == 1);
        ++index;
    }
    for (auto& entry : entries)
        delete entry.second;

    // The items' selections reach the handler.
    wxCommandEvent selected(wxEVT_COMMAND_MENU_SELECTED, items[2]->GetId());
    sink.ProcessEvent(selected);
    EXPECT_EQ(sink.calls, 1);
}

TEST_F(ThemesHelperTest, CheckItemMenusCheckNothing)
{
    ASSERT_TRUE(load("<WidgetThemes><Theme name=\"One\"/><Theme name=\"Two\"/><Theme name=\"Three\"/></WidgetThemes>"));
    MenuSink sink;
    // wx deletes a connection's user data with it; the menu hands it on once.
    auto* userData = new wxObject();
    // The name "USE_CHECK_ITEM" is no theme here: passed as the current name, it switches the menu
    // to check items with none of them ticked.
    std::unique_ptr<wxMenu> menu(ThemesHelper::createThemesMenu(&ThemesHelper::s_themes, &sink,
                                                                wxCommandEventHandler(MenuSink::onTheme),
                                                                userData, "USE_CHECK_ITEM", "", nullptr));
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        EXPECT_EQ(item->GetKind(), wxITEM_CHECK);
        EXPECT_FALSE(item->IsChecked());
    }
    wxCommandEvent first(wxEVT_COMMAND_MENU_SELECTED, menu->GetMenuItems()[0]->GetId());
    sink.ProcessEvent(first);
    EXPECT_EQ(sink.lastUserData, userData);
    // Only the first item's connection is asked for the user data. If two connections held the
    // same object, it would be deleted twice.
    wxCommandEvent second(wxEVT_COMMAND_MENU_SELECTED, menu->GetMenuItems()[1]->GetId());
    sink.ProcessEvent(second);
    EXPECT_EQ(sink.calls, 2);
}

TEST_F(ThemesHelperTest, MoreThan255ThemesAndRepeatedLoadsAreAllListed)
{
    std::string xml = "<WidgetThemes>";
    for (int i = 0; i < 300; ++i)
        xml += "<Theme name=\"T" + std::to_string(i) + "\"/>";
    xml += "</WidgetThemes>";
    ASSERT_TRUE(load(xml));
    ASSERT_TRUE(load(xml));
    // Loading the same file twice gives 600 entries, because names already in the list are not
    // filtered out. T299 is found at 299 and again at 599.
    ASSERT_EQ(ThemesHelper::s_themes.size(), 600u);
    wxArrayString names;
    ThemesHelper::getThemeNames(names);
    ASSERT_EQ(names.size(), 600u);
    EXPECT_EQ(names[299], "T299");
    EXPECT_EQ(names[599], "T299");
    // The first copy wins.
    EXPECT_EQ(ThemesHelper::findTheme(&ThemesHelper::s_themes, "T299"), ThemesHelper::s_themes[299]);
    MenuSink sink;
    std::unique_ptr<wxMenu> menu(ThemesHelper::createThemesMenu(&ThemesHelper::s_themes, &sink,
                                                                wxCommandEventHandler(MenuSink::onTheme),
                                                                nullptr, "T280", "", nullptr));
    EXPECT_EQ(menu->GetMenuItemCount(), 600u);
    // T280 is in the menu twice, from entries 280 and 580, yet just one item may end up ticked.
    int checked = 0;
    for (const wxMenuItem* item : menu->GetMenuItems())
        if (item->IsChecked())
        {
            ++checked;
            EXPECT_EQ(item->GetItemLabelText(), "T280");
        }
    EXPECT_EQ(checked, 1);
}
