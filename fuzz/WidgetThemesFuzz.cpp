// Arbitrary bytes as the widget theme file, which users edit by hand: loading either fails
// and leaves the theme list as it was, or appends themes that every lookup, name list and
// colour list can walk, and the widgets' lookup still finds a theme for any name.
#include "toolkit/drawing/ThemeAble.h"
#include "toolkit/drawing/ThemesHelper.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>

namespace
{
class FuzzWidget : public ThemeAble
{
public:
    explicit FuzzWidget(WidgetThemeList* themes) { m_themes = themes; }
    void applyTheme(const WidgetThemeTable* theme) override
    {
        if (!theme)
            __builtin_trap();
        m_theme = theme;
    }
    void storeThemeName(const wxString&) override { m_themeNameStored = 1; }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const wxString path = fuzzTempPath("WidgetThemes.xml");
    if (!writeFuzzInput(path, data, size))
        return 0;

    ThemesHelper::releaseThemes();
    ThemesHelper::s_defaultThemeName = "Gold";
    const bool loaded = ThemesHelper::loadThemesFrom(path);
    if (!loaded && (!ThemesHelper::s_themes.empty() || ThemesHelper::s_defaultThemeName != "Gold"))
        __builtin_trap();

    wxArrayString names;
    ThemesHelper::getThemeNames(names);
    if (names.size() != ThemesHelper::s_themes.size())
        __builtin_trap();
    FuzzWidget widget(&ThemesHelper::s_themes);
    for (const wxString& name : names)
    {
        const WidgetThemeTable* theme = widget.getTheme(name);
        if (!theme || theme->m_name != name)
            __builtin_trap();
        wxArrayString colours;
        ThemesHelper::getColourDefineNames(&ThemesHelper::s_themes, name, colours);
        theme->getMixedPointerColour();
        widget.setTheme(name);
    }
    widget.selectTheme(ThemesHelper::s_defaultThemeName + "?");
    if (!widget.getTheme("no such theme"))
        __builtin_trap();
    ThemesHelper::releaseThemes();
    return 0;
}
