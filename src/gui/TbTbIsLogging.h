#pragma once

#include "gui/QuorToolBarToolBase.h"

#include <wx/weakref.h>

class ECULogEvent;
class QuorTuneControllerIF;

// Switches the raw recording of the ECU's packets. Its look follows the controller's log
// events only, so a switch made elsewhere shows the same way as its own click.
class TbTbIsLogging : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_OFF = 0,
        STATE_ON = 1,
        STATE_DISABLED = 2
    };

    explicit TbTbIsLogging(int toolId = -1);
    ~TbTbIsLogging() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnECULogEvent(ECULogEvent& event);

    QuorTuneControllerIF* getController() const { return m_QuorTuneController; }
    // The information dialog's text for a working directory.
    static wxString informationText(const wxString& workingDir);

private:
    void detach();

    // Only its interface: the application controller lives in an area above this one.
    QuorTuneControllerIF* m_QuorTuneController = nullptr;
    // The same object as the event source the log events come from.
    // The same object as the event source; cleared by wx should the controller go first.
    wxWeakRef<wxEvtHandler> m_eventSource;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbIsLogging);
};
