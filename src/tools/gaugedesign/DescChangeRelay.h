#pragma once

class wxCommandEvent;
class wxWindow;

// How the descriptor editor's node and symbol panels tell the window above them of a change:
// queued to the parent, so the editor handles it after the click or key that made it.
class DescChangeRelay
{
public:
    DescChangeRelay() = delete;

    // A change of that kind, from panel; nothing without a parent.
    static void post(wxWindow* panel, int kind);
    // A change a child of panel reported, passed on up.
    static void passUp(wxWindow* panel, wxCommandEvent& event);
};
