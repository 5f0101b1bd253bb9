#pragma once

#include <wx/menu.h>

#include <string>

// The rows of the main window's own menus that open a window, where a user finds each: its
// menu, the submenu when there is one, and the row. The Dev menu is the console program's.
namespace MenuRows
{
struct MenuRow
{
    const char* menu;
    const char* row;
    const char* submenu = nullptr;
};

inline const MenuRow kRows[] = {
    {"File", "Firmware Parameters"},
    {"File", "Password Protection"},
    {"File", "Open Quor files advanced"},
    {"File", "Select ECU from database..."},
    {"File", "Firmware Info"},
    {"File", "QuorTuneInfo"},
    {"View", "Gauge Groups Editor"},
    {"View", "Add new symbol descriptor"},
    {"View", "Multi Graph profiles"},
    {"View", "Quor Flags descriptor editor"},
    {"Tools", "VE Tune by statistics"},
    {"Tools", "Live VE analyzer"},
    {"Tools", "WBO2 Calibration"},
    {"Tools", "WBO2 Calibration (new)"},
    {"Tools", "TPS Calibration"},
    {"Tools", "TPS Calibration Wizard"},
    {"Tools", "Ignition Lock"},
    {"Tools", "IAC Lock"},
    {"Tools", "IAC Control"},
    {"Tools", "Tachometer Lock"},
    {"Tools", "Search SD files", "SD Card log"},
    {"Tools", "Play Trigger"},
    {"Tools", "Analyze/record trigger log"},
    {"Tools", "Firmware web tool"},
    {"Tools", "Firmware upload", "Firmware"},
    {"Tools", "QuorLog to csv Converter"},
    {"Tools", "New project..."},
    {"Tools", "Choose project..."},
    {"Preferences", "ECU Communication"},
    {"Preferences", "GPS Communication"},
    {"Preferences", "Environment Config"},
    {"Preferences", "TableEditor3D Preferences"},
    {"Preferences", "3D table view", "Hotkey config"},
    {"Preferences", "Table editor", "Hotkey config"},
    {"Preferences", "Curve editor", "Hotkey config"},
    {"Preferences", "Differential gauge", "Hotkey config"},
    {"Preferences", "GPS route gauge", "Hotkey config"},
    {"Preferences", "Log graph", "Hotkey config"},
    {"Preferences", "Graph", "Hotkey config"},
    {"Preferences", "Automatic updates settings"},
    {"Preferences", "GPS detection"},
    {"Preferences", "Update files manually"},
    {"Dev", "Triggerframe creator"},
    {"Dev", "Triggercalc Test"},
    {"Dev", "Mixture Table Test"},
    {"Dev", "wince test 2"},
    {"Dev", "Output channels config"},
    {"Dev", "Trigger Settings Visual"},
    {"Dev", "RealTime data statistics"},
    {"Dev", "Data aquisition"},
    {"Dev", "AIM test"},
    {"Dev", "Torque config"},
    {"Dev", "Race Analizer"},
    {"Dev", "Spark tester"},
    {"Dev", "Sound player"},
    {"Dev", "Session chooser"},
    {"Help", "Help Topics"},
    {"Help", "Error reporting"},
    {"Help", "Quor Sharing Center"},
    {"Help", "Previously sent reports"},
    {"Help", "Web browser"},
    {"Help", "About"},
};

// "Menu > Submenu > Row", for messages.
inline std::string pathOf(const MenuRow& row)
{
    return std::string(row.menu) + " > " + (row.submenu != nullptr ? std::string(row.submenu) + " > " : "") + row.row;
}

// The command id of the row of that label, at any depth; wxNOT_FOUND when there is none.
inline int findRow(wxMenu* menu, const wxString& row)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetSubMenu() != nullptr)
        {
            const int inner = findRow(item->GetSubMenu(), row);
            if (inner != wxNOT_FOUND)
                return inner;
        }
        else if (item->GetItemLabelText().Trim() == row)
            return item->GetId();
    }
    return wxNOT_FOUND;
}

// The submenu of that label, at any depth; null when there is none.
inline wxMenu* submenuOf(wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (wxMenu* inner = item->GetSubMenu())
        {
            if (item->GetItemLabelText().Trim() == label)
                return inner;
            if (wxMenu* deeper = submenuOf(inner, label))
                return deeper;
        }
    return nullptr;
}

// The row's command id in the menu bar, wxNOT_FOUND when the menu lacks it.
inline int rowId(wxMenuBar* bar, const MenuRow& row)
{
    const int menu = bar->FindMenu(row.menu);
    if (menu == wxNOT_FOUND)
        return wxNOT_FOUND;
    wxMenu* within = bar->GetMenu(menu);
    if (row.submenu != nullptr)
        within = submenuOf(within, row.submenu);
    return within == nullptr ? wxNOT_FOUND : findRow(within, row.row);
}

// The rows of the menu of that title, quoted, for a message naming what the menu holds.
inline std::string rowsOf(wxMenuBar* bar, const char* title)
{
    const int menu = bar->FindMenu(title);
    std::string rows;
    if (menu != wxNOT_FOUND)
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems())
            rows += " \"" + item->GetItemLabelText().ToStdString() + "\"";
    return rows;
}
}
