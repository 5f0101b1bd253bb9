#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/weakref.h>

class ECUCommEvent;
class ProcessBase;
class wxMenu;

// Switches the ECU link online and offline: a click stops the communication process when it
// runs and starts it when it does not. Picture, tooltip and the "Online"/"Offline" menu pair
// follow the link events of the event source. Process (19), menu (7) and the link events are
// handed over by whoever owns them; nothing here is owned.
class TbTbSerialMode : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_ONLINE = 0,
        STATE_OFFLINE = 1
    };
    static constexpr int kProcessPriority = 50;

    explicit TbTbSerialMode(int toolId = -1);
    ~TbTbSerialMode() override;

    void OnTool(wxCommandEvent& event) override;
    // Pops the "Online"/"Offline" menu up over the tool bar, when there is one.
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnEcuCommEvent(ECUCommEvent& event);

    wxEvtHandler* getEventSource() const { return m_eventSource; }
    ProcessBase* getProcess() const { return m_process; }
    wxMenu* getMenu() const { return m_menu; }
    bool isOnline() const { return m_online; }

private:
    void detach();

    wxWeakRef<wxEvtHandler> m_eventSource;
    ProcessBase* m_process = nullptr;
    wxWeakRef<wxMenu> m_menu;
    bool m_online = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbSerialMode);
};
