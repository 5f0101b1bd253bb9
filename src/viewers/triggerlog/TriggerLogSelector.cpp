#include "viewers/triggerlog/TriggerLogSelector.h"

#include "toolkit/drawing/TitleBarWidth.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

const int TriggerLogSelector::ID_K5 = wxNewId();
const int TriggerLogSelector::ID_LOG_FILE = wxNewId();

TriggerLogSelector::TriggerLogSelector(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Trigger log source", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* sources = new wxStaticBoxSizer(wxHORIZONTAL, this, "Select source for trigger log");
    sources->Add(new wxButton(sources->GetStaticBox(), ID_K5, "K5"), 0, wxEXPAND | wxALL, 5);
    sources->Add(new wxButton(sources->GetStaticBox(), ID_LOG_FILE, "Log file"), 0, wxEXPAND | wxALL, 5);
    top->Add(sources, 0, wxEXPAND, 0);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(top);
    top->Fit(this);
    // A title bar ellipsizes a title wider than its window ("Trigg… ource"). Sized by its
    // inside: the outside counts the window manager's frame as the toolkit last learnt it,
    // which a window closed by its close box leaves wrong for the next.
    const wxSize fitted = GetClientSize();
    SetClientSize(std::max(fitted.x, titleBarWidth(*this)), fitted.y);
    SetMinClientSize(GetClientSize());

    Bind(wxEVT_BUTTON, &TriggerLogSelector::OnButton, this, ID_K5);
    Bind(wxEVT_BUTTON, &TriggerLogSelector::OnButton, this, ID_LOG_FILE);
}


void TriggerLogSelector::OnButton(wxCommandEvent& event)
{
    m_source = event.GetId() == ID_LOG_FILE ? SOURCE_FILE : SOURCE_K5;
    EndModal(m_source);
}
