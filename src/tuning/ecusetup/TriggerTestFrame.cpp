/*
 * Opens the trigger calculation window and fills its panel with a fixed set of lines. The frame
 * only forwards lines and group changes to the panel, so openStandard() decides which values
 * appear, in which order and in which group.
 */
#include "tuning/ecusetup/TriggerTestFrame.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/Logger.h"
#include "tuning/ecusetup/TriggerTestPanel.h"

TriggerTestFrame::TriggerTestFrame(const wxString& title, int x, int y, wxWindow* parent)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y))
{
    Logger::log(0, "TriggerTestFrame const 2:1");
    m_panel = new TriggerTestPanel(this, wxID_ANY);
    Logger::log(0, "TriggerTestFrame const 2:2");
}

void TriggerTestFrame::addLine(const wxString& label, const wxString& value, const wxArrayString& choices)
{
    m_panel->addLine(label, value, choices);
}

void TriggerTestFrame::selectGroup(const wxString& name)
{
    m_panel->selectGroup(name);
}

TriggerTestFrame* TriggerTestFrame::openStandard(wxWindow* parent)
{
    struct Line
    {
        const char* label;
        const char* value;
    };
    // The order is significant: the panel stores each value by its line's position, not by its
    // label. "adv: " and "RPM: " must match the panel's mapping keys exactly, trailing space
    // included.
    static const Line lines[] = {
        {"adv: ", "25"},
        {"config11: ", "48"},
        {"ign_tdcdelay: ", "120"},
        {"trigger_tooth: ", "0"},
        {"toothw16: ", "360"},
        {"tooth_wheel: ", "3"},
        {"another_trigger_tooth: ", "2"},
        {"primary_trigger: ", "16"},
        {"secondary_trigger", "2"},
        {"RPM: ", "3000"},
        {"ignum: ", "11"},
        {"dwell: ", "1000"},
    };
    wxArrayString choices;
    for (const char* choice : {"c040", "c041", "c042", "c043"})
        choices.Add(choice);
    auto* frame = new TriggerTestFrame("Trigger frame", 50, 50, parent);
    int index = 0;
    for (const Line& line : lines)
    {
        frame->addLine(line.label, line.value, choices);
        if (++index == 9)
            frame->selectGroup("Engine");
    }
    ScreenFit::fitContent(frame);
    frame->Show();
    return frame;
}
