#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

// Answers every modal dialog at once, without showing it, and remembers what it would have
// shown. GUI test programs only.
class ModalRecorder : public wxModalDialogHook
{
public:
    struct Shown
    {
        wxString message;
        wxString caption;
        long style;
        // The box's second text, where it has one.
        wxString extended;
    };

    explicit ModalRecorder(int answer = wxID_OK) : m_answer(answer) { Register(); }
    ~ModalRecorder() override { Unregister(); }

    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            shown.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle(), box->GetExtendedMessage()});
        else
            shown.push_back({wxString(), dialog->GetTitle(), 0, wxString()});
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};
