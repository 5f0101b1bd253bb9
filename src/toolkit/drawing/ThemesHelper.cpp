/*
 * Reads the widget themes from an XML file into one static list and serves look-ups and menus from
 * it. loadThemes() chooses the file, loadThemesFrom() parses it, and readThemeElement() copies
 * each child element's attributes into a table. The list owns its tables, while callers get plain
 * pointers into it, so these are good only until releaseThemes() runs. Menus and name look-ups
 * take the list as an argument and accept null for it.
 */
#include "toolkit/drawing/ThemesHelper.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstdlib>

// Must stay defined above s_themesAtExit: objects of one source file are destroyed in reverse
// order, so that destructor still finds a live list.
WidgetThemeList ThemesHelper::s_themes;
wxString ThemesHelper::s_defaultThemeName = "Gold";

namespace
{
// The themes live as long as the program; this frees them when it ends, before the list goes.
struct ThemesAtExit
{
    ~ThemesAtExit() { ThemesHelper::releaseThemes(); }
} s_themesAtExit;
}
const wxString ThemesHelper::s_themeFileName = "WidgetThemes.xml";

namespace
{
wxString attribute(const wxXmlNode* node, const wxString& name, const wxString& fallback)
{
    return node->GetAttribute(name, fallback);
}

wxColour colourAttribute(const wxXmlNode* node, const wxString& name)
{
    const wxString text = attribute(node, name, wxString());
    // A missing or empty attribute gives an invalid colour, which IsOk() tells apart from black.
    return text.empty() ? wxColour() : DrawHelper::parseRgba(text);
}

// The leading number, 0 when there is none.
double realAttribute(const wxXmlNode* node, const wxString& name, const wxString& fallback)
{
    return std::strtod(attribute(node, name, fallback).utf8_str().data(), nullptr);
}

uint8_t flagAttribute(const wxXmlNode* node, const wxString& name, const wxString& fallback)
{
    // Any nonzero leading number counts as 1. Text without one, such as "true", gives 0.
    return std::strtol(attribute(node, name, fallback).utf8_str().data(), nullptr, 10) != 0 ? 1 : 0;
}

// An element that is absent leaves the table's own defaults in place. One that is present sets all
// its fields, so an attribute missing from it yields the fallback given here or an invalid colour.
// Unknown element names are ignored.
void readThemeElement(WidgetThemeTable& theme, const wxXmlNode* node)
{
    const wxString& name = node->GetName();
    if (name == "ScaleRatios")
    {
        theme.m_borderWidth = realAttribute(node, "borderwith", "0.1");
    }
    else if (name == "TextColors")
    {
        theme.m_textTitle = colourAttribute(node, "title");
        theme.m_textDiv = colourAttribute(node, "div");
        theme.m_textValue = colourAttribute(node, "value");
        theme.m_textSuffix = colourAttribute(node, "suffix");
    }
    else if (name == "FaceColors")
    {
        theme.m_faceBackground = colourAttribute(node, "background");
        theme.m_facePointer = colourAttribute(node, "pointer");
        theme.m_faceDiv = colourAttribute(node, "div");
        theme.m_faceInnerButton = colourAttribute(node, "innerbutton");
        theme.m_faceBorder = colourAttribute(node, "border");
        theme.m_faceBorderB = colourAttribute(node, "border_b");
        theme.m_faceBorderE = colourAttribute(node, "border_e");
    }
    else if (name == "QuorGaugeDigital")
    {
        theme.m_bmpBorder = flagAttribute(node, "bmpborder", "1");
    }
    else if (name == "Showns")
    {
        theme.m_pointerAA = flagAttribute(node, "pointerAA", "0");
        theme.m_border3d = flagAttribute(node, "border3d", "1");
        theme.m_innerButton3d = flagAttribute(node, "innerbutton3d", "1");
    }
    else if (name == "ColorDefine")
    {
        const wxString defineName = attribute(node, "name", wxString());
        const wxColour colour = colourAttribute(node, "value");
        // Only an entry with neither a name nor a valid colour is dropped. A repeated name keeps
        // the last colour.
        if (!defineName.empty() || colour.IsOk())
            theme.m_colorDefines[defineName] = colour;
    }
    else if (name == "ExpressionGrid")
    {
        theme.m_gridLink = colourAttribute(node, "link");
        theme.m_gridVariableBackground = colourAttribute(node, "variableBackground");
        theme.m_gridInactiveBackground = colourAttribute(node, "inactiveBackground");
        theme.m_gridInactive = colourAttribute(node, "inactive");
    }
}

}

bool ThemesHelper::loadThemes()
{
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    if (!dir.empty() && !wxFileName::DirExists(dir))
        DirHelper::makePath(dir);
    wxString path = dir + s_themeFileName;
    if (!wxFileName::FileExists(path))
    {
        // A fresh writable tree has no themes of its own; the ones shipped with the program
        // serve until the user puts a file there.
        // An update of the shipped one is read in its place.
        const wxString shipped = DirHelper::updatedFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" +
                                                        DirHelper::getSeparator() + s_themeFileName);
        // When the shipped file is missing too, the path stays on the user's folder, and that is
        // the one the failure message names.
        if (wxFileName::FileExists(shipped))
            path = shipped;
    }
    return loadThemesFrom(path);
}

// Adds to s_themes without clearing it, so a second load keeps the earlier tables, and findTheme()
// returns the earlier of two with the same name.
bool ThemesHelper::loadThemesFrom(const wxString& path)
{
    wxXmlDocument document;
    bool read = false;
    if (wxFileName::FileExists(path))
    {
        // The failure is reported below, once and in the program's own log.
        wxLogNull quiet;
        read = BoundedXmlReader::loadFile(document, path, kMaxFileBytes);
    }
    if (!read)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "ThemesHelper::loadThemes() cannot read the theme file " + path);
        return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "WidgetThemes")
    {
        Logger::log(Logger::LEVEL_MESSAGE, "ThemesHelper::loadThemes() no WidgetThemes root in " + path);
        return false;
    }
    // Set only once the root is accepted, so a failed load leaves both the default name and the
    // list as they were.
    s_defaultThemeName = root->GetAttribute("default", "Gold");
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    {
        // Comments and whitespace between elements are nodes as well, hence the type test.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "Theme")
            continue;
        auto* theme = new WidgetThemeTable();
        theme->m_name = child->GetAttribute("name", wxString());
        for (const wxXmlNode* element = child->GetChildren(); element; element = element->GetNext())
            if (element->GetType() == wxXML_ELEMENT_NODE)
                readThemeElement(*theme, element);
        // From here the list owns the table, and releaseThemes() deletes it.
        s_themes.push_back(theme);
    }
    return true;
}

void ThemesHelper::getThemeNames(wxArrayString& names)
{
    // Appends in load order; names already in the array stay.
    for (const WidgetThemeTable* theme : s_themes)
        names.Add(theme->m_name);
}

// The caller receives the new menu and the ThemeMenuEntry objects put into entries, which are
// allocated here and not freed here. A null theme list gives an empty menu.
wxMenu* ThemesHelper::createThemesMenu(const WidgetThemeList* themes, wxEvtHandler* handler,
                                       wxObjectEventFunction function, wxObject* userData,
                                       const wxString& currentTheme, const wxString& tag,
                                       std::map<int, ThemeMenuEntry*>* entries)
{
    auto* menu = new wxMenu();
    if (!themes)
        return menu;
    // "USE_CHECK_ITEM" in place of a theme name asks for independent check items; any other value
    // gives a radio group.
    const wxItemKind kind = currentTheme == "USE_CHECK_ITEM" ? wxITEM_CHECK : wxITEM_RADIO;
    bool userDataGiven = false;
    for (const WidgetThemeTable* theme : *themes)
    {
        if (!theme)
            continue;
        const int id = wxNewId();
        wxMenuItem* item = menu->Append(id, theme->m_name, wxString(), kind);
        const bool current = theme->m_name == currentTheme;
        if (current)
            item->Check(true);
        else if (kind == wxITEM_CHECK)
            item->Check(false);
        if (handler && function)
        {
            // Connect() takes ownership of the user data and deletes it with the connection, so
            // only the first item gets it; giving it to several would delete it more than once.
            // Handlers of the later items therefore see null. Without a handler or function it is
            // not handed over at all.
            handler->Connect(id, wxEVT_COMMAND_MENU_SELECTED, function, userDataGiven ? nullptr : userData);
            userDataGiven = true;
        }
        if (entries)
            (*entries)[id] = new ThemeMenuEntry{theme->m_name, tag, current};
    }
    return menu;
}

void ThemesHelper::getColourDefineNames(const WidgetThemeList* themes, const wxString& themeName,
                                        wxArrayString& names)
{
    const WidgetThemeTable* theme = findTheme(themes, themeName);
    // An unknown theme leaves the names array unchanged.
    if (!theme)
        return;
    for (const auto& entry : theme->m_colorDefines)
        names.Add(entry.first);
}

// The match is exact, including case. A null list and an unknown name both give null, so callers
// such as ThemeAble::getTheme() can chain fallbacks.
const WidgetThemeTable* ThemesHelper::findTheme(const WidgetThemeList* themes, const wxString& name)
{
    if (!themes)
        return nullptr;
    // Lengths first: most names differ there.
    for (const WidgetThemeTable* theme : *themes)
        if (theme && theme->m_name.length() == name.length() && theme->m_name == name)
            return theme;
    return nullptr;
}

// Every pointer taken from the list dangles afterwards, including a widget's current theme.
// Clearing the list makes a further call, such as the one at program end, do nothing.
void ThemesHelper::releaseThemes()
{
    for (WidgetThemeTable* theme : s_themes)
        delete theme;
    s_themes.clear();
}
