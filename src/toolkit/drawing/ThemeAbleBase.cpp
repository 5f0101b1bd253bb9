/*
 * Switches a theme by selecting it, then storing the requested name.
 */
#include "toolkit/drawing/ThemeAbleBase.h"

ThemeAbleBase::ThemeAbleBase() : m_themeName() {}

void ThemeAbleBase::setTheme(const wxString& name)
{
    selectTheme(name);
    storeThemeName(name);
}
