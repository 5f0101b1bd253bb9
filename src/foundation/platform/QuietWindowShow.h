#pragma once

class wxTopLevelWindow;

// A top-level window shown without coming forward: without the focus, and stacked under the
// windows already on the screen once the window manager has mapped it, so that it lands under
// no click meant for another window. The user brings it up from the task bar.
namespace QuietWindowShow
{
// Nothing for a window that is shown already.
void show(wxTopLevelWindow* window);
}
