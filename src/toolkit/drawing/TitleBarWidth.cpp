#include "toolkit/drawing/TitleBarWidth.h"

#include <wx/font.h>
#include <wx/toplevel.h>

namespace
{
// The title bar's room beside its text, centred between the icon and the close box.
const int kTitleBarButtons = 128;
}

int titleBarWidth(const wxTopLevelWindow& window)
{
    wxFont bold = window.GetFont();
    bold.MakeBold();
    int width = 0;
    int height = 0;
    window.GetTextExtent(window.GetTitle(), &width, &height, nullptr, nullptr, &bold);
    return width + window.FromDIP(kTitleBarButtons);
}
