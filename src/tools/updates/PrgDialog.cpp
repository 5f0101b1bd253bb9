/*
 * Shows the progress of a batch of downloads and lets the user stop it or send it to the
 * background. It transfers nothing itself: its owner feeds it text and percentages and reads the
 * return code to learn whether Stop was pressed.
 */
#include "tools/updates/PrgDialog.h"

#include "shell/gui/DialogEnd.h"
#include "shell/gui/ProgressBar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

PrgDialog::PrgDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_message, 0, wxEXPAND | wxALL, 5);
    m_fileBar = makeBar();
    sizer->Add(m_fileBar, 0, wxEXPAND | wxALL, 5);
    m_totalBar = makeBar();
    sizer->Add(m_totalBar, 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* stop = new wxButton(this, wxNewId(), "Stop");
    auto* background = new wxButton(this, wxNewId(), "Continue in the background");
    row->Add(stop, 0, wxEXPAND | wxALL, 3);
    row->Add(background, 0, wxEXPAND | wxALL, 3);
    sizer->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    stop->Bind(wxEVT_BUTTON, &PrgDialog::OnStop, this);
    background->Bind(wxEVT_BUTTON, &PrgDialog::OnContinue, this);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // QTFilesUpdater compares this code with -1 at any time, so it needs a defined value before
    // the dialog is first shown.
    SetReturnCode(0);
}

ProgressBar* PrgDialog::makeBar()
{
    auto* bar = new ProgressBar(this, wxID_ANY, wxDefaultPosition, wxSize(300, 18), 0);
    bar->setTitle("%.1f");
    bar->setRange(0, 100, 0.1);
    bar->SetValue(0, false);
    return bar;
}

void PrgDialog::setMessage(const wxString& text)
{
    m_message->SetLabel(text);
    Refresh(false);
}

void PrgDialog::setProgress(double filePercent, double totalPercent)
{
    // The two bars move independently: (0, -1) resets the file's bar and leaves the total, (-1,
    // 40) moves only the total to 40.
    if (filePercent >= 0)
        m_fileBar->SetValue(filePercent, true);
    if (totalPercent >= 0)
        m_totalBar->SetValue(totalPercent, true);
}

void PrgDialog::leave(int code)
{
    DialogEnd::endOrHide(*this, code);
}

void PrgDialog::OnStop(wxCommandEvent&)
{
    leave(-1);
}

void PrgDialog::OnContinue(wxCommandEvent&)
{
    // Passes on the present code, so leaving for the background does not look like a stop.
    leave(GetReturnCode());
}
