/*
 * Builds a dialog with one check box per marker kind and later copies the ticks back into a map
 * with the same keys. The constructor takes label and tick from each kind's settings and files the
 * box under the kind's number. applyTo finds it again by that number, so nothing changes until the
 * caller asks for it.
 */
#include "viewers/loggraph/MarkerSettingsDialog.h"

#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcStdDialogButtonSizer.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include <wx/sizer.h>

MarkerSettingsDialog::MarkerSettingsDialog(wxWindow* parent, const std::map<int, wxVariantHash>& markers)
    : bcParentDialog(parent, -1, "Show or hide markers:", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS, "dialogBox")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const auto& kind : markers)
    {
        const auto title = kind.second.find("title");
        const auto show = kind.second.find("show");
        const wxString label = title != kind.second.end() && !title->second.IsNull() ? title->second.MakeString()
                                                                                      : wxString();
        auto* box = new bcCheckBox(this, -1, label, wxDefaultPosition, wxDefaultSize, 257);
        // A missing entry, or one stored as text or a number instead of a "bool" variant, shows as
        // unticked.
        box->setChecked(show != kind.second.end() && show->second.GetType() == "bool" && show->second.GetBool());
        sizer->Add(new bcWrapper(box), 0, wxALL, 5);
        m_checkBoxes[kind.first] = box;
    }
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

MarkerSettingsDialog::~MarkerSettingsDialog()
{
    m_checkBoxes.clear();
}

void MarkerSettingsDialog::applyTo(std::map<int, wxVariantHash>& markers) const
{
    for (auto& kind : markers)
    {
        // A kind without a box keeps its settings as they are.
        const auto box = m_checkBoxes.find(kind.first);
        if (box != m_checkBoxes.end())
            kind.second["show"] = box->second->isChecked();
    }
}
