#include "tools/firmware/FirmwareAndPatchSelectorPanel.h"

#include "tools/firmware/PatchManagger.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

const int FirmwareAndPatchSelectorPanel::ID_VERSION_CHOICE = wxNewId();

FirmwareAndPatchSelectorPanel::FirmwareAndPatchSelectorPanel(wxWindow* parent, wxWindowID id,
                                                             const FirmwaresAndPatchesDescs* descs)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_airPatches(std::make_unique<PatchManagger>()),
      m_coolantPatches(std::make_unique<PatchManagger>())
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_featureVersions["tablevar"] = FirmwareVersion(1, 1, 50);
    m_featureVersions["clt"] = FirmwareVersion(1, 1, 50);
    m_featureVersions["air"] = FirmwareVersion(1, 1, 55);

    auto* choices = new wxFlexGridSizer(2, 0, 0);
    m_versionChoice = new wxComboBox(this, ID_VERSION_CHOICE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxCB_READONLY);
    m_typeChoice =
        new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    choices->Add(new wxStaticText(this, wxID_ANY, "Version:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    choices->Add(m_versionChoice, 0, wxEXPAND | wxALL, 5);
    choices->Add(new wxStaticText(this, wxID_ANY, "Type:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    choices->Add(m_typeChoice, 0, wxEXPAND | wxALL, 5);
    sizer->Add(choices, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND, 0);

    m_patchSizer = new wxGridBagSizer(0, 0);
    sizer->Add(m_patchSizer, 0, wxEXPAND, 0);
    const char* const headers[] = {"Temp", "NTC/PTC", "RRef", "ARef"};
    for (int column = 1; column <= 4; ++column)
        m_patchSizer->Add(new wxStaticText(this, wxID_ANY, headers[column - 1]), wxGBPosition(0, column),
                          wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    m_patchSizer->SetRows(1);
    const PatchFileList* air = descs ? &descs->matfactors : nullptr;
    const PatchFileList* coolant = descs ? &descs->coolants : nullptr;
    addGroupLabel("Air patch files");
    m_airPatches->addNoneButton(this, m_patchSizer, air);
    if (air && !air->empty())
        m_airPatches->addPatchRow(this, m_patchSizer, air, air->front().get());
    addGroupLabel("Coolant patch files");
    m_coolantPatches->addNoneButton(this, m_patchSizer, coolant);
    if (coolant && !coolant->empty())
        m_coolantPatches->addPatchRow(this, m_patchSizer, coolant, coolant->front().get());

    // Newest first, compared as versions: as text 1.1.9 would come before 1.1.55.
    std::vector<wxString> versions;
    if (descs)
        for (const FirmwareDesc& firmware : descs->firmwares)
            versions.push_back(firmware.version);
    std::stable_sort(versions.begin(), versions.end(), [](const wxString& a, const wxString& b) {
        return FirmwareVersion(a) > FirmwareVersion(b);
    });
    m_versionChoice->Clear();
    for (const wxString& version : versions)
        m_versionChoice->Append(version);
    if (!versions.empty())
        m_versionChoice->SetSelection(0);

    Bind(wxEVT_COMBOBOX, &FirmwareAndPatchSelectorPanel::OnVersionSelected, this, ID_VERSION_CHOICE);
    onVersionChanged();
}

FirmwareAndPatchSelectorPanel::~FirmwareAndPatchSelectorPanel() = default;

void FirmwareAndPatchSelectorPanel::addGroupLabel(const wxString& text)
{
    const int row = m_patchSizer->GetRows();
    m_patchSizer->Add(new wxStaticText(this, wxID_ANY, text), wxGBPosition(row, 0), wxGBSpan(1, 2),
                      wxLEFT | wxTOP | wxALIGN_BOTTOM, 5);
    m_patchSizer->SetRows(row + 1);
}

void FirmwareAndPatchSelectorPanel::onVersionChanged()
{
    m_typeChoice->Clear();
    FirmwareVersion version;
    FirmwareVersion::parse(m_versionChoice->GetValue(), version);
    if (version >= m_featureVersions["tablevar"])
    {
        m_typeChoice->Append("non-PS2");
        m_typeChoice->Append("PS2");
    }
    else
    {
        m_typeChoice->Append("16X14");
        m_typeChoice->Append("12X12");
    }
    m_typeChoice->Show();
    m_typeChoice->SetSelection(0);
    m_coolantPatches->setUnits(version >= m_featureVersions["clt"] ? 1 : 2);
    m_airPatches->setUnits(version >= m_featureVersions["air"] ? 1 : 2);
}

void FirmwareAndPatchSelectorPanel::OnVersionSelected(wxCommandEvent& event)
{
    if (event.GetId() == ID_VERSION_CHOICE)
        onVersionChanged();
}

void FirmwareAndPatchSelectorPanel::getSelection(wxVariantHash& selection) const
{
    selection["version"] = wxVariant(m_versionChoice->GetValue());
    const wxString type = m_typeChoice->GetValue();
    selection["is16"] = wxVariant(type.IsSameAs("16x14", false) || type.IsSameAs("non-PS2", false));
    if (const PatchFileDesc* air = m_airPatches->getSelectedPatch())
        selection["matfactors"] = wxVariant(air->m_fileName);
    if (const PatchFileDesc* coolant = m_coolantPatches->getSelectedPatch())
        selection["coolants"] = wxVariant(coolant->m_fileName);
}
