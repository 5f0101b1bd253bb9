#pragma once

#include "support/EventPump.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>

// Answers a file chooser as a user does: the path chosen, or Cancel when none is given.
inline int answerFileChooser(wxFileDialog* chooser, const wxString& path)
{
    if (path.empty())
        return wxID_CANCEL;
    chooser->SetPath(path);
    // The chooser selects the file once it has read the folder.
    EventPump::until([chooser] { return !chooser->GetPath().empty(); }, 3000);
    return wxID_OK;
}

// Answers file choosers without showing them: with the path it was given, or Cancel when that
// is empty, and keeps what the last one asked. Any other dialog is counted and answered with
// the other answer.
class FileChooserAnswer : public wxModalDialogHook
{
public:
    explicit FileChooserAnswer(const wxString& path = wxString(), int otherAnswer = wxID_CANCEL)
        : m_path(path), m_otherAnswer(otherAnswer)
    {
        Register();
    }
    ~FileChooserAnswer() override { Unregister(); }

    // Every dialog, a chooser or not.
    int shown = 0;
    int others = 0;
    wxString title;
    wxString wildcard;
    wxString directory;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
        {
            ++others;
            return m_otherAnswer;
        }
        title = files->GetMessage();
        wildcard = files->GetWildcard();
        directory = files->GetDirectory();
        return answerFileChooser(files, m_path);
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_path;
    int m_otherAnswer;
};
