#pragma once

#include "toolkit/bitmapcanvas/ColorSetupPanel.h"
#include "support/EventPump.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/event.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <initializer_list>

// What the descriptor editor tests do as a user would, through the events the toolkit sends.
namespace DescriptorEditorSupport
{
// A button click as it reaches the window that binds the button's id.
inline void press(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

// Typing: the field's text event goes out as for a key press.
inline void type(wxWindow* field, const wxString& text)
{
    if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(field))
        textCtrl->SetValue(text);
    else if (auto* colour = dynamic_cast<ColorSetupPanel*>(field))
        colour->setText(text);
}

// The colour cell's button, with the colour dialog answering with the colour.
inline void chooseColour(wxWindow* cell, const wxColour& colour)
{
    auto* panel = dynamic_cast<ColorSetupPanel*>(cell);
    if (panel == nullptr)
        return;
    ColorSetupPanel::setColourDialogRunner([colour](wxWindow*, const wxColour&, wxColour& chosen) {
        chosen = colour;
        return static_cast<int>(wxID_OK);
    });
    press(panel, 0);
    ColorSetupPanel::setColourDialogRunner(nullptr);
}

// A click on an item: it alone is selected, or it joins the selection.
inline void click(wxListBox* list, int index, bool add = false)
{
    if (!add)
        list->SetSelection(wxNOT_FOUND);
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetInt(index);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

inline void selectOnly(wxListBox* list, std::initializer_list<int> indexes)
{
    list->SetSelection(wxNOT_FOUND);
    for (int index : indexes)
        list->SetSelection(index);
}

inline int indexOf(wxListBox* list, const wxString& text)
{
    return list->FindString(text, true);
}

// The text a cell shows.
inline wxString cellText(wxWindow* cell)
{
    if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(cell))
        return textCtrl->GetValue();
    if (auto* colour = dynamic_cast<ColorSetupPanel*>(cell))
        return colour->getText();
    return wxString();
}

inline int rowOf(wxGridBagSizer* grid, wxWindow* window)
{
    wxGBSizerItem* item = grid ? grid->FindItem(window) : nullptr;
    return item ? item->GetPos().GetRow() : -1;
}

inline int columnOf(wxGridBagSizer* grid, wxWindow* window)
{
    wxGBSizerItem* item = grid ? grid->FindItem(window) : nullptr;
    return item ? item->GetPos().GetCol() : -1;
}

inline wxWindow* cellAt(wxGridBagSizer* grid, int row, int column)
{
    wxGBSizerItem* item = grid ? grid->FindItemAtPosition(wxGBPosition(row, column)) : nullptr;
    return item && item->IsWindow() ? item->GetWindow() : nullptr;
}

// Destroyed windows go at the next idle time.
inline bool destroyedSoon(const wxWeakRef<wxWindow>& window)
{
    return EventPump::until([&] { return !window; }, 3000);
}
}
