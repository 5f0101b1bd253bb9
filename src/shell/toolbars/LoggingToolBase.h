#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/TuneControllerLink.h"

class ECULogEvent;
class QuorTuneControllerIF;

// What the raw and the advanced logging tools share: the controller the tool bar hands over,
// whose log events alone set the tool's look, and the disabled picture shown meanwhile.
class LoggingToolBase : public QuorToolBarToolBase
{
public:
    void OnToolEnter(wxCommandEvent&) override {}
    virtual void OnECULogEvent(ECULogEvent& event) = 0;

    QuorTuneControllerIF* getController() const { return m_controller.get(); }

protected:
    // The two tools number their states differently.
    LoggingToolBase(int toolId, int disabledState);

    // A controller handed over again replaces the first; its events stop reaching this tool.
    // False, with the failure line logged, when the object is no controller.
    bool takeController(wxObject* object, const wxString& failureLine);
    // Null, with the line logged, before the hand-over.
    QuorTuneControllerIF* controllerOrLog(const wxString& missingLine) const;

private:
    const int m_disabledState;
    // Only its interface: the application controller lives in an area above this one.
    TuneControllerLink m_controller;
};
