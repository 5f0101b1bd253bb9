#pragma once

#include "foundation/common/wxVariantHash.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/hashmap.h>
#include <wx/panel.h>

#include <memory>

class PatchManagger;
class wxComboBox;
class wxGridBagSizer;
struct FirmwaresAndPatchesDescs;

WX_DECLARE_STRING_HASH_MAP(FirmwareVersion, FirmwareVersionHash);

// The choice of a firmware from the update server's offer: version, type, and for the air and
// the coolant sensor no patch or one patch file, whose unit the version fixes.
class FirmwareAndPatchSelectorPanel : public wxPanel
{
public:
    static const int ID_VERSION_CHOICE;

    // The record is not owned and must outlive the panel.
    FirmwareAndPatchSelectorPanel(wxWindow* parent, wxWindowID id, const FirmwaresAndPatchesDescs* descs);
    ~FirmwareAndPatchSelectorPanel() override;

    // "version", "is16" and, for a chosen patch file, "matfactors" and "coolants".
    void getSelection(wxVariantHash& selection) const;
    void onVersionChanged();
    void OnVersionSelected(wxCommandEvent& event);

    wxComboBox* getVersionChoice() const { return m_versionChoice; }
    wxComboBox* getTypeChoice() const { return m_typeChoice; }
    PatchManagger* getAirPatches() const { return m_airPatches.get(); }
    PatchManagger* getCoolantPatches() const { return m_coolantPatches.get(); }

private:
    void addGroupLabel(const wxString& text);

    FirmwareVersionHash m_featureVersions;
    wxComboBox* m_versionChoice;
    wxComboBox* m_typeChoice;
    std::unique_ptr<PatchManagger> m_airPatches;
    std::unique_ptr<PatchManagger> m_coolantPatches;
    wxGridBagSizer* m_patchSizer;
};
