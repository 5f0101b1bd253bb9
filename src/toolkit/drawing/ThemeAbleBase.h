#pragma once

#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"

#include <wx/menu.h>
#include <wx/string.h>

#include <cstdint>

// The theme state a widget carries beside its window base: the list it chooses from, the
// current theme, its themes menu and its own theme name.
class ThemeAbleBase
{
public:
    ThemeAbleBase();
    virtual ~ThemeAbleBase() = default;

    // The widget makes the table its current theme and redraws with it.
    virtual void applyTheme(const WidgetThemeTable* theme) = 0;
    virtual void selectTheme(const wxString& name) = 0;
    // The widget records the name in its own settings and sets m_themeNameStored.
    virtual void storeThemeName(const wxString& name) = 0;
    // Applied first, then stored.
    virtual void setTheme(const wxString& name);
    virtual wxString getThemeName() = 0;
    virtual uint8_t getThemeFlag() { return m_themeFlag; }
    virtual uint8_t isThemeNameStored() { return m_themeNameStored; }

protected:
    // Not owned: the list is ThemesHelper's, the menu the widget's.
    WidgetThemeList* m_themes = nullptr;
    const WidgetThemeTable* m_theme = nullptr;
    uint8_t m_themeFlag = 0;
    wxMenu* m_themeMenu = nullptr;
    wxString m_themeName;
    uint8_t m_themeNameStored = 0;
};
