#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

// Finding what a user sees in the running program: a menu item of the menu bar by its menu
// and label, a shown top-level window by its title, a button by its label, and widgets of a
// kind inside a window.
namespace WindowLookup
{
// The id of the item labelled so in the frame's menu of that title; wxNOT_FOUND for none.
inline int menuItem(wxFrame* frame, const wxString& menuTitle, const wxString& label)
{
    wxMenuBar* bar = frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(menuTitle) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return wxNOT_FOUND;
    for (wxMenuItem* item : bar->GetMenu(index)->GetMenuItems())
        if (item->GetItemLabelText() == label)
            return item->GetId();
    return wxNOT_FOUND;
}

// The command of the id as the menu bar hands it to the frame.
inline void runCommand(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

inline std::string menuTitles(wxFrame* frame)
{
    std::string titles;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles += " \"" + bar->GetMenuLabelText(i).ToStdString() + "\"";
    return titles;
}

inline std::string windowTitles()
{
    std::string titles;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
            titles += " \"" + tlw->GetTitle().ToStdString() + "\"" + (tlw->IsShown() ? "" : "(hidden)");
    return titles;
}

inline wxTopLevelWindow* windowTitled(const wxString& title)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
            if (tlw->GetTitle() == title && tlw->IsShown())
                return tlw;
    return nullptr;
}

// How many shown top-level windows not on their way out carry the title: a window opened twice
// shows as two.
inline int shownCount(const wxString& title)
{
    int count = 0;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
            count += tlw->GetTitle() == title && tlw->IsShown() && !tlw->IsBeingDeleted() ? 1 : 0;
    return count;
}

// The top-level windows of the kind, oldest first; with living, not those being deleted.
template <class T>
std::vector<T*> topLevelsOf(bool living = false)
{
    std::vector<T*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* one = dynamic_cast<T*>(window))
            if (!living || !window->IsBeingDeleted())
                found.push_back(one);
    return found;
}

// The oldest living top-level window of the kind; null when there is none.
template <class T>
T* firstTopLevelOf()
{
    const std::vector<T*> found = topLevelsOf<T>(true);
    return found.empty() ? nullptr : found.front();
}

// Every window of the kind below the window, depth first.
template <class T>
void collect(wxWindow* window, std::vector<T*>& found)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* one = dynamic_cast<T*>(child))
            found.push_back(one);
        collect(child, found);
    }
}

// The first window of the kind below the window.
template <class T>
T* childOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* inner = childOf<T>(child))
            return inner;
    }
    return nullptr;
}

inline wxButton* buttonLabelled(wxWindow* window, const wxString& label)
{
    std::vector<wxButton*> buttons;
    collect(window, buttons);
    for (wxButton* button : buttons)
        if (button->GetLabel() == label)
            return button;
    return nullptr;
}

// A click, as the button sends it.
inline void press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
}
