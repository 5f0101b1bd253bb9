#pragma once

#include "gui/QuorToolBarToolBase.h"

#include <wx/weakref.h>

class ECULogEvent;
class QuorTuneControllerIF;

// Switches the advanced recording, which may also write out what the log history holds.
// Numbers its off and on states the other way round from the raw tool.
class TbTbIsAdvLogging : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_ON = 0,
        STATE_OFF = 1,
        STATE_DISABLED = 2
    };

    explicit TbTbIsAdvLogging(int toolId = -1);
    ~TbTbIsAdvLogging() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnECULogEvent(ECULogEvent& event);

    QuorTuneControllerIF* getController() const { return m_QuorTuneController; }
    // The setting message for a stored "quorlogpreferences" value.
    static wxString settingText(long preference);

private:
    void detach();

    QuorTuneControllerIF* m_QuorTuneController = nullptr;
    // The same object as the event source; cleared by wx should the controller go first.
    wxWeakRef<wxEvtHandler> m_eventSource;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbIsAdvLogging);
};
