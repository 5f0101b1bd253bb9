#include "tools/firmware/SimpleFwPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FwDeviceTable.h"
#include "shell/gui/WebInterfacePanel.h"
#include "shell/gui/createFirmwareWebPanel.h"
#include "foundation/platform/UnicodeText.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(SimpleFwPanel, wxPanel)
    EVT_COMBOBOX(SimpleFwPanel::ID_FW_DEVICE, SimpleFwPanel::OnComboSelected)
    EVT_COMBOBOX(SimpleFwPanel::ID_FW_VERSION, SimpleFwPanel::OnComboSelected)
    EVT_COMBOBOX(SimpleFwPanel::ID_FW_TYPE, SimpleFwPanel::OnComboSelected)
    EVT_BUTTON(SimpleFwPanel::ID_FW_WEBTOOL, SimpleFwPanel::OnWebTool)
wxEND_EVENT_TABLE()

namespace
{
const char* const kSimpleFwPanelGroup = "/dialogcontentlayouts/SimpleFwPanel";

// Selects the listed text, whatever its case; false leaves the selection as it was.
bool selectListed(wxComboBox* combo, const wxString& text)
{
    const int index = combo->FindString(text);
    if (index == wxNOT_FOUND)
        return false;
    combo->SetSelection(index);
    return true;
}
}

SimpleFwPanel::SimpleFwPanel(wxWindow* parent, const FirmwareInfo& device)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_device(device)
{
    initFwDeviceTable(static_cast<int>(m_device.getBootFileType()));
    FwDeviceTable::hold();
}

SimpleFwPanel::~SimpleFwPanel()
{
    ConfigFile* gui = getConfigFile(SETTINGS_WINDOWS);
    for (PatchManagger* set : {&m_coolantPatches, &m_airPatches})
    {
        const PatchFileDesc* chosen = m_patchGrid ? set->getSelectedPatch() : nullptr;
        if (chosen && gui)
            gui->writeToGroup(kSimpleFwPanelGroup, "last_patch_" + set->getName(), wxFileName(chosen->m_path).GetName());
    }
    // The rows' lists go before the rows that listen to them.
    DestroyChildren();
    FwDeviceTable::release();
    clearFwPathHash(m_catalogue);
}

void SimpleFwPanel::CreateControls(const Project* project)
{
    if (m_mainSizer)
        return;
    m_minVersions["tablevar"] = FirmwareVersion(1, 1, 50);
    m_minVersions["clt"] = FirmwareVersion(1, 1, 50);
    m_minVersions["air"] = FirmwareVersion(1, 1, 55);

    m_deviceCombo = new wxComboBox(this, ID_FW_DEVICE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_READONLY);
    m_versionCombo = new wxComboBox(this, ID_FW_VERSION, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_READONLY);
    m_typeCombo = new wxComboBox(this, ID_FW_TYPE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_READONLY);

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const std::pair<const char*, wxComboBox*> rows[] = {
        {"Device:", m_deviceCombo}, {"Version:", m_versionCombo}, {"Type:", m_typeCombo}};
    for (const auto& row : rows)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, row.first), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        grid->Add(row.second, 1, wxALL | wxEXPAND, 5);
    }
    m_mainSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    m_mainSizer->Add(new wxButton(this, ID_FW_WEBTOOL, "Firmware Web tool"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL,
                     5);
    m_patchLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_mainSizer->Add(m_patchLine, 1, wxALL | wxEXPAND, 5);
    m_patchGrid = new wxGridBagSizer(0, 0);
    m_mainSizer->Add(m_patchGrid, 0, wxEXPAND, 0);
    m_mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 1,
                     wxALL | wxEXPAND, 5);
    const char* const warnings[] = {"Important:",
                                    " Turn off fuel pump, remove injector connectors,",
                                    " remove ignition coil fuses or connectors!",
                                    " Make sure supply is stable!",
                                    " After firmware upgrade, upload some config.",
                                    " Validate and review config!"};
    auto addWarning = [this](const char* text) {
        auto* label = new wxStaticText(this, wxID_ANY, text);
        label->SetForegroundColour(wxColour(255, 0, 0));
        m_mainSizer->Add(label, 0, 0, 0);
    };
    for (const char* text : warnings)
        addWarning(text);
    m_mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 1,
                     wxALL | wxEXPAND, 5);
    addWarning("Uploading a new firmware might require a newer QuorTune as well!");

    FillDlg(project);
    SelectFromProject(project);
    SetSizer(m_mainSizer);
    fitPanel();
}

void SimpleFwPanel::fitLists()
{
    if (!m_mainSizer)
        return;
    for (wxComboBox* combo : {m_deviceCombo, m_versionCombo, m_typeCombo})
        combo->InvalidateBestSize();
    m_airPatches.fitWidths();
    m_coolantPatches.fitWidths();
    fitPanel();
}

void SimpleFwPanel::fitPanel()
{
    m_mainSizer->Layout();
    m_mainSizer->Fit(this);
    m_mainSizer->SetSizeHints(this);
}

void SimpleFwPanel::FillDlg(const Project* project)
{
    const wxString airSet = PatchSetName("air");
    const wxString coolantSet = PatchSetName("clt");
    Logger::logMessage(0, "void SimpleFwPanel::FillDlg() in line:%d ", 396);
    ScanFirmwareFolders();
    LoadPatchFiles("matfactor", "airXfactor", m_airPatchFiles);
    LoadPatchFiles("coolantfactor", "cltfactor", m_coolantPatchFiles);
    m_airPatches.setName(airSet);
    m_coolantPatches.setName(coolantSet);

    const int r = m_patchGrid->GetRows();
    const char* const headers[] = {"Temp", "NTC/PTC", "RRef", "ARef"};
    for (int column = 1; column <= 4; ++column)
        m_patchGrid->Add(new wxStaticText(this, wxID_ANY, headers[column - 1]), wxGBPosition(r, column),
                         wxDefaultSpan, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_patchGrid->SetRows(r + 1);
    m_patchGrid->Add(new wxStaticText(this, wxID_ANY, "Air patch files"), wxGBPosition(r + 1, 0), wxGBSpan(1, 2),
                     wxLEFT | wxTOP | wxALIGN_BOTTOM, 5);
    m_patchGrid->SetRows(r + 2);
    m_airPatches.createRows(this, m_patchGrid, &m_airPatchFiles, project);
    const int s = m_patchGrid->GetRows();
    m_patchGrid->Add(new wxStaticText(this, wxID_ANY, "Coolant patch files"), wxGBPosition(s, 0), wxGBSpan(1, 2),
                     wxLEFT | wxTOP | wxALIGN_BOTTOM, 5);
    m_patchGrid->SetRows(s + 1);
    m_coolantPatches.createRows(this, m_patchGrid, &m_coolantPatchFiles, project);
}

namespace
{
// The names of a folder's entries of the kind, by name: the listing's order is the file
// system's, and the lists keep a stable one. None when the folder cannot be read.
wxArrayString sortedEntries(const wxString& path, int kind)
{
    wxArrayString names;
    if (!wxDir::Exists(path))
        return names;
    wxDir dir(path);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, kind); more; more = dir.GetNext(&name))
        names.Add(name);
    names.Sort();
    return names;
}
} // namespace

void SimpleFwPanel::scanCatalogue()
{
    wxArrayString taken;
    for (const wxString& root : FwPath::catalogueRoots())
    {
        for (const wxString& folder : sortedEntries(root, wxDIR_DIRS))
        {
            // The user's own folder of a name hides the shipped one.
            if (taken.Index(folder) != wxNOT_FOUND)
                continue;
            auto* entry = new FwPath;
            if (!entry->AddFirmwareDir(folder, &m_catalogue, root))
            {
                delete entry;
                continue;
            }
            taken.Add(folder);
        }
    }
}

void SimpleFwPanel::ScanFirmwareFolders()
{
    scanCatalogue();
    for (const auto& device : m_catalogue)
        if (m_deviceCombo->FindString(device.first, true) == wxNOT_FOUND)
            m_deviceCombo->Append(device.first);
}

void SimpleFwPanel::LoadPatchFiles(const wxString& folder, const wxString& prefix, PatchFileList& files)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + folder;
    for (const wxString& fileName : sortedEntries(path, wxDIR_FILES))
    {
        if (!fileName.StartsWith(prefix))
            continue;
        // The toolkit can read bytes of a name that are not UTF-8 as values that are no
        // character; the choices built from such a name could not be shown.
        if (!UnicodeText::isEncodable(fileName))
        {
            Logger::log(Logger::LEVEL_WARNING,
                        "Passed over a patch file whose name holds bytes that are no character, in " + path);
            continue;
        }
        auto record = std::make_unique<PatchFileDesc>();
        if (record->initFromFile(path + DirHelper::getSeparator() + fileName, folder))
            files.push_back(std::move(record));
    }
}

wxString SimpleFwPanel::PatchSetName(const wxString& name) const
{
    switch (m_device.getBootFileType())
    {
    case BOOT_UHEX:
        return "c" + name;
    case BOOT_SHEX:
        return "s" + name;
    default:
        return name;
    }
}

bool SimpleFwPanel::atLeast(const FirmwareVersion& version, const wxString& feature)
{
    return version >= m_minVersions[feature];
}

void SimpleFwPanel::SelectFromProject(const Project* project)
{
    if (!project)
        return;
    FwPath entry;
    if (!entry.AddFirmwareDir("firmware_" + project->getFirmwareInfo().getVersionString(), nullptr))
        return;
    selectListed(m_deviceCombo, entry.m_device);
    FillVersionCombo(entry.m_device, false);
    selectListed(m_versionCombo, entry.m_versionText);
    wxString device = m_deviceCombo->GetValue();
    wxString version = m_versionCombo->GetValue();
    FillTableCombo(FindFirmware(device, version));

    const FirmwareConfigItemList files = ProjectManager::getProjectFiles(project, wxArrayString(1, "firmware"));
    if (files.size() < 2)
        return;
    if (entry.m_has16x14 == FwPath::NO_TABLE_VARIANTS)
    {
        m_typeCombo->Hide();
        return;
    }
    const bool newer = atLeast(project->getFirmwareInfo().getVersion(), "tablevar");
    if (files[1]->value.Contains("16x14"))
        selectListed(m_typeCombo, newer ? "non-PS2" : "16X14");
    else
        selectListed(m_typeCombo, newer ? "PS2" : "12X12");
}

void SimpleFwPanel::SetDeviceInfo(const FirmwareInfo& device)
{
    CreateControls(nullptr);
    const int kind = device.getDevice();
    if (!(kind == 2 || (kind == 1 && device.getVersionString().StartsWith("1"))))
        return;
    Logger::logMessage(0, "dev=%i", kind);
    m_deviceCombo->Clear();
    const wxString key = kind == 1 ? "k5" : "orbel";
    if (m_catalogue.count(key))
        m_deviceCombo->Append(key);
    m_deviceListNarrowed = true;
    if (m_deviceCombo->GetCount() > 0)
        m_deviceCombo->SetSelection(0);
    FillVersionCombo(m_deviceCombo->GetValue(), true);
    if (selectListed(m_versionCombo, device.getVersionString()))
    {
        wxString none;
        wxString noVersion;
        FillTableCombo(FindFirmware(none, noVersion));
        SelectTableVariant(device);
    }
}

bool SimpleFwPanel::SelectPackage(const wxString& device, const wxString& version, const wxString& type)
{
    if (!m_deviceCombo || !selectListed(m_deviceCombo, device))
        return false;
    FillVersionCombo(m_deviceCombo->GetValue(), true);
    if (!version.empty() && !selectListed(m_versionCombo, version))
        return false;
    FillTableCombo(entryByText(m_deviceCombo->GetValue(), m_versionCombo->GetValue()));
    return type.empty() || selectListed(m_typeCombo, type);
}

void SimpleFwPanel::SelectTableVariant(const FirmwareInfo& device)
{
    if (device.getDevice() != 1)
        return;
    int b = 0;
    if (atLeast(device.getVersion(), "tablevar"))
        b = device.isPs2Keyboard() ? 1 : 0;
    else
        b = device.isTable12x12() ? 1 : 0;
    if (b < static_cast<int>(m_typeCombo->GetCount()))
        m_typeCombo->SetSelection(b);
}

void SimpleFwPanel::FillVersionCombo(const wxString& device, bool fillType)
{
    m_versionCombo->Clear();
    m_typeCombo->Clear();
    m_versionCombo->Show();
    const auto found = m_catalogue.find(device);
    const std::vector<FwPath*> none;
    const std::vector<FwPath*>& entries = found == m_catalogue.end() ? none : found->second;

    // Newest first, by number: 1.1.50 stands above 1.1.9.
    std::vector<const FwPath*> sorted(entries.begin(), entries.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const FwPath* a, const FwPath* b) {
        if (a->m_version != b->m_version)
            return a->m_version > b->m_version;
        return a->m_versionText > b->m_versionText;
    });
    for (const FwPath* entry : sorted)
        if (m_versionCombo->FindString(entry->m_versionText, true) == wxNOT_FOUND)
            m_versionCombo->Append(entry->m_versionText);

    if (entries.size() == 1 && entries.front()->m_versionText.empty())
    {
        m_versionCombo->Hide();
        m_typeCombo->Hide();
        return;
    }
    if (m_versionCombo->GetCount() > 0)
        m_versionCombo->SetSelection(0);
    if (fillType && !entries.empty())
        FillTableCombo(entryByText(device, m_versionCombo->GetValue()));

    const bool patches = FwDeviceTable::getBool(device, "ispatch");
    m_mainSizer->Show(m_patchGrid, patches);
    m_patchLine->Show(patches);
    fitPanel();
}

FwPath* SimpleFwPanel::entryByText(const wxString& device, const wxString& version) const
{
    const auto found = m_catalogue.find(device);
    if (found == m_catalogue.end())
        return nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if ((*it)->m_versionText == version)
            return *it;
    return nullptr;
}

void SimpleFwPanel::OnComboSelected(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_FW_DEVICE:
        FillVersionCombo(m_deviceCombo->GetValue(), true);
        break;
    case ID_FW_VERSION:
        // By text: the list is sorted by number, the catalogue by folder name.
        FillTableCombo(entryByText(m_deviceCombo->GetValue(), m_versionCombo->GetValue()));
        break;
    default:
        break;
    }
}

void SimpleFwPanel::FillTableCombo(FwPath* entry)
{
    if (!entry)
        return;
    m_typeCombo->Clear();
    const FirmwareVersion v(m_versionCombo->GetValue());
    Logger::logMessage(0, "SimpleFwPanel::FillTableCombo table=%i", static_cast<int>(entry->m_has16x14));
    Logger::logMessage(0, "fwpath = %s", entry->m_folder);
    const bool newer = atLeast(v, "tablevar");
    switch (entry->m_has16x14)
    {
    case FwPath::TWO_BUILDS:
        m_typeCombo->Append(newer ? "non-PS2" : "16X14");
        [[fallthrough]];
    case FwPath::ONE_BUILD:
        m_typeCombo->Append(newer ? "PS2" : "12X12");
        m_typeCombo->Show();
        break;
    default:
        m_typeCombo->Hide();
        break;
    }
    if (m_typeCombo->GetCount() > 0)
        m_typeCombo->SetSelection(0);
    m_coolantPatches.setUnits(atLeast(v, "clt") ? 1 : 2);
    m_airPatches.setUnits(atLeast(v, "air") ? 1 : 2);
}

FwPath* SimpleFwPanel::FindFirmware(wxString& device, wxString& version)
{
    if (device.empty())
        device = m_deviceCombo ? m_deviceCombo->GetValue() : wxString();
    if (version.empty())
        version = m_versionCombo ? m_versionCombo->GetValue() : wxString();
    const FirmwareVersion wanted(version);
    const auto found = m_catalogue.find(device);
    if (found == m_catalogue.end())
        return nullptr;
    const auto entry = std::find_if(found->second.begin(), found->second.end(),
                                    [&](const FwPath* e) { return e->m_version == wanted; });
    if (entry == found->second.end())
        return nullptr;
    const wxString type = m_typeCombo ? m_typeCombo->GetValue() : wxString();
    (*entry)->m_use16x14 = !(*entry)->m_folder16x14.empty() && (type.IsSameAs("16X14", false) ||
                                                                 type.IsSameAs("non-PS2", false));
    return *entry;
}

void SimpleFwPanel::GetFirmwareItems(FirmwareConfigItemList& items)
{
    if (!m_deviceCombo)
        return;
    const wxString device = m_deviceCombo->GetValue();
    const FwPath* entry = entryByText(device, m_versionCombo->GetValue());
    if (!entry)
        return;
    const wxString type = m_typeCombo->GetValue();
    wxString base = entry->m_folder;
    if (!entry->m_folder16x14.empty() && (type.IsSameAs("16x14", false) || type.IsSameAs("non-PS2", false)))
        base = entry->m_folder16x14;
    Logger::logMessage(0, "basepath=%s", base);

    items.clear();
    auto line = [](const wxString& type, const wxString& name, const wxString& path, bool isFile) {
        auto item = std::make_unique<FirmwareConfigItem>();
        item->type = type;
        item->name = name;
        item->value = path;
        item->isFile = isFile;
        item->active = item->validate = item->mandatory = true;
        return item;
    };
    auto baseLine = line("base", "Base", base, false);
    baseLine->parentName = "Base";
    auto hexLine = line("firmware", "Hex file", entry->m_fileName, true);
    hexLine->parentName = "Base";
    hexLine->parent = baseLine.get();
    items.push_back(std::move(baseLine));
    items.push_back(std::move(hexLine));
    Logger::logMessage(0, "path=%s", entry->m_fileName);

    if (!FwDeviceTable::getBool(device, "ispatch"))
        return;
    if (const PatchFileDesc* coolant = m_coolantPatches.getSelectedPatch())
    {
        items.push_back(line("firmware_patch", "Coolant file", coolant->m_path, true));
        Logger::logMessage(0, "clt item->value=%s", coolant->m_path);
    }
    if (const PatchFileDesc* air = m_airPatches.getSelectedPatch())
        items.push_back(line("firmware_patch", "Air file", air->m_path, true));
}

void SimpleFwPanel::OnWebTool(wxCommandEvent&)
{
    if (WebInterfacePanel* web = createFirmwareWebPanel(this))
        web->Bind(wxEVT_CLOSE_WINDOW, &SimpleFwPanel::OnWebToolClosed, this);
}

void SimpleFwPanel::OnWebToolClosed(wxCloseEvent& event)
{
    event.Skip();
    const wxString device = m_deviceCombo->GetValue();
    const wxString version = m_versionCombo->GetValue();
    // Every entry is read anew; entries kept from before would show twice.
    clearFwPathHash(m_catalogue);
    scanCatalogue();
    if (!m_deviceListNarrowed)
    {
        for (const auto& found : m_catalogue)
            if (m_deviceCombo->FindString(found.first, true) == wxNOT_FOUND)
                m_deviceCombo->Append(found.first);
    }
    selectListed(m_deviceCombo, device);
    FillVersionCombo(m_deviceCombo->GetValue(), true);
    if (selectListed(m_versionCombo, version))
    {
        wxString none;
        wxString noVersion;
        FillTableCombo(FindFirmware(none, noVersion));
    }
}

bool SimpleFwPanel::isPatchGridShown() const
{
    return m_mainSizer && m_patchGrid && m_mainSizer->IsShown(m_patchGrid) && m_patchLine->IsShown();
}
