#pragma once

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"

#include "support/EventPump.h"
#include "support/MenuClicks.h"
#include "support/WindowLookup.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

// The Output Channels window of the running main window (Settings > Output channels), as the
// tests of its testing mode reach it.
namespace OutputChannelsWindow
{
// The panel of the window while it is open; null when none is.
inline OutputChannelsCfg* panel()
{
    wxTopLevelWindow* window = WindowLookup::windowTitled("Output Channels");
    return window ? WindowLookup::childOf<OutputChannelsCfg>(window) : nullptr;
}

// Opened from its menu row and waited for until it is on the screen with what the ECU holds in
// its rows; null when it did not come so within ms, each.
inline OutputChannelsCfg* open(wxFrame* frame, int ms = 10000)
{
    if (!MenuClicks::choose(frame, {"Settings", "Output channels"}).empty())
        return nullptr;
    OutputChannelsCfg* shown = nullptr;
    if (!EventPump::until([&] { return (shown = panel()) != nullptr && shown->IsShownOnScreen(); }, ms) ||
        !EventPump::until([&] { return shown->getRowCount() > 0 && !shown->getHexField(0)->GetValue().empty(); }, ms))
        return nullptr;
    return shown;
}

// The symbol of the first row that testing mode lets be tested, its row in row; null when no
// row can be tested.
inline const Symbol* firstTestableRow(OutputChannelsCfg* panel, size_t& row)
{
    for (row = 0; row < panel->getRowCount(); ++row)
        if (panel->getTestCheck(row)->IsEnabled())
            return MTConfigData::getGlobal()->getSymbol(panel->getRow(row).name);
    return nullptr;
}
}
