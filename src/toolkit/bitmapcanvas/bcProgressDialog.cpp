/*
 * Builds the progress window and keeps it current while a caller's loop does the work. The
 * constructor lays out the widgets, disables other windows and starts a 100 ms timer for the time
 * rows. An update first yields, so that clicks are handled, then moves the bars, sets the message
 * and reports m_skip and m_cancelled, which the button handler sets. Reaching the end goes through
 * complete, which hides the window or runs it modally. Since a yield can destroy the dialog, no
 * member may be touched after one that reports false.
 */
#include "toolkit/bitmapcanvas/bcProgressDialog.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cmath>

namespace
{
const char* const kUnknown = "Unknown";

long windowStyleFor(int style)
{
    if (style & BCPD_FRAMELESS_ON_TOP)
        return wxSTAY_ON_TOP;
    return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP;
}

wxString textOf(const bcLabel* label)
{
    return label != nullptr ? label->getText(0) : wxString();
}

// Turns a pulsing bar back into one that shows its value. A null bar is accepted.
void stopStripes(bcProgressBar* bar)
{
    if (bar == nullptr)
        return;
    bar->removeFlags(BCPB_ANIMATED);
    if (bar->isTimerRunning())
        bar->stopTimer();
}
}

// The frameless style has to be known when the window is made: changing the decorations of
// a mapped window is up to the window manager.
bcProgressDialog::bcProgressDialog(const wxString& title, const wxString& message, int maximum,
                                   wxWindow* parent, int style, int barWidth)
    : bcParentDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, windowStyleFor(style),
                     "dialogBox"),
      m_finished(false),
      m_skip(false),
      m_cancelled(false),
      m_style(style),
      m_maximum(maximum),
      m_maximum2(maximum),
      m_message(message),
      m_parentTop(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr),
      m_gauge(nullptr),
      m_gauge2(nullptr),
      m_elapsed(nullptr),
      m_estimated(nullptr),
      m_remaining(nullptr),
      m_msgLabel(nullptr),
      m_btnAbort(nullptr),
      m_btnSkip(nullptr),
      m_barWidth(barWidth),
      m_timer(this, kTimerId),
      m_winDisabler(nullptr),
      m_closeEnabled(true),
      m_messagePending(false)
{
    m_stopWatch.Start();
    if (style & BCPD_FRAMELESS_ON_TOP)
        SetWindowStyleFlag(wxSTAY_ON_TOP);
    Bind(wxEVT_BUTTON, &bcProgressDialog::OnButton, this, kSkipId);
    Bind(wxEVT_BUTTON, &bcProgressDialog::OnButton, this, kCancelId);
    Bind(wxEVT_TIMER, &bcProgressDialog::OnTimer, this, kTimerId);

    createContent();
    // Restarted once the content is built, so the elapsed time does not include the layout work.
    m_stopWatch.Start();

    // An application-modal dialog disables the other top-level windows; otherwise just the
    // parent's top-level window is disabled. With a null parent argument and no wxPD_APP_MODAL
    // nothing is, even though the base class may put the dialog on the application's top window.
    if (m_style & wxPD_APP_MODAL)
        m_winDisabler = new wxWindowDisabler(this);
    else if (m_parentTop != nullptr)
        m_parentTop->Enable(false);

    bcParentDialog::Show(true);
    Enable(true);
    m_timer.Start(100);
}

bcProgressDialog::~bcProgressDialog()
{
    // The timers are stopped while the bars still exist: the base class that owns them is
    // destroyed after this body. The other windows are enabled again here in case the dialog was
    // never hidden.
    m_timer.Stop();
    for (bcProgressBar* bar : {m_gauge, m_gauge2})
        if (bar != nullptr && (bar->getFlags() & BCPB_ANIMATED))
            bar->stopTimer();
    ReenableOtherWindows();
}

void bcProgressDialog::createContent()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_msgLabel = new bcLabel(this, -1, m_message, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    mainSizer->Add(new bcWrapper(m_msgLabel), 0, wxALL, 10);

    m_gauge = addBar(mainSizer, wxEXPAND | wxALL);
    if (m_style & BCPD_SECOND_BAR)
        m_gauge2 = addBar(mainSizer, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    mainSizer->Add(grid, 0, wxEXPAND, 0);
    // A row the style leaves out keeps its null pointer, which updateTimes and the text getters
    // check.
    if (m_style & wxPD_ELAPSED_TIME)
        m_elapsed = addTimeRow(grid, "Elapsed time :");
    if (m_style & wxPD_REMAINING_TIME)
        m_remaining = addTimeRow(grid, "Remaining time :");
    if (m_style & wxPD_ESTIMATED_TIME)
        m_estimated = addTimeRow(grid, "Estimated time :");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (m_style & wxPD_CAN_ABORT)
        m_btnAbort = addButton(buttons, kCancelId, "Cancel");
    if (m_style & wxPD_CAN_SKIP)
    {
        m_btnSkip = addButton(buttons, kSkipId, "Skip");
        m_btnSkip->SetFocus();
    }
    // The work decides when the window may close.
    EnableCloseButton(false);
    mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    // This comes after Skip took the focus, so with both buttons present Cancel ends up with it.
    if (m_btnAbort != nullptr)
        m_btnAbort->SetFocus();

    SetSizerAndFit(mainSizer);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

bcProgressBar* bcProgressDialog::addBar(wxSizer* sizer, int flags)
{
    // Both bars start with the same maximum; SetRange and SetRange2 can set them apart later.
    auto* bar = new bcProgressBar(this, -1, wxDefaultPosition, wxSize(m_barWidth, kBarHeight), BCPB_SHOW_VALUE);
    bar->setPropertyLong(bcProgressBar::PROP_MAXIMUM, m_maximum, true);
    sizer->Add(new bcWrapper(bar), 0, flags, 10);
    return bar;
}

bcLabel* bcProgressDialog::addTimeRow(wxFlexGridSizer* grid, const wxString& caption)
{
    auto* label = new bcLabel(this, -1, caption, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    grid->Add(new bcWrapper(label), 0, wxALL | wxALIGN_RIGHT, 5);
    auto* value = new bcLabel(this, -1, kUnknown, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    grid->Add(new bcWrapper(value), 0, wxALL, 5);
    return value;
}

bcButton* bcProgressDialog::addButton(wxSizer* row, int id, const wxString& label)
{
    auto* button = new bcButton(this, id, label, wxDefaultPosition, wxDefaultSize, bcButton::kStandardStyle);
    button->addFlags(bcButton::BCB_STYLE_GLOW | bcButton::BCB_STYLE_FOCUS_RECT);
    row->Add(new bcWrapper(button), 0, wxALL, 10);
    return button;
}

void bcProgressDialog::setLabelText(bcLabel* label, const wxString& text)
{
    // The clock sets the same text ten times a second; only a change is drawn.
    if (label != nullptr && label->getText(0) != text)
        label->setText(text, 0);
}

bool bcProgressDialog::yieldKeepsDialog()
{
    // What the yield runs may close and delete this window (the end of the work it shows
    // arriving); the caller then must not touch it and the work goes on.
    const wxWeakRef<bcProgressDialog> self(this);
    wxYieldIfNeeded();
    // The order matters: self becomes null once the window is destroyed, and only a non-null self
    // allows the member call. IsBeingDeleted covers a window whose destruction has begun but not
    // ended.
    return self && !IsBeingDeleted();
}

bool bcProgressDialog::Update(int value, const wxString& newMessage, bool* skip)
{
    if (m_finished)
        return true;
    // Yielding before the flags are read lets a waiting Cancel click count in this very call. A
    // dialog that has gone answers true, so the work continues.
    if (!yieldKeepsDialog())
        return true;

    stopStripes(m_gauge);
    m_gauge->setValue(value);
    // A cancelled run returns here, so it does not complete even at the maximum.
    if (!updateText(newMessage, skip))
        return false;
    // With one bar and a maximum of 100, Update(100) completes the dialog. With a second bar it
    // does not; UpdateBoth decides then. A set m_skip also holds completion back.
    if (m_skip || value < m_maximum || m_gauge2 != nullptr)
        return true;
    return complete();
}

bool bcProgressDialog::UpdateRemaining(int itemsLeft, const wxString& newMessage, bool* skip)
{
    // With a maximum of 100, 30 items left means a value of 70.
    return Update(m_maximum - itemsLeft, newMessage, skip);
}

bool bcProgressDialog::UpdateBoth(int value, int value2, const wxString& newMessage, bool* skip)
{
    if (m_finished)
        return true;
    // This false means there is no second bar, not that the user cancelled.
    if (m_gauge2 == nullptr)
        return false;
    if (!yieldKeepsDialog())
        return true;

    stopStripes(m_gauge2);
    m_gauge2->setValue(value2);
    m_gauge->setValue(value);
    if (!updateText(newMessage, skip))
        return false;
    // The second bar alone decides completion here; the first may stand at any value.
    if (m_skip || value2 < m_maximum2)
        return true;
    return complete();
}

bool bcProgressDialog::complete()
{
    // Set before the yield and the modal loop below, so that an Update or UpdateBoth call made
    // from inside them returns at once instead of completing again.
    m_finished = true;
    EnableCloseButton(true);
    if (m_style & wxPD_AUTO_HIDE)
    {
        // Show(false) makes the same call; repeating it does no harm, as the disabler pointer is
        // null by then.
        ReenableOtherWindows();
        Show(false);
        return true;
    }
    if (!yieldKeepsDialog())
        return true;
    ShowModal();
    return true;
}

bool bcProgressDialog::Pulse(const wxString& newMessage, bool* skip)
{
    if (m_gauge == nullptr)
        return false;
    if (!yieldKeepsDialog())
        return true;
    // The flag switches the drawing to stripes and must be set first, as startTimer ignores a bar
    // without it. The next Update clears it again.
    m_gauge->addFlags(BCPB_ANIMATED);
    if (!m_gauge->isTimerRunning())
        m_gauge->startTimer();
    return updateText(newMessage, skip);
}

bool bcProgressDialog::updateText(const wxString& newMessage, bool* skip)
{
    if (!newMessage.empty())
        setMessage(newMessage);
    updateTimes();
    // Written on each call that gets this far, false as well as true, so the caller need not
    // preset it.
    if (skip != nullptr)
        *skip = m_skip;
    return !m_cancelled;
}

bool bcProgressDialog::Show(bool show)
{
    if (!show)
        ReenableOtherWindows();
    return bcParentDialog::Show(show);
}

bool bcProgressDialog::EnableCloseButton(bool enable)
{
    m_closeEnabled = enable;
    return bcParentDialog::EnableCloseButton(enable);
}

void bcProgressDialog::SetRange(int maximum)
{
    // The new maximum also changes the time estimates. Completion is not checked here but in the
    // next update.
    m_maximum = maximum;
    m_gauge->setPropertyLong(bcProgressBar::PROP_MAXIMUM, maximum, true);
}

void bcProgressDialog::SetRange2(int maximum)
{
    // Stored even without a second bar, so getMaximum2 still reports it.
    m_maximum2 = maximum;
    if (m_gauge2 != nullptr)
        m_gauge2->setPropertyLong(bcProgressBar::PROP_MAXIMUM, maximum, true);
}

void bcProgressDialog::setValueFormat(const wxString& format)
{
    m_gauge->setPropertyString(bcProgressBar::PROP_FORMAT, format, true);
}

void bcProgressDialog::setValueFormat2(const wxString& format)
{
    if (m_gauge2 != nullptr)
        m_gauge2->setPropertyString(bcProgressBar::PROP_FORMAT, format, true);
}

void bcProgressDialog::setMessage(const wxString& message)
{
    if (m_msgLabel->getText(0) == message)
        return;
    // The text is kept at once and drawn when the program next runs its loop: a caller can set
    // thousands of messages between two turns (a line count for every line received), and
    // drawing and laying out each of them held the work up for minutes.
    m_msgLabel->putText(message, 0);
    // At most one redraw is queued at a time: a thousand messages set before the loop runs lead to
    // one showMessage, which draws the last.
    if (!m_messagePending)
    {
        m_messagePending = true;
        CallAfter(&bcProgressDialog::showMessage);
    }
}

void bcProgressDialog::showMessage()
{
    // Cleared before drawing, so a message set from here on queues a new redraw.
    m_messagePending = false;
    m_msgLabel->refresh(true);
    Layout();
}

void bcProgressDialog::ReenableOtherWindows()
{
    if (m_style & wxPD_APP_MODAL)
    {
        // Deleting the disabler is what enables the windows again. The pointer is cleared so that
        // a repeated call does nothing and DisableOtherWindows can make a new one.
        delete m_winDisabler;
        m_winDisabler = nullptr;
    }
    else if (m_parentTop != nullptr)
    {
        m_parentTop->Enable(true);
    }
}

void bcProgressDialog::DisableOtherWindows()
{
    if ((m_style & wxPD_APP_MODAL) && m_winDisabler == nullptr)
        m_winDisabler = new wxWindowDisabler(this);
}

wxString bcProgressDialog::formatTime(int milliseconds)
{
    // 3725000 ms gives 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, so "1:02:05".
    // Parts of a second are cut off.
    const int hours = milliseconds / 3600000;
    const int minutes = milliseconds / 60000 - hours * 60;
    const int seconds = milliseconds / 1000 - (milliseconds / 60000) * 60;
    return wxString::Format("%i:%02i:%02i", hours, minutes, seconds);
}

void bcProgressDialog::updateTimes()
{
    // A maximum of 0 counts as no progress, which avoids dividing by zero.
    const double fraction = m_maximum != 0 ? std::fabs(m_gauge->getValue() / m_maximum) : 0.0;
    const long elapsed = elapsedMs();
    // The estimate is the total time, not the time left: 25 of 100 after 10000 ms gives 10000 /
    // 0.25 = 40000 ms, with 30000 remaining. With almost no progress it is 0, and both rows keep
    // their text, at first "Unknown".
    const long estimated = fraction > 0.00001 ? static_cast<long>(elapsed / fraction) : 0;
    const long remaining = estimated != 0 ? estimated - elapsed : 0;

    if (m_elapsed != nullptr)
        setLabelText(m_elapsed, formatTime(static_cast<int>(elapsed)));
    if (m_estimated != nullptr && estimated != 0)
        setLabelText(m_estimated, formatTime(static_cast<int>(estimated)));
    // At and past the maximum nothing is left to wait for: never a negative time.
    if (m_remaining != nullptr && fraction >= 1.0)
        setLabelText(m_remaining, formatTime(0));
    else if (m_remaining != nullptr && remaining > 0)
        setLabelText(m_remaining, formatTime(static_cast<int>(remaining)));
}

wxString bcProgressDialog::getMessage() const
{
    return textOf(m_msgLabel);
}

int bcProgressDialog::getValue() const
{
    // The bar holds a double, so the value is rounded to the nearest integer: 41.6 gives 42.
    return static_cast<int>(std::lround(m_gauge->getValue()));
}

int bcProgressDialog::getValue2() const
{
    return m_gauge2 != nullptr ? static_cast<int>(std::lround(m_gauge2->getValue())) : 0;
}

bool bcProgressDialog::isPulsing() const
{
    return (m_gauge->getFlags() & BCPB_ANIMATED) != 0;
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

void bcProgressDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == kSkipId)
    {
        // Skip just sets the flag; the work learns of it through the skip argument of its next
        // update.
        m_skip = true;
    }
    else if (event.GetId() == kCancelId)
    {
        m_cancelled = true;
        // In the final wait Cancel closes like the close box; before it only the answer tells.
        if (IsModal())
            EndModal(wxID_CANCEL);
    }
}

void bcProgressDialog::OnTimer(wxTimerEvent& /*event*/)
{
    // Restarts the stripes if the bar is still marked as animated but its timer has stopped.
    if ((m_gauge->getFlags() & BCPB_ANIMATED) && !m_gauge->isTimerRunning())
        m_gauge->startTimer();
    // Keeps the clock moving between updates, whenever the program gets to handle events.
    updateTimes();
}
