#pragma once

class wxShowEvent;
class wxWindow;

// A choice's width is worked out from its entries and the toolkit's own parts around the text
// (arrow, frame, padding). Worked out while the window is still being built, before the
// toolkit's style reached it, those parts come out a few pixels short now and then, and the
// choice keeps that width: its widest entry shows cut. When a window of ours shows, its choices
// are measured again and the window makes the room they now need.
class ChoiceWidths
{
public:
    // Once a process; later calls do nothing.
    static void install();
    // Measures the window's choices again; lays the window out anew and widens it if one of
    // them needs more room than it had. Whether one did.
    static bool remeasure(wxWindow* top);

private:
    static void onShow(wxShowEvent& event);
};
