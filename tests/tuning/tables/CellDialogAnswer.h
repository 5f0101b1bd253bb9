/*
 * Lets tests run code that opens modal dialogs without anyone there to answer. While the object
 * lives, wxWidgets calls Enter() before a modal dialog is shown, and the id returned there becomes
 * the result of ShowModal(), so the dialog never appears. What was asked is kept in asked and
 * boxes for the test to check.
 */
#pragma once

#include "tuning/tables/QUORCellEditorDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <vector>

// Answers every modal dialog at once. A value dialog gets the next text typed into its field
// and its OK button pressed (no text left: Cancel); a message box is recorded and answered OK.
class CellDialogAnswer : public wxModalDialogHook
{
public:
    struct Asked
    {
        wxString title;
        wxString shownText;
        wxRect rect;
    };
    struct Box
    {
        wxString message;
        wxString caption;
        long style;
    };

    explicit CellDialogAnswer(std::vector<wxString> texts = {}) : m_texts(std::move(texts)) { Register(); }
    ~CellDialogAnswer() override { Unregister(); }

    // Replaces the texts still left; what has been recorded so far stays.
    void answerWith(std::vector<wxString> texts) { m_texts = std::move(texts); }

    std::vector<Asked> asked;
    std::vector<Box> boxes;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
            return wxID_OK;
        }
        wxTextCtrl* field = nullptr;
        wxButton* ok = nullptr;
        // Looks at direct children only; with several text fields the last one counts.
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                field = text;
            else if (child->GetId() == wxID_OK)
                ok = dynamic_cast<wxButton*>(child);
        }
        // Recorded before typing, so shownText is what the dialog offered, and also when the
        // answer is Cancel.
        asked.push_back({dialog->GetTitle(), field != nullptr ? field->GetValue() : wxString(), dialog->GetScreenRect()});
        if (m_texts.empty() || field == nullptr || ok == nullptr)
            return wxID_CANCEL;
        field->ChangeValue(m_texts.front());
        // Removed before the click, so that a dialog opened by the OK handler gets the next text.
        m_texts.erase(m_texts.begin());
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<wxString> m_texts;
};
