#pragma once

#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

class StaticViewersController;
class STDataMgrBase;
class WrappedLine;
class wxSizer;

// The button row at the foot of a dialog that edits configuration values. Which buttons it
// has is a set of flags; each button's id is its flag. As a viewer of the configuration
// image it follows the link: Send and Burn work only while connected and online, and turn
// red and bold while there is something to send or to burn.
class StaticControlPanel : public wxPanel, public STDataViewerBase
{
public:
    enum Buttons
    {
        BUTTON_REFRESH = 1,
        BUTTON_SEND = 2,
        BUTTON_BURN = 4,
        BUTTON_REMAP = 8,
        BUTTON_CLOSE = 16,
        BUTTON_MAPPER = 32,
        BUTTON_EXPORT = 64,
        BUTTON_IMPORT = 128,
        BUTTON_START_CAL = 256,
        BUTTON_STOP_CAL = 512,
        BUTTON_PREVIOUS = 1024,
        BUTTON_NEXT = 2048
    };

    StaticControlPanel() = default;
    StaticControlPanel(wxWindow* parent, StaticViewersController* controller, STDataMgrBase* dataMgr, int flags,
                       wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~StaticControlPanel() override;

    bool Create(wxWindow* parent, StaticViewersController* controller, STDataMgrBase* dataMgr, int flags,
                wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The data manager's refresh of its viewers brings the buttons up to date, and tells the
    // owner whether there is a configuration to show.
    void update() override;
    using PresenceListener = std::function<void(bool hasConfiguration)>;
    void setPresenceListener(PresenceListener listener) { m_presenceListener = std::move(listener); }
    // Told at each of the data manager's refreshes, after the buttons, for a line that follows
    // what the ECU holds.
    using RefreshListener = std::function<void()>;
    void setRefreshListener(RefreshListener listener) { m_refreshListener = std::move(listener); }
    // Told after Send or Burn ran, with the button's flag, for an owner that reports what came
    // of it.
    using OutcomeListener = std::function<void(int button)>;
    void setOutcomeListener(OutcomeListener listener) { m_outcomeListener = std::move(listener); }
    // Runs Send and Burn, with the button's flag, in place of the controller and the listener,
    // for an owner that says what came of them.
    using SendBurnRunner = std::function<void(int button)>;
    void setSendBurnRunner(SendBurnRunner runner) { m_sendBurnRunner = std::move(runner); }
    // Refresh on; Send and Burn on only while connected and online, red while there is
    // something to send or burn. Owners call it once the panel is built.
    void updateButtons();
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override { return "StaticControlPanel"; }

    // A line of text under the buttons, wrapped to the panel's width; empty hides it unless
    // its room is held.
    void showNotice(const wxString& text);
    wxString getNotice() const;
    // Room for the notice from now on, shown or not, so that what it says later moves nothing.
    void holdNoticeRoom(int lines);
    // The buttons go on as many lines as the panel's width needs, for a window whose width is
    // fixed: one line as long as it fits.
    void wrapButtons();
    // The buttons' own sizer, the notice's line below it.
    wxSizer* getButtonRow() const { return m_buttonRow; }
    void enableButton(int id, bool enable);
    void enableSendBurn(bool enable);
    void setController(StaticViewersController* controller) { m_controller = controller; }
    StaticViewersController* getController() const { return m_controller; }
    // How long Refresh waits for the data manager's refresh before it comes back on by itself.
    void setRefreshTimeout(int ms) { m_refreshTimeoutMs = ms; }

    void OnButton(wxCommandEvent& event);

private:
    void createButtons(int flags);
    void createNotice(int lines);
    void setButtonHighlight(int id, bool on);
    void OnRefreshTimeout(wxTimerEvent& event);

    StaticViewersController* m_controller = nullptr;
    PresenceListener m_presenceListener;
    RefreshListener m_refreshListener;
    OutcomeListener m_outcomeListener;
    SendBurnRunner m_sendBurnRunner;
    // The buttons, in one line unless wrapped.
    wxSizer* m_buttonRow = nullptr;
    WrappedLine* m_notice = nullptr;
    bool m_noticeRoomHeld = false;
    // A read the ECU never answers, or one lost with the link, brings no refresh; without
    // this the user could never ask again from this panel.
    wxTimer m_refreshTimer;
    int m_refreshTimeoutMs = 15000;

    wxDECLARE_EVENT_TABLE();
};
