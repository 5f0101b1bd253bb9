#pragma once

#include "support/SampleK5Window.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

// Names the ECU and says Yes to going on with the engine running; the dialogs of the classes
// given run as the user sees them, and any other question is unexpected.
template <class... Running>
class EngineRunningYesHook : public NameTheEcuHook
{
public:
    int engineQuestions = 0;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr || !box->GetMessage().StartsWith("The engine is running"))
            return wxID_NONE;
        ++engineQuestions;
        return wxID_YES;
    }
    int Enter(wxDialog* dialog) override
    {
        if ((... || (dynamic_cast<Running*>(dialog) != nullptr)))
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};
