#include "tools/firmware/PatchManagger.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "tools/firmware/PatchUiDesc.h"
#include "tools/projectfiles/ProjectManager.h"

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/tokenzr.h>

PatchManagger::PatchManagger() = default;

PatchManagger::~PatchManagger() = default;

void PatchManagger::createRows(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files,
                               const Project* project)
{
    addNoneButton(parent, sizer, files);
    if (!project)
    {
        addPatchRow(parent, sizer, files, getLastPatch());
        return;
    }
    const FirmwareConfigItemList lines = ProjectManager::getProjectFiles(project, wxArrayString(1, "firmware_patch"));
    const wxString programDir = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    size_t taken = 0;
    for (const auto& line : lines)
    {
        if (line->type != "firmware_patch")
            continue;
        if (++taken > 255)
            break;
        const wxString relative = safeProjectPatchPath(line->value);
        if (relative.empty())
            continue;
        const wxFileName file(programDir + relative);
        if (file.GetExt() != m_name)
            continue;
        PatchFileDesc record;
        if (record.initFromFile(file.GetFullPath(), relative.BeforeFirst('/')))
            addPatchRow(parent, sizer, files, &record);
    }
}

void PatchManagger::addNoneButton(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files)
{
    const int row = sizer->GetRows();
    m_files = files;
    const int id = wxWindow::NewControlId();
    auto* none = new wxRadioButton(parent, id, "none", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_rows[id] = nullptr;
    m_radioIds.push_back(id);
    none->Bind(wxEVT_RADIOBUTTON, &PatchManagger::OnRadio, this);
    sizer->Add(none, wxGBPosition(row, 0), wxDefaultSpan, wxALL, 5);
    sizer->SetRows(row + 1);
}

int PatchManagger::addPatchRow(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files,
                               const PatchFileDesc* record)
{
    const int row = sizer->GetRows();
    const int id = wxWindow::NewControlId();
    auto* radio = new wxRadioButton(parent, id, "patch");
    sizer->Add(radio, wxGBPosition(row, 0), wxDefaultSpan, wxALL, 5);
    radio->Bind(wxEVT_RADIOBUTTON, &PatchManagger::OnRadio, this);

    auto patchRow = std::make_unique<PatchUiDesc>(files);
    patchRow->createControls(parent, sizer, row);
    if (files)
    {
        for (const auto& file : *files)
            if (file)
                patchRow->appendIfMissing(file->getUnitText(), patchRow->getUnitCombo());
    }
    if (patchRow->getUnitCombo()->GetCount() > 0)
        patchRow->getUnitCombo()->SetSelection(0);
    patchRow->refreshChoices(PatchUiDesc::ID_UNIT);
    patchRow->setEnabled(false);
    patchRow->select(record);

    m_rows[id] = patchRow.get();
    m_radioIds.push_back(id);
    m_ownedRows.push_back(std::move(patchRow));
    sizer->SetRows(row + 1);
    return id;
}

PatchFileDesc* PatchManagger::getLastPatch() const
{
    if (!m_files || m_files->empty())
        return nullptr;
    wxString stored;
    if (ConfigFile* gui = getConfigFile(SETTINGS_WINDOWS))
        stored = gui->readFromGroup("/dialogcontentlayouts/SimpleFwPanel", "last_patch_" + m_name, wxString());
    PatchFileDesc wanted;
    if (wanted.parseName(stored))
    {
        for (const auto& file : *m_files)
            if (file && *file == wanted)
                return file.get();
    }
    return m_files->front().get();
}

void PatchManagger::OnRadio(wxCommandEvent& event)
{
    const auto chosen = m_rows.find(event.GetId());
    if (chosen == m_rows.end())
        return;
    for (const auto& row : m_rows)
    {
        if (row.second && row.second->isEnabled())
        {
            row.second->setEnabled(false);
            break;
        }
    }
    if (chosen->second)
        chosen->second->setEnabled(true);
}

PatchFileDesc* PatchManagger::getSelectedPatch() const
{
    for (const auto& row : m_rows)
        if (row.second && row.second->isEnabled())
            return row.second->getSelected();
    return nullptr;
}

void PatchManagger::setUnits(int flags)
{
    for (const auto& row : m_ownedRows)
        row->setUnits(flags);
}

void PatchManagger::fitWidths()
{
    for (const auto& row : m_ownedRows)
        row->fitWidths();
}

PatchUiDesc* PatchManagger::getRow(int radioId) const
{
    const auto found = m_rows.find(radioId);
    return found == m_rows.end() ? nullptr : found->second;
}

wxString PatchManagger::safeProjectPatchPath(const wxString& path)
{
    wxString normal = path;
    normal.Replace("\\", "/");
    const wxArrayString pieces = wxStringTokenize(normal, "/", wxTOKEN_RET_EMPTY_ALL);
    if (pieces.size() != 2 || (pieces[0] != "matfactor" && pieces[0] != "coolantfactor"))
        return wxString();
    const wxString& name = pieces[1];
    if (!DirHelper::isSafeFolderName(name))
        return wxString();
    return pieces[0] + "/" + name;
}
