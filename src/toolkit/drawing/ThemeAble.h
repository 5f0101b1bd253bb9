#pragma once

#include "toolkit/drawing/ThemeAbleBase.h"

// The theme mix-in of the widgets: looks themes up by name and switches between them. The
// widget still supplies applyTheme and storeThemeName.
class ThemeAble : public ThemeAbleBase
{
public:
    ThemeAble();
    ~ThemeAble() override = default;

    // Ticks the name's item in the themes menu, then applies the theme of that name, or the
    // default theme when the list has none.
    void selectTheme(const wxString& name) override;
    // The current theme's name while a list is set, else the widget's own name.
    wxString getThemeName() override;
    // The first theme of exactly that name; else the default theme, else the list's first,
    // else a built-in theme: never null.
    const WidgetThemeTable* getTheme(const wxString& name) const;

    // The theme of widgets whose list is empty or missing.
    static const WidgetThemeTable& builtInTheme();
};
