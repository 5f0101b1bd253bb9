#pragma once

#include <map>

#include "viewers/widgets/GUIDescGUIItem.h"

class wxGridBagSizer;
class wxWindow;

// The descriptor editors keep one form row per stored line, each with its own delete button;
// both find and drop such a row the same way.
class DeleteButtonRows
{
public:
    using Rows = std::map<long, GUIDescGUIItemArray>;
    using Buttons = std::map<int, long>;

    // The button and the row it deletes; false when either is unknown.
    static bool find(Buttons& buttons, Rows& rows, int buttonId, Buttons::iterator& button, Rows::iterator& row);
    // Takes the row and its button out of the form and of both maps and counts the last row
    // down. The windows go once the click is over, since the button itself is among them.
    static void remove(wxGridBagSizer* grid, wxWindow* owner, wxWindow* panel, Rows& rows, Rows::iterator row,
                       Buttons& buttons, Buttons::iterator button, int& lastRow);

private:
    DeleteButtonRows() = delete;
};
