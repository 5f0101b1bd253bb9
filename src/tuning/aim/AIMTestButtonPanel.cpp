/*
 * Builds a strip of three drawn buttons and a message, and relays the clicks to the window two
 * levels up. setTestState keeps the click handlers, the message and the enabled buttons in step
 * with one state byte. The receiver of a relayed click usually answers by calling setTestState
 * again, so the strip follows the link and does not decide its state itself.
 */
#include "tuning/aim/AIMTestButtonPanel.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCanvasPainter.h"
#include "toolkit/bitmapcanvas/bcLabel.h"

#include <wx/settings.h>

// The ids are drawn at start-up and are not compile-time constants, so handlers compare them with
// if rather than switch.
const int AIMTestButtonPanel::ID_AIM_STOP = wxNewId();
const int AIMTestButtonPanel::ID_AIM_START = wxNewId();
const int AIMTestButtonPanel::ID_AIM_PORT = wxNewId();

namespace
{
const char* const kStripNotEnabledText = "AIM Test is not enabled\nClick on the AIM Port button\nto enable it";
const wxSize kStripButtonSize(80, 25);
constexpr long kStripButtonStyle = 0x405;
constexpr long kStripMessageStyle = 13;
// Below the last button, so that a strip given no height still shows all three.
constexpr int kStripLeastHeight = 175;
}

AIMTestButtonPanel::AIMTestButtonPanel(wxWindow* parent, const wxSize& size, uint8_t initialState)
    : m_owner(parent), m_testState(initialState)
{
    // The base was default-constructed, so the window exists from this call on; the child controls
    // below need it as their parent.
    Create(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    if (size.y < kStripLeastHeight)
        SetMinSize(wxSize(size.x, kStripLeastHeight));
    // Clicks that are not passed on stop here: Start and Stop reach nobody while not
    // connected, rather than climbing to the display panel by themselves.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);

    // Bound once and left bound by setTestState, since AIM Port is the way to enable a test that
    // is not enabled.
    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &AIMTestButtonPanel::forwardClick, this, ID_AIM_PORT);
    m_handlersConnected = false;

    m_startButton = new bcButton(this, ID_AIM_START, "Start AIM", wxPoint(0, 90), kStripButtonSize, kStripButtonStyle);
    m_stopButton = new bcButton(this, ID_AIM_STOP, "Stop AIM", wxPoint(0, 120), kStripButtonSize, kStripButtonStyle);
    m_portButton = new bcButton(this, ID_AIM_PORT, "AIM Port", wxPoint(0, 150), kStripButtonSize, kStripButtonStyle);

    m_message = new bcLabel(this, -1, wxString(), wxPoint(0, 0), wxSize(540, 80), kStripMessageStyle, true);
    m_message->refresh(true);

    // Must follow the creation of the buttons and the message, which setTestState uses without a
    // null check.
    setTestState(initialState);
    Bind(wxEVT_PAINT, &AIMTestButtonPanel::onPaint, this);
    init(this);
}

void AIMTestButtonPanel::setTestState(uint8_t state)
{
    if (state != 0)
    {
        // Going from one non-zero state to another must not bind again, or each click would be
        // forwarded twice.
        if (!m_handlersConnected)
        {
            Bind(wxEVT_COMMAND_BUTTON_CLICKED, &AIMTestButtonPanel::forwardClick, this, ID_AIM_START);
            Bind(wxEVT_COMMAND_BUTTON_CLICKED, &AIMTestButtonPanel::forwardClick, this, ID_AIM_STOP);
        }
        m_message->setText(wxString(), 0);
        m_testState = state;
        m_handlersConnected = true;
    }
    else
    {
        if (m_handlersConnected)
        {
            // Unbind finds the entry by the same event, method, object and id that Bind was given.
            Unbind(wxEVT_COMMAND_BUTTON_CLICKED, &AIMTestButtonPanel::forwardClick, this, ID_AIM_START);
            Unbind(wxEVT_COMMAND_BUTTON_CLICKED, &AIMTestButtonPanel::forwardClick, this, ID_AIM_STOP);
            m_handlersConnected = false;
        }
        m_message->setText(kStripNotEnabledText, 0);
        m_testState = 0;
    }
    // State 1 enables Start and AIM Port, 2 enables Stop, 3 enables all three. State 0 first
    // disables everything, and the test after Stop then turns AIM Port back on.
    if (state & STATE_START)
    {
        m_startButton->Enable();
        m_portButton->Enable();
    }
    else
    {
        m_portButton->Disable();
        m_startButton->Disable();
    }
    m_stopButton->Enable((state & STATE_STOP) != 0);
    if (m_testState == 0)
        m_portButton->Enable();
    Refresh(false);
}

void AIMTestButtonPanel::forwardClick(wxCommandEvent& event)
{
    // Skipped, so that the rest of the strip's own entries for this click still run: each
    // entry hands the click on once.
    event.Skip();
    // The click is dropped when there is no grandparent or it is already being destroyed.
    wxWindow* target = m_owner ? m_owner->GetParent() : nullptr;
    if (!target || target->IsBeingDeleted())
        return;
    // The copy keeps the button's id, which the receiver goes by, but names the strip as its
    // source. ProcessEvent runs the receiver at once, so the test state may have changed by the
    // time it returns.
    wxCommandEvent passed(event);
    passed.SetEventObject(this);
    target->GetEventHandler()->ProcessEvent(passed);
}

void AIMTestButtonPanel::onPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
