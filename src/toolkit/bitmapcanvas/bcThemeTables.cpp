/*
 * Keeps one property table per theme id and answers typed lookups from the table of the current
 * theme. The getters go through lookup, which finds the variant or answers null, and each turns
 * null into its own fallback. setDefaultTheme fills a table and selects it, while setCurrentTheme
 * only selects, so a theme id without a table makes the getters answer their fallbacks.
 */
#include "toolkit/bitmapcanvas/bcThemeTables.h"

#include "foundation/geometry/GeometryVariants.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

namespace
{
unsigned g_currentTheme = 1;

// The pointer leads into the map, so it holds only while the entry exists. The search uses find
// because operator[] would add empty entries on a mere read.
const wxVariant* lookup(unsigned id)
{
    const bcThemeTableMap& tables = bcThemeTables();
    const auto table = tables.find(g_currentTheme);
    if (table == tables.end())
        return nullptr;
    const auto value = table->second.find(id);
    return value == table->second.end() ? nullptr : &value->second;
}

// The value converted to the type, or the fallback.
template <class T>
T lookupAs(unsigned id, T fallback)
{
    const wxVariant* v = lookup(id);
    T value;
    // Convert can change the type: the font size, stored as 12.0, comes back from getThemeLong as
    // 12, while the font file name does not convert to a number and gives -1.
    if (!v || !v->Convert(&value))
        return fallback;
    return value;
}

wxVariant colour(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    wxVariant v;
    v << wxColour(r, g, b, a);
    return v;
}
}

bcThemeTableMap& bcThemeTables()
{
    static bcThemeTableMap tables;
    return tables;
}

unsigned bcCurrentThemeId()
{
    return g_currentTheme;
}

void setDefaultTheme(int themeId)
{
    g_currentTheme = themeId == -1 ? 1u : static_cast<unsigned>(themeId);
    // Entries under other ids already in this theme stay as they are; the ids below are
    // overwritten.
    bcThemeTable& t = bcThemeTables()[g_currentTheme];
    t[BC_THEME_FACE_COLOUR] = colour(255, 255, 255, 255);
    t[BC_THEME_DISABLED_DARK] = colour(140, 140, 140, 255);
    t[BC_THEME_DISABLED_LIGHT] = colour(190, 190, 190, 255);
    t[BC_THEME_FACE_COLOUR_2] = colour(0, 0, 0, 255);
    t[BC_THEME_LINK_COLOUR] = colour(0, 102, 153, 255);
    t[BC_THEME_FRAME_COLOUR] = colour(0, 0, 0, 255);
    t[BC_THEME_HIGHLIGHT_FRAME] = colour(255, 255, 255, 255);
    t[BC_THEME_FRAME_WIDTH] = wxVariant(1.0);
    t[BC_THEME_CORNER_RADIUS] = wxVariant(2.0);
    t[BC_THEME_MARGIN] = wxVariant(2.0);
    t[BC_THEME_FONT_FILE] = wxVariant(wxString("arial.ttf"));
    t[BC_THEME_FONT_SIZE] = wxVariant(12.0);
    t[BC_THEME_FONT_WIDTH] = wxVariant(0.0);
    t[BC_THEME_CAPTION_COLOUR] = colour(0, 0, 0, 255);
    t[BC_THEME_TEXT_HIGHLIGHT] = colour(255, 255, 255, 255);
    t[BC_THEME_SELECTED_TEXT] = colour(255, 255, 255, 255);
    t[BC_THEME_LINK_COLOUR_2] = colour(171, 8, 8, 255);
    t[BC_THEME_TEXT_SHADOW] = colour(0, 0, 0, 180);
    // A copy, so it must come after the second link colour is stored, and a later change to that
    // colour leaves the indicator as it was.
    t[BC_THEME_INDICATOR] = t[BC_THEME_LINK_COLOUR_2];
}

void setCurrentTheme(unsigned themeId)
{
    g_currentTheme = themeId;
}

wxString getThemeString(unsigned id)
{
    const wxVariant* v = lookup(id);
    return v ? v->GetString() : wxString();
}

wxPoint getThemePoint(unsigned id)
{
    const wxVariant* v = lookup(id);
    return v ? wxPoint(wxPointExFromVariant(*v)) : wxDefaultPosition;
}

wxRealPoint getThemeRealPoint(unsigned id)
{
    const wxVariant* v = lookup(id);
    return v ? wxRealPoint(wxRealPointExFromVariant(*v)) : wxRealPoint(0.0, 0.0);
}

wxRealSize getThemeRealSize(unsigned id)
{
    const wxVariant* v = lookup(id);
    return v ? wxRealSizeFromVariant(*v) : wxDefaultRealSize;
}

wxSize getThemeSize(unsigned id)
{
    const wxVariant* v = lookup(id);
    return v ? wxSize(wxSizeExFromVariant(*v)) : wxDefaultSize;
}

wxColour getThemeColour(unsigned id)
{
    const wxVariant* v = lookup(id);
    // The extraction below expects a variant that holds a wxColour, so any other type is turned
    // away first.
    if (!v || v->GetType() != "wxColour")
        return wxNullColour;
    wxColour c;
    c << *v;
    return c;
}

double getThemeDouble(unsigned id)
{
    return lookupAs(id, -1.0);
}

long getThemeLong(unsigned id)
{
    return lookupAs(id, -1L);
}

bool getThemeBool(unsigned id)
{
    return lookupAs(id, false);
}
