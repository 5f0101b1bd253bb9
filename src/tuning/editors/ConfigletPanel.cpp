/*
 * Offers the configuration files of a folder as presets and stages the chosen one in the
 * configuration image. choose() takes back the cells of the previous choice, parses the new file
 * and sends its scalars and tables through stageCell(), which writes each value and records the
 * cell. That record is what revertCells() and commitValues() work from. Staged values stay
 * provisional until commitValues(); destroying the panel before that reverts them.
 */
#include "tuning/editors/ConfigletPanel.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/colour.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdint>

namespace
{
// Must stay above the event table, which reads the id while this file's static objects are
// initialised in order of definition.
const int ID_CONFIGLET_COMBO = int(wxNewId());
const wxString kDefault = "default";
}

wxBEGIN_EVENT_TABLE(ConfigletPanel, wxPanel)
    EVT_COMBOBOX(ID_CONFIGLET_COMBO, ConfigletPanel::OnConfigletSelected)
wxEND_EVENT_TABLE()

ConfigletPanel::ConfigletPanel(wxWindow* parent, const wxString& folder, SymbolMgr* symbolMgr)
    : wxPanel(parent, wxID_ANY), m_symbolMgr(symbolMgr)
{
    createControls(folder);
}

ConfigletPanel::~ConfigletPanel()
{
    // A closed dialog must not leave values behind that nobody asked to send.
    if (!m_committed && !m_cells.empty() && m_dataMgr)
    {
        revertCells();
        m_dataMgr->refreshViewers();
    }
    // Detaching comes last because the revert above works through m_dataMgr.
    detachFromDataMgr();
}

void ConfigletPanel::createControls(const wxString& folder)
{
    // Has to end in a path separator: choose() appends the file name to it directly.
    m_folder = folder;
    auto* box = new wxStaticBox(this, wxID_ANY, "Defaults");
    box->SetFont(box->GetFont().Bold());
    auto* sizer = new wxStaticBoxSizer(box, wxHORIZONTAL);
    SetSizer(sizer);

    // Without symbols no value could be assigned to a cell, so a message takes the place of the
    // combo box.
    if (!m_symbolMgr || m_symbolMgr->getSymbols().empty())
    {
        const auto* info = dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo"));
        const wxString version = info ? info->getVersionString() : wxString();
        auto* text = new wxStaticText(box, wxID_ANY,
                                      "Firmware " + version + " not installed!\n" +
                                          "Firmware can be downloaded with Tools/Firmware/Firmware Web Tool.");
        text->SetForegroundColour(*wxRED);
        sizer->Add(text, 1, wxEXPAND | wxALL, 5);
        return;
    }

    wxArrayString choices;
    choices.Add(kDefault);
    if (wxDir::Exists(m_folder))
    {
        // Our own line says what went wrong; wx would add a message box of its own.
        wxLogNull quiet;
        wxDir dir(m_folder);
        if (dir.IsOpened())
        {
            for (const char* pattern : {"*.quorcfg", "*.txt"})
            {
                wxString fileName;
                for (bool more = dir.GetFirst(&fileName, pattern, wxDIR_FILES); more; more = dir.GetNext(&fileName))
                    addConfiglet(fileName, choices);
            }
        }
        else
        {
            Logger::logMessage(0, "ConfigletPanel::createControls() - cannot open " + m_folder);
        }
    }
    else
    {
        Logger::logMessage(0, "ConfigletPanel::createControls() - no folder " + m_folder);
    }
    auto* combo = new wxComboBox(box, ID_CONFIGLET_COMBO, kDefault, wxDefaultPosition, wxDefaultSize, choices,
                                 wxCB_READONLY);
    sizer->Add(combo, 1, wxEXPAND | wxALL, 5);
}

void ConfigletPanel::addConfiglet(const wxString& fileName, wxArrayString& choices)
{
    wxString name;
    wxString extension;
    wxFileName::SplitPath(fileName, nullptr, &name, &extension);
    // The list shows names without their extension; this map leads from the shown name back to the
    // file.
    m_files[name] = fileName;
    choices.Add(name);
}

void ConfigletPanel::OnConfigletSelected(wxCommandEvent& event)
{
    const auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (!combo)
        return;
    choose(combo->GetValue());
}

void ConfigletPanel::choose(const wxString& name)
{
    // Taking back and staging again would throw away what was edited elsewhere meanwhile.
    if (name == m_chosen)
        return;
    // The order matters: revertCells() needs the recorded cells, and clearing them first would
    // leave the old preset's values in the image.
    revertCells();
    clearCells();
    m_chosen = name;
    // The new choice counts as unsent even if the previous one was committed, so the destructor
    // takes it back unless commitValues() runs again.
    m_committed = false;
    if (!m_dataMgr)
    {
        Logger::logMessage(0, "ConfigletPanel - no configuration image for " + name);
        return;
    }
    // The revert above has already undone the preset, so only the viewers need to catch up.
    if (name == kDefault)
    {
        m_dataMgr->refreshViewers();
        return;
    }

    // The braces matter: with wxString() in their place the line would declare a function instead
    // of an object.
    FirmwareConfigData data(wxString{});
    FirmwareConfigParser parser(data);
    const auto file = m_files.find(name);
    // An unreadable file leaves the record empty, which stages nothing.
    if (file != m_files.end())
        parser.parseFile(m_folder + file->second, true);
    Logger::logMessage(0, data.getScalarsInfo() + data.getTablesInfo());

    for (const wxString& scalarName : data.scalarNames)
    {
        int32_t value = 0;
        if (!data.getScalar(scalarName, value))
            continue;
        const Symbol* symbol = m_symbolMgr ? m_symbolMgr->find(scalarName) : nullptr;
        // A name the current firmware does not know is logged and skipped; the rest of the preset
        // still applies.
        if (!symbol)
        {
            Logger::logMessage(0, "Symbol " + scalarName + " not found in global.h!!!");
            continue;
        }
        // Only the low byte is staged: 300 becomes 44 and -1 becomes 255.
        stageCell(*symbol, 0, static_cast<unsigned char>(value & 0xFF));
    }
    // Tables are looked up under the fixed names h0 to h5; one missing from the file or from the
    // symbols is passed over.
    for (int i = 0; i <= 5; ++i)
        applyTable(data, wxString::Format("h%i", i));
    m_dataMgr->refreshViewers();
}

void ConfigletPanel::applyTable(const FirmwareConfigData& data, const wxString& tableName)
{
    const FirmwareConfigData::ByteTable* table = data.getTable(tableName);
    if (!table || !m_symbolMgr || !m_dataMgr)
        return;
    const SymbolTable& index = m_symbolMgr->rebuildIndex();
    const auto found = index.find(tableName);
    if (found == index.end() || !found->second)
        return;
    const Symbol& symbol = *found->second;
    // A negative dimension counts as 0 and so stages nothing. The product is formed in 64 bits, so
    // large dimensions do not overflow it.
    const int64_t cells = int64_t(std::max(symbol.m_shape[0], 0)) * std::max(symbol.m_shape[1], 0);
    // The parsed table has no more cells than this; past them nothing can be set.
    const int64_t count = std::min<int64_t>(cells, table->getCount());
    for (int64_t i = 0; i < count; ++i)
    {
        const unsigned cell = static_cast<unsigned>(i);
        // Cells the file leaves unset are not staged and keep their present value.
        if (table->isSet(cell))
            stageCell(symbol, static_cast<int>(cell), table->getValue(cell));
    }
}

// Every preset value goes through here, so that each written cell is also recorded for taking back
// or committing. The caller must have checked m_dataMgr, as choose() and applyTable() do.
void ConfigletPanel::stageCell(const Symbol& symbol, int column, unsigned char value)
{
    m_dataMgr->setRawValue(symbol, 0, column, value);
    m_cells.push_back(std::make_unique<ConfigletCell>(symbol, 0, column));
}

void ConfigletPanel::revertCells()
{
    if (!m_dataMgr)
        return;
    for (const auto& cell : m_cells)
        m_dataMgr->revertRawCell(cell->m_symbol, cell->m_row, cell->m_column);
}

void ConfigletPanel::clearCells()
{
    m_cells.clear();
}

void ConfigletPanel::commitValues()
{
    Logger::logMessage(0, "ConfigletPanel::requestWriteData()");
    if (!m_dataMgr)
        return;
    // Keeps the destructor from reverting what is committed here. It is set only once a data
    // manager is known to exist.
    m_committed = true;
    // The cells stay recorded after the commit, so choosing another preset still passes them to
    // revertRawCell().
    for (const auto& cell : m_cells)
        m_dataMgr->commitCell(cell->m_symbol, cell->m_row, cell->m_column);
}

wxString ConfigletPanel::getName()
{
    return "ConfigletPanel";
}
