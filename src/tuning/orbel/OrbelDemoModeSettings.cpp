/*
 * Forces the digits and LEDs of an Orbel display through values in the ECU data: one mask and a
 * set of segment bytes. update() reads them, translates the display's wiring into segment codes
 * and fills the check boxes and the picture. The handlers go the other way: they change bits and
 * store them with setAndCommit(), which then has the viewers refreshed, and they leave the picture
 * itself to update(). m_mask holds the mask as last read or toggled and is shared by update() and
 * OnCheckBox().
 */
#include "tuning/orbel/OrbelDemoModeSettings.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/orbel/LedClickEvent.h"
#include "tuning/orbel/OrbelDemoModeLedDisplay.h"
#include "tuning/editors/ConfigletPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace
{
// A set bit leaves its output free and a clear bit forces it: bits 0 to 6 stand for the digits,
// LED_MASK_BIT for all LEDs together.
const char* const kDisplayMask = "display_mask";

wxString segmentName(int n)
{
    return wxString::Format("segment%d", n);
}
}

wxBEGIN_EVENT_TABLE(OrbelDemoModeSettings, wxPanel)
    EVT_CLOSE(OrbelDemoModeSettings::OnClose)
wxEND_EVENT_TABLE()

OrbelDemoModeSettings::OrbelDemoModeSettings(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                             SymbolMgr* symbols, UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_symbols(symbolIndex), m_symbolMgr(symbols), m_controller(parent, "Display Demo")
{
    m_controller.setDialogManager(dialogManager);
    // Bound here, not in the table: the id is another file's, made at start-up in an order
    // the table cannot rely on.
    Bind(wxEVT_BUTTON, &OrbelDemoModeSettings::OnDisableDemo, this, ID_DEMO_DISABLE);
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "ledDisplayDemo";
    m_controller.setDataMgr(dataMgr);
    m_controller.addViewer(this);
    Bind(EVT_LED_CLICK, &OrbelDemoModeSettings::OnLedClick, this);
    // update() writes to the check boxes and the display, so they must exist first.
    createControls();
    update();
}

OrbelDemoModeSettings::~OrbelDemoModeSettings()
{
    detachFromDataMgr();
    m_controller.removeViewer(this);
}

// Even and odd digits are wired differently: segment 0 has the bit value 4 on an even digit and 2
// on an odd one. The 0 for a segment outside 0 to 7 makes OnLedClick() ignore the click.
int OrbelDemoModeSettings::wiringBit(int segment, bool evenDigit)
{
    static const int even[8] = {4, 8, 32, 64, 128, 2, 1, 16};
    static const int odd[8] = {2, 1, 64, 32, 16, 4, 8, 128};
    if (segment < 0 || segment > 7)
        return 0;
    return evenDigit ? even[segment] : odd[segment];
}

int OrbelDemoModeSettings::codeFromWiring(int byte, bool evenDigit)
{
    int code = 0;
    // Byte 12 on an even digit holds 4 and 8, segments 0 and 1, and gives code 3; on an odd digit
    // it holds segments 5 and 6, code 96.
    for (int segment = 0; segment < 8; ++segment)
        if (byte & wiringBit(segment, evenDigit))
            code |= 1 << segment;
    return code;
}

bool OrbelDemoModeSettings::ledBits(int led, int& segment, int& greenBit, int& redBit)
{
    // Each row is the segment byte's number, the green bit and the red bit, as bit numbers and not
    // masks. LEDs 1 and 2 share byte 7 and LEDs 3 and 4 share byte 9, so a writer must keep the
    // other bits.
    static const int table[LED_COUNT][3] = {{10, 3, 2}, {7, 0, 1}, {7, 2, 3}, {9, 3, 2}, {9, 1, 0}, {8, 2, 3}};
    if (led < 0 || led >= LED_COUNT)
        return false;
    segment = table[led][0];
    greenBit = table[led][1];
    redBit = table[led][2];
    return true;
}

void OrbelDemoModeSettings::createControls()
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Force outputs to:"), 0, wxALL, 3);
    for (int i = 0; i < DIGIT_COUNT; ++i)
    {
        const int id = int(wxNewId());
        const wxString label = i < 3 ? wxString::Format("Top %d", i) : wxString::Format("Bottom %d", i - 3);
        auto* box = new wxCheckBox(this, id, label);
        box->Bind(wxEVT_CHECKBOX, &OrbelDemoModeSettings::OnCheckBox, this);
        m_checkBoxes.push_back(box);
        // OnCheckBox() takes a box's place in this list as its mask bit, so the order must stay
        // that of the digits.
        m_checkBoxIds.push_back(id);
        row->Add(box, 0, wxALL, 3);
    }
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Note: you can change the settings of an output only when the output is forced! "
                                "(the LED is visible only in that case)\n"
                                "Not every Orbel display is equipped with the small dual-coloured LEDs beside its "
                                "digits."),
               0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 4);
    sizer->Add(new wxButton(this, ID_DEMO_DISABLE, "Disable demo mode (reset values)"), 0, wxALL, 4);
    m_display = new OrbelDemoModeLedDisplay(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 400), 1, 0);
    sizer->Add(m_display, 0, wxEXPAND | wxALL, 3);
    addConfigletPanel(sizer);
    auto* controls = new StaticControlPanel(this, &m_controller, m_dataMgr, 3095, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL);
    controls->updateButtons();
    sizer->Add(controls, 0, wxEXPAND | wxALL, 10);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void OrbelDemoModeSettings::addConfigletPanel(wxSizer* sizer)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true) + "ledDisplayDemo" +
                          wxFileName::GetPathSeparator();
    // The extra controls are optional: without the folder the panel has none.
    if (!wxDirExists(path))
        return;
    auto* configlets = new ConfigletPanel(this, path, m_symbolMgr);
    m_controller.addViewer(configlets);
    sizer->Add(configlets, 0, wxEXPAND, 0);
}

bool OrbelDemoModeSettings::readInt(const wxString& name, int& value) const
{
    Symbol* symbol = m_symbols ? m_symbols->find(name) : nullptr;
    if (!symbol || !m_dataMgr)
        return false;
    const double read = double(m_dataMgr->getValue(*symbol, 0, 0));
    // NaN, infinity and values too large for an int become 0, as casting them would be undefined;
    // the call still returns true.
    value = std::isfinite(read) && std::fabs(read) < 2147483647.0 ? int(read) : 0;
    return true;
}

void OrbelDemoModeSettings::setAndCommit(const wxString& name, int value)
{
    Symbol* symbol = m_symbols ? m_symbols->find(name) : nullptr;
    if (!symbol || !m_dataMgr)
        return;
    m_dataMgr->setValue(*symbol, 0, 0, value);
    m_dataMgr->commitCell(*symbol, 0, 0);
    m_dataMgr->refreshViewers();
}

void OrbelDemoModeSettings::update()
{
    if (!m_symbols || !m_symbols->find(kDisplayMask))
        return;
    readInt(kDisplayMask, m_mask);
    for (int i = 0; i < DIGIT_COUNT; ++i)
    {
        if (m_mask & (1 << i))
        {
            // SetValue() raises no check box event, so this does not come back through
            // OnCheckBox().
            m_checkBoxes[size_t(i)]->SetValue(false);
            m_display->setDigitCode(i, -1);
            continue;
        }
        int byte = 0;
        if (!readInt(segmentName(i), byte))
            byte = 0;
        m_display->setDigitCode(i, codeFromWiring(byte & 0xFF, i % 2 == 0));
        m_checkBoxes[size_t(i)]->SetValue(true);
    }
    if (m_mask & LED_MASK_BIT)
        for (int n = 0; n < LED_COUNT; ++n)
            m_display->setLedState(n, -1);
    else
        for (int n = 0; n < LED_COUNT; ++n)
        {
            int segment = 0, green = 0, red = 0;
            ledBits(n, segment, green, red);
            int byte = 0;
            if (!readInt(segmentName(segment), byte))
                continue;
            // Green counts 1 and red 2. LED 0 has green on bit 3 and red on bit 2, so byte 8 gives
            // 1, byte 4 gives 2 and byte 12 gives 3.
            m_display->setLedState(n, ((byte >> green) & 1) + 2 * ((byte >> red) & 1));
        }
    m_display->refresh();
}

void OrbelDemoModeSettings::OnCheckBox(wxCommandEvent& event)
{
    // The box's place is the bit to flip: from a mask of 255, ticking box 2 gives 251, and
    // unticking it gives 255 again.
    const auto found = std::find(m_checkBoxIds.begin(), m_checkBoxIds.end(), event.GetId());
    if (found == m_checkBoxIds.end())
        return;
    // Only the box's own bit changes: the LEDs stay forced or free as they were.
    m_mask ^= 1 << int(found - m_checkBoxIds.begin());
    setAndCommit(kDisplayMask, m_mask);
}

void OrbelDemoModeSettings::OnLedClick(LedClickEvent& event)
{
    if (event.GetId() == ID_LED_SEGMENT_CLICK)
    {
        const int digit = event.m_index;
        const int mask = wiringBit(event.m_segment, digit % 2 == 0);
        int value = 0;
        if (digit < 0 || digit >= DIGIT_COUNT || mask == 0 || !readInt(segmentName(digit), value))
            return;
        // The XOR flips just this segment: on an even digit, segment 0 turns 12 into 8.
        setAndCommit(segmentName(digit), (value ^ mask) & 0xFF);
    }
    else if (event.GetId() == ID_LED_LAMP_CLICK)
    {
        int segment = 0, green = 0, red = 0;
        if (!ledBits(event.m_index, segment, green, red))
            return;
        const long state = event.m_value.IsNull() || event.m_value.GetType() != "long" ? -1 : event.m_value.GetLong();
        // Clicks step through 0, 1, 2, 3 and back to 0; a hidden LED's -1, or no usable value,
        // also leads to 0.
        const int next = state >= 0 && state < 3 ? int(state) + 1 : 0;
        int value = 0;
        if (!readInt(segmentName(segment), value))
            return;
        value &= 0xFF;
        // Only this LED's two bits are cleared and set again, since its byte may carry another
        // LED. LED 1 in state 1 goes to 2: bit 0 is cleared and bit 1 set.
        value &= ~((1 << green) | (1 << red));
        value |= (next & 1) << green;
        value |= ((next >> 1) & 1) << red;
        setAndCommit(segmentName(segment), value);
    }
}

void OrbelDemoModeSettings::OnDisableDemo(wxCommandEvent& event)
{
    if (event.GetId() != ID_DEMO_DISABLE || !m_dataMgr)
    {
        event.Skip();
        return;
    }
    // The mask goes first, so the digits are free before their bytes turn to 255, which would
    // light every segment.
    setAndCommit(kDisplayMask, 255);
    for (int i = 0; i < DIGIT_COUNT; ++i)
        setAndCommit(segmentName(i), 255);
}

void OrbelDemoModeSettings::OnClose(wxCloseEvent&)
{
    // The close is not forced, so the parent may refuse it.
    if (GetParent())
        GetParent()->Close(false);
}
