#pragma once

class wxShowEvent;
class wxWindow;

// A control given a size of its own when it was made (a combo box 55 pixels wide, a text field
// 20 high), or measured before the toolkit's style reached it, can come out smaller than the
// toolkit needs to draw it: the text of a field is cut at top and bottom, a combo box leaves a
// pixel for its text beside its arrow. When a window of ours shows, every control laid out by
// a sizer gets at least its best size, and the window makes the room that takes.
class BestSizes
{
public:
    // Once a process; later calls do nothing.
    static void install();
    // Raises the least size of every shown control under the window that is below its best size,
    // and of the panels fitted round such a control; lays the window out anew and makes it larger
    // where its content needs more. Whether a control had to grow.
    static bool enforce(wxWindow* top);
    // Controls that show their content a scroll away at any size, a list or a text of many lines:
    // their best size is all of their content, and they are left as they are.
    static bool scrollsItsContent(const wxWindow* w);

private:
    static void onShow(wxShowEvent& event);
};
