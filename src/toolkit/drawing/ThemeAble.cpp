/*
 * Resolves theme names against the widget's list and passes the table found to the widget's
 * applyTheme().
 */
#include "toolkit/drawing/ThemeAble.h"

ThemeAble::ThemeAble()
{
    m_themes = nullptr;
    m_theme = nullptr;
    m_themeFlag = 0;
    m_themeMenu = nullptr;
    m_themeName = wxString();
    m_themeNameStored = 0;
}

const WidgetThemeTable& ThemeAble::builtInTheme()
{
    static const WidgetThemeTable theme;
    return theme;
}

void ThemeAble::selectTheme(const wxString& name)
{
    // The tick follows the requested name, even when a fallback theme is applied below.
    if (m_themeMenu)
    {
        const int id = m_themeMenu->FindItem(name);
        if (id != wxNOT_FOUND)
            m_themeMenu->Check(id, true);
    }
    const WidgetThemeTable* theme = ThemesHelper::findTheme(m_themes, name);
    // getTheme() ends in the built-in table, so applyTheme() is not handed null.
    applyTheme(theme ? theme : getTheme(ThemesHelper::s_defaultThemeName));
}

wxString ThemeAble::getThemeName()
{
    if (m_themes && m_theme)
        return m_theme->m_name;
    return m_themeName;
}

const WidgetThemeTable* ThemeAble::getTheme(const wxString& name) const
{
    if (const WidgetThemeTable* theme = ThemesHelper::findTheme(m_themes, name))
        return theme;
    if (const WidgetThemeTable* theme = ThemesHelper::findTheme(m_themes, ThemesHelper::s_defaultThemeName))
        return theme;
    // The list may hold null entries, so the first real one is taken.
    if (m_themes)
        for (const WidgetThemeTable* theme : *m_themes)
            if (theme)
                return theme;
    return &builtInTheme();
}
