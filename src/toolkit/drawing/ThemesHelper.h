#pragma once

#include "toolkit/drawing/ThemeMenuEntry.h"
#include "toolkit/drawing/WidgetThemeTable.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <vector>

using WidgetThemeList = std::vector<WidgetThemeTable*>;

// The process-wide list of widget themes read from the theme file, with the menus and name
// lists built from it. The tables live until the program ends.
class ThemesHelper
{
public:
    // The shipped theme file is 4 KB.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    ThemesHelper() = default;
    virtual ~ThemesHelper() = default;

    // Appends the themes of the config directory's theme file, or of the program's own copy
    // when the writable tree has none; false, with the list and the default name as they
    // were, when the file is no theme file.
    static bool loadThemes();
    // The same for a file anywhere.
    static bool loadThemesFrom(const wxString& path);
    static void getThemeNames(wxArrayString& names);
    // One radio item per theme, the current one checked; with the current name
    // "USE_CHECK_ITEM" check items, none checked. Every item's selection goes to the handler.
    // wx owns the user data of a connection, so it travels with the first item only. The
    // entries (when given) belong to the map's owner. The caller owns the menu.
    static wxMenu* createThemesMenu(const WidgetThemeList* themes, wxEvtHandler* handler,
                                    wxObjectEventFunction function, wxObject* userData,
                                    const wxString& currentTheme, const wxString& tag,
                                    std::map<int, ThemeMenuEntry*>* entries = nullptr);
    // The named colours of the first theme of that name.
    static void getColourDefineNames(const WidgetThemeList* themes, const wxString& themeName,
                                     wxArrayString& names);
    // The first theme of exactly that name, or null.
    static const WidgetThemeTable* findTheme(const WidgetThemeList* themes, const wxString& name);
    // Frees every table at program exit (and between fuzz runs).
    static void releaseThemes();

    static WidgetThemeList s_themes;
    static wxString s_defaultThemeName;
    static const wxString s_themeFileName;
};
