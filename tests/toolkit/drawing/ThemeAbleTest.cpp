/*
 * Checks how a widget that mixes in ThemeAble finds a theme by name and takes it on. The fixture
 * owns three tables, Silver, Gold and Night, makes Gold the default name and hands the widget a
 * list of plain pointers to them. getTheme is tested by its result alone, while selectTheme and
 * setTheme are followed through ThemedWidget's overrides, whose call log shows what was applied or
 * stored and in which order.
 */
#include "toolkit/drawing/ThemeAble.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A widget's side of the mix-in: it records what it was asked to do.
class ThemedWidget : public ThemeAble
{
public:
    void applyTheme(const WidgetThemeTable* theme) override
    {
        m_theme = theme;
        // A null theme is logged as "null" instead of being dereferenced.
        calls.push_back("apply " + std::string(theme ? theme->m_name.utf8_str().data() : "null"));
    }
    void storeThemeName(const wxString& name) override
    {
        m_themeNameStored = 1;
        calls.push_back("store " + std::string(name.utf8_str().data()));
    }
    void attach(WidgetThemeList* themes, wxMenu* menu = nullptr)
    {
        m_themes = themes;
        m_themeMenu = menu;
    }
    void setOwnName(const wxString& name) { m_themeName = name; }
    void setFlag(uint8_t flag) { m_themeFlag = flag; }
    const WidgetThemeTable* current() const { return m_theme; }

    std::vector<std::string> calls;
};

class ThemeAbleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The default name is static and one test below changes it, so it is set again before each
        // test.
        ThemesHelper::s_defaultThemeName = "Gold";
        for (const char* name : {"Silver", "Gold", "Night"})
        {
            tables.push_back(std::make_unique<WidgetThemeTable>());
            tables.back()->m_name = name;
            themes.push_back(tables.back().get());
        }
        widget.attach(&themes);
    }

    // Owns what the list points to. The tables sit behind unique_ptr, so their addresses hold
    // while this vector grows, and being declared first they outlive the list and the widget.
    std::vector<std::unique_ptr<WidgetThemeTable>> tables;
    WidgetThemeList themes;
    ThemedWidget widget;
};
}

TEST_F(ThemeAbleTest, ANewMixInHoldsNothing)
{
    ThemedWidget fresh;
    EXPECT_EQ(fresh.current(), nullptr);
    EXPECT_EQ(fresh.getThemeFlag(), 0);
    EXPECT_EQ(fresh.isThemeNameStored(), 0);
    EXPECT_EQ(fresh.getThemeName(), "");
    fresh.setOwnName("Own");
    fresh.setFlag(1);
    EXPECT_EQ(fresh.getThemeName(), "Own");
    EXPECT_EQ(fresh.getThemeFlag(), 1);
}

TEST_F(ThemeAbleTest, LookupsMatchExactlyAndFallBackToTheDefault)
{
    EXPECT_EQ(widget.getTheme("Night"), themes[2]);
    EXPECT_EQ(widget.getTheme("Nobody"), themes[1]);
    // Case counts, and so does the full length: "night" and "Nigh" both miss Night and end at
    // Gold, index 1.
    EXPECT_EQ(widget.getTheme("night"), themes[1]);
    EXPECT_EQ(widget.getTheme("Nigh"), themes[1]);
    EXPECT_EQ(widget.getTheme(""), themes[1]);

    // Without the default theme the list's first stands in; without a list, the built-in one.
    ThemesHelper::s_defaultThemeName = "Missing";
    EXPECT_EQ(widget.getTheme("Nobody"), themes[0]);
    WidgetThemeList empty;
    widget.attach(&empty);
    EXPECT_EQ(widget.getTheme("Gold"), &ThemeAble::builtInTheme());
    widget.attach(nullptr);
    EXPECT_EQ(widget.getTheme("Gold"), &ThemeAble::builtInTheme());
    EXPECT_DOUBLE_EQ(ThemeAble::builtInTheme().m_borderWidth, 0.1);
}

TEST_F(ThemeAbleTest, SelectingTicksTheMenuAndAppliesTheTheme)
{
    wxMenu menu;
    for (const WidgetThemeTable* theme : themes)
        menu.AppendRadioItem(wxID_ANY, theme->m_name);
    widget.attach(&themes, &menu);
    widget.selectTheme("Night");
    EXPECT_EQ(widget.current(), themes[2]);
    EXPECT_TRUE(menu.GetMenuItems()[2]->IsChecked());
    EXPECT_EQ(widget.getThemeName(), "Night");

    widget.selectTheme("Unknown");
    EXPECT_EQ(widget.current(), themes[1]);
    // No item has that label, so the tick stays where it was.
    EXPECT_TRUE(menu.GetMenuItems()[2]->IsChecked());
    // Selecting only applies: no "store" entry appears, and the unknown name shows up as the
    // default theme.
    EXPECT_EQ(widget.calls, (std::vector<std::string>{"apply Night", "apply Gold"}));
}

TEST_F(ThemeAbleTest, SetThemeAppliesBeforeItStores)
{
    widget.setTheme("Silver");
    EXPECT_EQ(widget.calls, (std::vector<std::string>{"apply Silver", "store Silver"}));
    // The flag is raised by the widget's own storeThemeName, so it also proves that the override
    // ran.
    EXPECT_EQ(widget.isThemeNameStored(), 1);
    EXPECT_EQ(widget.getThemeName(), "Silver");
}

TEST_F(ThemeAbleTest, WithoutAListSelectingAppliesTheBuiltInTheme)
{
    ThemedWidget lonely;
    lonely.selectTheme("Gold");
    EXPECT_EQ(lonely.current(), &ThemeAble::builtInTheme());
    lonely.setOwnName("Mine");
    EXPECT_EQ(lonely.getThemeName(), "Mine");
}

TEST_F(ThemeAbleTest, LookupsReachThemesBeyondTheFirst255)
{
    std::vector<std::unique_ptr<WidgetThemeTable>> many;
    WidgetThemeList list;
    // An index cut to eight bits would turn 299 into 43 and 256 into 0, so both lookups would
    // return the wrong table.
    for (int i = 0; i < 300; ++i)
    {
        many.push_back(std::make_unique<WidgetThemeTable>());
        many.back()->m_name = wxString::Format("T%d", i);
        list.push_back(many.back().get());
    }
    widget.attach(&list);
    EXPECT_EQ(widget.getTheme("T299"), list[299]);
    EXPECT_EQ(widget.getTheme("T256"), list[256]);
    // The default, Gold, is not in this list either, which leaves the first entry.
    EXPECT_EQ(widget.getTheme("nothing"), list[0]);
}
