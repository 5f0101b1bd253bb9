#include "tools/gaugedesign/DeleteButtonRows.h"

#include <vector>

#include <wx/window.h>

#include "toolkit/bitmapcanvas/wxGridBagSizerHelper.h"

bool DeleteButtonRows::find(Buttons& buttons, Rows& rows, int buttonId, Buttons::iterator& button,
                            Rows::iterator& row)
{
    button = buttons.find(buttonId);
    if (button == buttons.end())
        return false;
    row = rows.find(button->second);
    return row != rows.end();
}

void DeleteButtonRows::remove(wxGridBagSizer* grid, wxWindow* owner, wxWindow* panel, Rows& rows, Rows::iterator row,
                              Buttons& buttons, Buttons::iterator button, int& lastRow)
{
    std::vector<wxWindow*> windows;
    for (const GUIDescGUIItem& item : row->second)
        windows.push_back(item.control);
    windows.push_back(panel->FindWindow(button->first));
    wxGridBagSizerHelper::RemoveRowAfterClick(grid, owner, row->second.empty() ? nullptr : row->second.front().control,
                                              windows);
    rows.erase(row);
    buttons.erase(button);
    --lastRow;
}
