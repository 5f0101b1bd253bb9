#include "viewers/widgets/GaugeValueSelector.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace
{
const long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN |
                    wxSTAY_ON_TOP;
}

wxRect GaugeValueSelector::frameRectFor(const wxSize& display)
{
    const wxSize size(display.x - 50, display.y - 50);
    return wxRect(wxPoint(display.x / 2 - size.x / 2, display.y / 2 - size.y / 2), size);
}

wxSize GaugeValueSelector::listSizeFor(const wxSize& display)
{
    return wxSize(display.x - 60, display.y - 90);
}

GaugeValueSelector::GaugeValueSelector(wxWindow* parent, wxWindowID id)
{
    const wxSize display = wxGetDisplaySize();
    const wxRect frame = frameRectFor(display);
    Create(parent, id, "Gauge Value Selector", frame.GetPosition(), frame.GetSize(), kStyle);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, wxWindow::NewControlId(), wxDefaultPosition, listSizeFor(display),
                           0, nullptr, 0, wxDefaultValidator, "ID_LISTBOX1");
    // The toolkit refuses centring flags together with wxEXPAND and along a box's own
    // direction, so each item keeps only the ones that take effect.
    m_sizer->Add(m_list, 1, wxALL | wxEXPAND, 5);

    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    m_okButton = new wxButton(this, wxWindow::NewControlId(), _("OK"), wxDefaultPosition, wxSize(60, 20), 0,
                              wxDefaultValidator, "ID_BUTTON1");
    m_cancelButton = new wxButton(this, wxWindow::NewControlId(), _("Cancel"), wxDefaultPosition, wxSize(60, 20), 0,
                                  wxDefaultValidator, "ID_BUTTON2");
    m_buttonSizer->Add(m_okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_buttonSizer->Add(m_cancelButton, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_sizer->Add(m_buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    SetSizer(m_sizer);

    m_okButton->Bind(wxEVT_BUTTON, &GaugeValueSelector::onChoose, this);
    m_list->Bind(wxEVT_LISTBOX, &GaugeValueSelector::onChoose, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &GaugeValueSelector::onCancel, this);
}

GaugeValueSelector* GaugeValueSelector::setTarget(Target* target)
{
    m_target = target;
    return this;
}

void GaugeValueSelector::placeOnDisplay()
{
    SetSize(frameRectFor(wxGetDisplaySize()));
    Layout();
}

void GaugeValueSelector::showSizedToDisplay(bool show)
{
    placeOnDisplay();
    // GTK selects the first row of a list that gets the focus without a selection, and
    // reports that as a choice: the window would hide again as soon as it is shown.
    if (show)
        m_okButton->SetFocus();
    Show(show);
}

void GaugeValueSelector::clearEntries()
{
    m_list->Clear();
}

void GaugeValueSelector::selectEntry(int index)
{
    m_list->SetSelection(index);
}

void GaugeValueSelector::onChoose(wxCommandEvent& /*event*/)
{
    if (m_target)
        m_target->onValueSelected(m_list->GetSelection());
    Hide();
}

void GaugeValueSelector::onCancel(wxCommandEvent& /*event*/)
{
    Hide();
}
