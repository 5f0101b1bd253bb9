/*
 * Shows the progress of work whose caller reports in through Update, UpdateBoth or Pulse. Those
 * calls yield first, so that waiting clicks on Cancel and Skip are handled; the click handler only
 * sets flags, which the call then hands back as its result and through skip. A 100 ms timer
 * refreshes the times and the pulsing bar whenever events are dispatched. Other windows are
 * disabled while the work runs and enabled again when the box is hidden or destroyed. After
 * completion, Update and UpdateBoth return true without doing anything.
 */
#include "bitmapcanvas/bcProgressDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kUnknown = "Unknown";
const char* const kDefaultValueFormat = "%0.1f";

// The frameless bit overrides the whole decorated set; both variants stay on top.
long windowStyleFor(int style)
{
    if (style & BCPD_FRAMELESS_ON_TOP)
        return wxSTAY_ON_TOP;
    return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP;
}

// Gives an empty text for a time row that the style did not ask for, since its label was never
// made.
wxString textOf(const wxStaticText* label)
{
    return label != nullptr ? label->GetLabelText() : wxString();
}
}

// The base starts without a window; Create makes it in the body, once the members have their
// values.
bcProgressDialog::bcProgressDialog(const wxString& title, const wxString& message, int maximum,
                                   wxWindow* parent, int style, int barWidth)
    : m_finished(false),
      m_skip(false),
      m_cancelled(false),
      m_style(style),
      m_maximum(maximum),
      m_maximum2(maximum),
      m_message(message),
      m_parentTop(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr),
      m_gauge(nullptr),
      m_gauge2(nullptr),
      m_gaugeValue(0),
      m_gauge2Value(0),
      m_valueText(nullptr),
      m_valueText2(nullptr),
      m_valueFormat(kDefaultValueFormat),
      m_valueFormat2(kDefaultValueFormat),
      m_elapsed(nullptr),
      m_estimated(nullptr),
      m_remaining(nullptr),
      m_msgLabel(nullptr),
      m_btnAbort(nullptr),
      m_btnSkip(nullptr),
      m_pulsing(false),
      m_barWidth(barWidth),
      m_timer(this, kTimerId),
      m_winDisabler(nullptr)
{
    // The frameless style has to be known when the window is made: changing the decorations
    // of a mapped window is up to the window manager.
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, windowStyleFor(style),
           "dialogBox");
    if (style & BCPD_FRAMELESS_ON_TOP)
        SetWindowStyleFlag(wxSTAY_ON_TOP);
    Bind(wxEVT_BUTTON, &bcProgressDialog::OnButton, this, kSkipId);
    Bind(wxEVT_BUTTON, &bcProgressDialog::OnButton, this, kCancelId);
    Bind(wxEVT_TIMER, &bcProgressDialog::OnTimer, this, kTimerId);

    createContent();
    m_stopWatch.Start();

    // With wxPD_APP_MODAL all other windows of the program are disabled; otherwise only the
    // parent's top-level window is, and without a parent none.
    if (m_style & wxPD_APP_MODAL)
        m_winDisabler = new wxWindowDisabler(this);
    else if (m_parentTop != nullptr)
        m_parentTop->Enable(false);

    wxDialog::Show(true);
    Enable(true);
    m_timer.Start(100);
}

bcProgressDialog::~bcProgressDialog()
{
    m_timer.Stop();
    // Covers a box destroyed while still on screen; the other windows would stay disabled without
    // it.
    ReenableOtherWindows();
}

void bcProgressDialog::createContent()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_msgLabel = new wxStaticText(this, wxID_ANY, wxString());
    m_msgLabel->SetLabelText(m_message);
    mainSizer->Add(m_msgLabel, 0, wxALL, 10);

    // Takes the member pointers by reference, so one body fills the pair of either bar. Both
    // gauges can start from m_maximum because m_maximum2 begins with the same value; SetRange2 may
    // part them later.
    auto addBar = [this, mainSizer](wxGauge*& gauge, wxStaticText*& valueText, int flags) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        gauge = new wxGauge(this, wxID_ANY, std::max(m_maximum, 1), wxDefaultPosition,
                            wxSize(m_barWidth, kBarHeight), wxGA_HORIZONTAL | wxGA_SMOOTH);
        row->Add(gauge, 1, wxALIGN_CENTER_VERTICAL);
        valueText = new wxStaticText(this, wxID_ANY, wxString());
        row->Add(valueText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
        mainSizer->Add(row, 0, flags, 10);
    };
    addBar(m_gauge, m_valueText, wxEXPAND | wxALL);
    if (m_style & BCPD_SECOND_BAR)
        addBar(m_gauge2, m_valueText2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM);
    showValue(m_valueText, m_valueFormat, 0);
    // Without a second bar this label is null and showValue returns at once.
    showValue(m_valueText2, m_valueFormat2, 0);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    mainSizer->Add(grid, 0, wxEXPAND, 0);
    if (m_style & wxPD_ELAPSED_TIME)
        addTimeRow(grid, "Elapsed time :", m_elapsed);
    if (m_style & wxPD_REMAINING_TIME)
        addTimeRow(grid, "Remaining time :", m_remaining);
    if (m_style & wxPD_ESTIMATED_TIME)
        addTimeRow(grid, "Estimated time :", m_estimated);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (m_style & wxPD_CAN_ABORT)
    {
        m_btnAbort = new wxButton(this, kCancelId, "Cancel");
        buttons->Add(m_btnAbort, 0, wxALL, 10);
    }
    if (m_style & wxPD_CAN_SKIP)
    {
        m_btnSkip = new wxButton(this, kSkipId, "Skip");
        m_btnSkip->SetFocus();
        buttons->Add(m_btnSkip, 0, wxALL, 10);
    }
    // The work decides when the window may close.
    EnableCloseButton(false);
    mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    // Runs after Skip has taken the focus, so Cancel ends up with it when both buttons exist.
    if (m_btnAbort != nullptr)
        m_btnAbort->SetFocus();

    SetSizerAndFit(mainSizer);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void bcProgressDialog::addTimeRow(wxFlexGridSizer* grid, const wxString& caption,
                                  wxStaticText*& value)
{
    grid->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALL | wxALIGN_RIGHT, 5);
    value = new wxStaticText(this, wxID_ANY, kUnknown);
    grid->Add(value, 0, wxALL, 5);
}

// The value is passed as a double, so a format needs a floating-point conversion: 7 with "%0.1f"
// shows as 7.0. A text that has not changed is not set again, which spares a repaint.
void bcProgressDialog::showValue(wxStaticText* label, const wxString& format, int value)
{
    if (label == nullptr)
        return;
    // The formats are the program's own, never outside text.
    const wxString text = format.empty() ? wxString() : wxString::Format(format, static_cast<double>(value));
    if (label->GetLabelText() != text)
        label->SetLabelText(text);
}

// Answers false only after Cancel. The box completes once value reaches m_maximum, unless Skip was
// pressed or a second bar exists, which leaves completion to UpdateBoth. With a maximum of 0,
// Update(0) completes at once.
bool bcProgressDialog::Update(int value, const wxString& newMessage, bool* skip)
{
    if (m_finished)
        return true;
    wxYieldIfNeeded();

    m_pulsing = false;
    setBar(m_gauge, m_valueText, m_valueFormat, m_gaugeValue, value);
    if (!updateText(newMessage, skip))
        return false;
    if (m_skip || value < m_maximum || m_gauge2 != nullptr)
        return true;
    return complete();
}

bool bcProgressDialog::UpdateRemaining(int itemsLeft, const wxString& newMessage, bool* skip)
{
    // With a maximum of 100, 30 items left become the value 70.
    return Update(m_maximum - itemsLeft, newMessage, skip);
}

// Completion hangs on value2 and m_maximum2 alone; the first bar may stand anywhere. In a box
// without a second bar the answer is false, the same as after Cancel.
bool bcProgressDialog::UpdateBoth(int value, int value2, const wxString& newMessage, bool* skip)
{
    if (m_finished)
        return true;
    if (m_gauge2 == nullptr)
        return false;
    wxYieldIfNeeded();

    setBar(m_gauge2, m_valueText2, m_valueFormat2, m_gauge2Value, value2);
    setBar(m_gauge, m_valueText, m_valueFormat, m_gaugeValue, value);
    if (!updateText(newMessage, skip))
        return false;
    if (m_skip || value2 < m_maximum2)
        return true;
    return complete();
}

bool bcProgressDialog::complete()
{
    // Set before the yield and the modal loop below, so an update called from an event handler in
    // there returns at once.
    m_finished = true;
    EnableCloseButton(true);
    if (m_style & wxPD_AUTO_HIDE)
    {
        // The other windows come back before the box goes, so that one of them can take the
        // activation.
        ReenableOtherWindows();
        Show(false);
        return true;
    }
    wxYieldIfNeeded();
    // Without wxPD_AUTO_HIDE the caller's last update blocks here until the modal loop ends; the
    // close button was enabled above for that.
    ShowModal();
    return true;
}

bool bcProgressDialog::Pulse(const wxString& newMessage, bool* skip)
{
    if (m_gauge == nullptr)
        return false;
    wxYieldIfNeeded();
    // Makes OnTimer keep the bar moving between calls, until the next Update clears the flag.
    m_pulsing = true;
    m_gauge->Pulse();
    return updateText(newMessage, skip);
}

// Only the drawn bar is held within the gauge's range; the stored value and the text keep the
// number given. With a range of 100, a value of 120 fills the bar and shows as 120.0 in the
// default format.
void bcProgressDialog::setBar(wxGauge* gauge, wxStaticText* valueText, const wxString& format,
                              int& stored, int value)
{
    gauge->SetValue(std::max(0, std::min(value, gauge->GetRange())));
    stored = value;
    showValue(valueText, format, value);
}

// The common end of the reporting calls: an empty message leaves the shown one in place, and the
// flags are read after the yield that may have set them.
bool bcProgressDialog::updateText(const wxString& newMessage, bool* skip)
{
    if (!newMessage.empty())
        setMessage(newMessage);
    updateTimes();
    if (skip != nullptr)
        *skip = m_skip;
    return !m_cancelled;
}

bool bcProgressDialog::Show(bool show)
{
    if (!show)
        ReenableOtherWindows();
    return wxDialog::Show(show);
}

// m_maximum keeps even a 0, which completion and time estimate work with; only the gauge is given
// at least 1.
void bcProgressDialog::SetRange(int maximum)
{
    m_maximum = maximum;
    m_gauge->SetRange(std::max(maximum, 1));
}

void bcProgressDialog::SetRange2(int maximum)
{
    m_maximum2 = maximum;
    if (m_gauge2 != nullptr)
        m_gauge2->SetRange(std::max(maximum, 1));
}

// Shows the stored value in the new format right away; the text may change its width, hence the
// new layout.
void bcProgressDialog::setValueFormat(const wxString& format)
{
    m_valueFormat = format;
    showValue(m_valueText, m_valueFormat, m_gaugeValue);
    Layout();
}

void bcProgressDialog::setValueFormat2(const wxString& format)
{
    m_valueFormat2 = format;
    showValue(m_valueText2, m_valueFormat2, m_gauge2Value);
    Layout();
}

void bcProgressDialog::setMessage(const wxString& message)
{
    if (m_msgLabel->GetLabelText() == message)
        return;
    m_msgLabel->SetLabelText(message);
    Layout();
}

// May run more than once, as complete calls it and then reaches it again through Show(false): the
// disabler pointer is cleared after deletion, and deleting null does nothing.
void bcProgressDialog::ReenableOtherWindows()
{
    if (m_style & wxPD_APP_MODAL)
    {
        delete m_winDisabler;
        m_winDisabler = nullptr;
    }
    else if (m_parentTop != nullptr)
    {
        m_parentTop->Enable(true);
    }
}

// Each smaller unit is the whole count less what the larger one covers: 3725000 ms gives 1 hour,
// 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, so "1:02:05".
wxString bcProgressDialog::formatTime(int milliseconds)
{
    const int hours = milliseconds / 3600000;
    const int minutes = milliseconds / 60000 - hours * 60;
    const int seconds = milliseconds / 1000 - (milliseconds / 60000) * 60;
    return wxString::Format("%i:%02i:%02i", hours, minutes, seconds);
}

// Scales the elapsed time by the share done on the first bar: 10 s at 25 of 100 gives a fraction
// of 0.25, an estimated total of 40 s and 30 s remaining.
void bcProgressDialog::updateTimes()
{
    const double fraction =
        m_maximum != 0 ? std::fabs(static_cast<double>(m_gaugeValue) / m_maximum) : 0.0;
    const long elapsed = elapsedMs();
    // Avoids dividing by a share near zero; 0 stands for no estimate, and the two labels then keep
    // their present text.
    const long estimated = fraction > 0.00001 ? static_cast<long>(elapsed / fraction) : 0;
    const long remaining = estimated != 0 ? estimated - elapsed : 0;

    if (m_elapsed != nullptr)
        m_elapsed->SetLabelText(formatTime(static_cast<int>(elapsed)));
    if (m_estimated != nullptr && estimated != 0)
        m_estimated->SetLabelText(formatTime(static_cast<int>(estimated)));
    if (m_remaining != nullptr && remaining != 0)
        m_remaining->SetLabelText(formatTime(static_cast<int>(remaining)));
}

wxString bcProgressDialog::getMessage() const
{
    return m_msgLabel->GetLabelText();
}

int bcProgressDialog::getValue() const
{
    return m_gaugeValue;
}

int bcProgressDialog::getValue2() const
{
    return m_gauge2Value;
}

wxString bcProgressDialog::getElapsedText() const
{
    return textOf(m_elapsed);
}

wxString bcProgressDialog::getRemainingText() const
{
    return textOf(m_remaining);
}

wxString bcProgressDialog::getEstimatedText() const
{
    return textOf(m_estimated);
}

// Only notes the click; the work learns of it from its next reporting call.
void bcProgressDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == kSkipId)
        m_skip = true;
    else if (event.GetId() == kCancelId)
        m_cancelled = true;
}

void bcProgressDialog::OnTimer(wxTimerEvent& /*event*/)
{
    if (m_pulsing)
        m_gauge->Pulse();
    updateTimes();
}
