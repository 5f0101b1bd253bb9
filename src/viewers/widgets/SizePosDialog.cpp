/*
 * Builds a form of four numeric fields, fills it from integers and turns the text back into a
 * position and a size. The fields are the only storage: getPosition, getSize and apply read them
 * afresh through one helper, so the latest edits count. Nothing here ties apply to the OK button;
 * the caller has to call it.
 */
#include "viewers/widgets/SizePosDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
// An emptied field must not move the window to 0: it reads as "keep", like -1.
long readField(const wxTextCtrl* field)
{
    const wxString text = field->GetValue().Strip(wxString::both);
    if (text.empty())
        return -1;
    long value = 0;
    text.ToLong(&value, 10);
    return value;
}
} // namespace

SizePosDialog::SizePosDialog(wxWindow* parent)
    : wxDialog(parent, -1, wxS("Set size and position"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const wxString labels[] = {wxS("X Position"), wxS("Y Position"), wxS("Width"), wxS("Height")};
    // Same order as the labels: the loop pairs them by index and stores each new control in its
    // member through these addresses.
    wxTextCtrl** fields[] = {&m_xField, &m_yField, &m_widthField, &m_heightField};
    for (int i = 0; i < 4; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, labels[i]), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        *fields[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxTextValidator(wxFILTER_NUMERIC));
        grid->Add(*fields[i], 0, wxALL | wxEXPAND, 3);
    }
    box->Add(grid, 0, wxALL, 5);
    box->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 5);
    SetSizer(box);
    // Fit sizes the dialog to its contents, and the size hints then keep the user from shrinking
    // it below that.
    box->Fit(this);
    box->SetSizeHints(this);
    m_xField->SetFocus();
}

SizePosDialog::~SizePosDialog() = default;

void SizePosDialog::setValues(int x, int y, int width, int height)
{
    m_xField->SetValue(wxString::Format(wxS("%i"), x));
    m_yField->SetValue(wxString::Format(wxS("%i"), y));
    m_widthField->SetValue(wxString::Format(wxS("%i"), width));
    m_heightField->SetValue(wxString::Format(wxS("%i"), height));
}

// Either coordinate may be -1, meaning "keep", so the result is not always a real place.
wxPoint SizePosDialog::getPosition() const
{
    return wxPoint(static_cast<int>(readField(m_xField)), static_cast<int>(readField(m_yField)));
}

wxSize SizePosDialog::getSize() const
{
    return wxSize(static_cast<int>(readField(m_widthField)), static_cast<int>(readField(m_heightField)));
}

void SizePosDialog::apply(wxWindow* target)
{
    if (target == nullptr)
        target = GetParent();
    if (target == nullptr)
        return;
    const wxPoint position = getPosition();
    // With 40 in the X field and Y empty this is SetSize(40, -1, -1, -1): x becomes 40, while y
    // and both extents stay.
    target->SetSize(position.x, position.y, -1, -1, wxSIZE_USE_EXISTING);
    const wxSize size = getSize();
    target->SetSize(-1, -1, size.GetWidth(), size.GetHeight(), wxSIZE_USE_EXISTING);
}
