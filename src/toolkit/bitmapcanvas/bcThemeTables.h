#pragma once

#include "foundation/geometry/wxRealSize.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <map>

// The look of the drawn widgets by property id (2000 to 2018), per theme. A widget without
// its own value for such a property takes the current theme's.
using bcThemeTable = std::map<unsigned, wxVariant>;
using bcThemeTableMap = std::map<unsigned, bcThemeTable>;

enum bcThemeProperty : unsigned
{
    BC_THEME_FACE_COLOUR = 2000,
    BC_THEME_DISABLED_DARK = 2001,
    BC_THEME_FACE_COLOUR_2 = 2002,
    BC_THEME_FRAME_COLOUR = 2003,
    BC_THEME_FRAME_WIDTH = 2004,
    BC_THEME_CORNER_RADIUS = 2005,
    BC_THEME_HIGHLIGHT_FRAME = 2006,
    BC_THEME_LINK_COLOUR = 2007,
    BC_THEME_MARGIN = 2008,
    BC_THEME_FONT_FILE = 2009,
    BC_THEME_FONT_SIZE = 2010,
    BC_THEME_FONT_WIDTH = 2011,
    BC_THEME_CAPTION_COLOUR = 2012,
    BC_THEME_DISABLED_LIGHT = 2013,
    BC_THEME_TEXT_HIGHLIGHT = 2014,
    BC_THEME_SELECTED_TEXT = 2015,
    BC_THEME_TEXT_SHADOW = 2016,
    BC_THEME_LINK_COLOUR_2 = 2017,
    BC_THEME_INDICATOR = 2018
};

bcThemeTableMap& bcThemeTables();
unsigned bcCurrentThemeId();

// Stores the built-in defaults in the theme (1 for -1) and makes it the current one.
void setDefaultTheme(int themeId);
void setCurrentTheme(unsigned themeId);

// The current theme's value, or the fallback the widgets expect when it has none.
wxString getThemeString(unsigned id);
// Stored as wxPointEx; wxDefaultPosition when missing.
wxPoint getThemePoint(unsigned id);
// Stored as wxRealPointEx; (0, 0) when missing.
wxRealPoint getThemeRealPoint(unsigned id);
// (-1, -1) with tolerance 0.001 when missing.
wxRealSize getThemeRealSize(unsigned id);
// Stored as wxSizeEx; wxDefaultSize when missing.
wxSize getThemeSize(unsigned id);
wxColour getThemeColour(unsigned id);
double getThemeDouble(unsigned id);
long getThemeLong(unsigned id);
bool getThemeBool(unsigned id);
