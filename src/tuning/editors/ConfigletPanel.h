#pragma once

#include "tuning/editors/ConfigletCell.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class FirmwareConfigData;
class SymbolMgr;

// The "Defaults" box of a dialog: a list of the configlets in the dialog's folder. Choosing
// one stages its values in the working image as pending changes; nothing reaches the ECU
// until the owner's Send commits them.
class ConfigletPanel : public wxPanel, public STDataViewerBase
{
public:
    // The folder ends in the path separator; the symbol table is not owned.
    ConfigletPanel(wxWindow* parent, const wxString& folder, SymbolMgr* symbolMgr);
    ~ConfigletPanel() override;

    void createControls(const wxString& folder);
    // Files the configlet under its base name; a later file of that name wins.
    void addConfiglet(const wxString& fileName, wxArrayString& choices);
    void OnConfigletSelected(wxCommandEvent& event);
    void applyTable(const FirmwareConfigData& data, const wxString& tableName);
    void revertCells();
    void clearCells();

    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override;
    wxString getName() override;

    const std::vector<std::unique_ptr<ConfigletCell>>& getCells() const { return m_cells; }
    const std::map<wxString, wxString>& getFiles() const { return m_files; }
    const wxString& getFolder() const { return m_folder; }

private:
    // Stages the configlet of that name; "default" only takes the staged cells back.
    void choose(const wxString& name);
    void stageCell(const Symbol& symbol, int column, unsigned char value);

    std::vector<std::unique_ptr<ConfigletCell>> m_cells;
    wxString m_folder;
    std::map<wxString, wxString> m_files;
    SymbolMgr* m_symbolMgr;
    wxString m_chosen = "default";
    // Once committed the cells belong to the image; going away must not take them back.
    bool m_committed = false;

    wxDECLARE_EVENT_TABLE();
};
