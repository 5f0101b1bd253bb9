/*
 * Turns typed lines into the inputs of the spark and dwell calculation and logs what comes out.
 * addLine() builds the controls of a line and remembers their window ids; Ok walks those ids in
 * order, maps the values that have a formula, and stores each by its position in a TriggerConfig
 * or TriggerEngine. The mappings must be in place before a line is added, because addLine()
 * decides then whether the line gets a result cell. The log sink is tied to the log window and is
 * removed before that window is destroyed.
 */
#include "tuning/ecusetup/TriggerTestPanel.h"

#include "foundation/common/LeadingNumber.h"
#include "foundation/common/Logger.h"
#include "tuning/ecusetup/LogWindowSink.h"
#include "tuning/ecusetup/Trigger.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
const int kOkButtonId = 1234;
// What a result cell shows until Ok has worked its value out.
const char* const kBeforeOk = "press Ok";
// The widest result the cells keep room for from the start: a period of millions of ticks.
const char* const kWideResult = "-00000000.000000";

// Stores a line's value in the field its position names; lines from 12 on are not stored.
void storeField(int index, int64_t value, TriggerConfig& config, TriggerEngine& engine)
{
    // The casts keep only the low bits of a value that does not fit: 300 stored in an 8-bit field
    // becomes 44. The cases must stay in step with the order in which lines are added.
    switch (index)
    {
    case 0: config.crankdeg = uint16_t(value); break;
    case 1: config.config11 = uint8_t(value); break;
    case 2: config.ign_tdcdelay = uint16_t(value); break;
    case 3: config.trigger_tooth = uint8_t(value); break;
    case 4: config.toothw16 = uint16_t(value); break;
    case 5: config.tooth_wheel = uint8_t(value); break;
    case 6: config.another_trigger_tooth = uint8_t(value); break;
    case 7: config.primary_trigger = uint8_t(value); break;
    case 8: config.secondary_trigger = uint8_t(value); break;
    case 9: engine.rpm_period = uint32_t(value); break;
    case 10: engine.ignum = uint16_t(value); break;
    case 11: engine.dwell = uint16_t(value); break;
    default: break;
    }
}
}

wxBEGIN_EVENT_TABLE(TriggerTestPanel, wxPanel)
    EVT_BUTTON(kOkButtonId, TriggerTestPanel::OnComboButtons)
wxEND_EVENT_TABLE()

TriggerTestPanel::TriggerTestPanel(wxWindow* parent, wxWindowID id)
{
    Logger::log(0, "TriggerTestPanel::TriggerTestPanel 1");
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "id");
    m_topSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Parameters"));
    m_rowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_configGroup = new wxStaticBoxSizer(wxVERTICAL, this, _("Config"));
    m_engineGroup = new wxStaticBoxSizer(wxVERTICAL, this, _("Engine"));
    m_configGrid = new wxFlexGridSizer(4, 0, 0);
    m_engineGrid = new wxFlexGridSizer(4, 0, 0);
    Logger::log(0, "TriggerTestPanel::TriggerTestPanel 2");
    // Expanding; a centring flag beside it means nothing and the toolkit refuses it.
    const int flags = wxEXPAND | wxALL;
    m_configGroup->Add(m_configGrid, 1, flags, 5);
    m_engineGroup->Add(m_engineGrid, 1, flags, 5);
    m_rowSizer->Add(m_configGroup, 1, flags, 5);
    m_rowSizer->Add(m_engineGroup, 1, flags, 5);
    m_topSizer->Add(m_rowSizer, 1, flags, 5);
    SetSizer(m_topSizer);
    m_okButton = new wxButton(this, kOkButtonId, "&Ok");
    m_rowSizer->Add(m_okButton, 0, 0, 0);
    // Nothing is worked out before Ok: the window says so rather than leave its cells blank.
    m_logWindow = new wxTextCtrl(this, wxID_ANY,
                                 "This is the log window.\nPress Ok to work out the spark and dwell timing of the "
                                 "values above: the results show here.\n",
                                 wxPoint(0, 250), wxSize(100, 50), wxTE_MULTILINE);
    Logger::log(0, "TriggerTestPanel::TriggerTestPanel 3");
    // Installed only now because the sink needs the finished text control to write to.
    m_logSink = LogWindowSink::install(m_logWindow);
    m_topSizer->Add(m_logWindow, 1, wxEXPAND | wxALL, 5);
    Logger::log(0, "TriggerTestPanel::TriggerTestPanel 4");
    m_topSizer->Fit(this);
    m_topSizer->SetSizeHints(this);
    // Lines added before the first selectGroup() land in the settings group.
    m_currentGrid = m_configGrid;
    initMappings();
}

TriggerTestPanel::~TriggerTestPanel()
{
    // Each combo is looked up by id, so one that has already gone is a harmless delete of null. A
    // deleted child also leaves its parent's child list, and the base class does not destroy it
    // again.
    for (int comboId : m_comboIds)
    {
        wxLogMessage("Delete Window ID:%d", comboId);
        delete FindWindow(comboId);
    }
    m_comboIds.clear();
    m_resultLabels.clear();
    m_mappedLabels.clear();
    // Before the log window goes: nothing may write to it from here on.
    LogWindowSink::remove(m_logSink);
    m_logSink = nullptr;
}

void TriggerTestPanel::selectGroup(const wxString& name)
{
    // The comparison is exact and case-sensitive, so "config" selects the engine group too.
    m_currentGrid = name == "Config" ? m_configGrid : m_engineGrid;
}

void TriggerTestPanel::addLine(const wxString& label, const wxString& value, const wxArrayString& choices)
{
    const int labelId = wxNewId();
    const int comboId = wxNewId();
    m_comboIds.push_back(comboId);
    // The position, counted across both groups, is what storeField() later switches on; the label
    // shows it, as in "adv:  (0)".
    const int index = int(m_comboIds.size()) - 1;
    m_currentGrid->Add(new wxStaticText(this, labelId, label + wxString::Format(" (%d)", index)), 1, wxALL, 1);
    m_currentGrid->Add(new wxComboBox(this, comboId, value, wxDefaultPosition, wxDefaultSize, choices), 1,
                       wxALIGN_CENTER | wxALL, 1);
    // A label without a mapping gives an empty name here. Replacing the mappings later changes the
    // factors used for existing lines, but does not give those lines a result cell.
    const wxString mappedName = m_mappings.names[label];
    if (!mappedName.empty())
    {
        Logger::log(0, "TriggerTestPanel::addLine() mapNameLabel: " + mappedName);
        m_currentGrid->Add(new wxStaticText(this, wxNewId(), mappedName), 1, wxALIGN_CENTER | wxALL, 1);
        const int resultId = wxNewId();
        auto* result = new wxStaticText(this, resultId, kBeforeOk);
        // Room for a result from the start, so that one shown later runs into no other text.
        result->SetMinSize(wxSize(std::max(result->GetBestSize().x, result->GetTextExtent(kWideResult).x), -1));
        m_currentGrid->Add(result, 1, wxALIGN_CENTER | wxALL, 1);
        // Both maps are keyed by the combo's id, so Ok can get from a combo to its formula and its
        // result cell.
        m_resultLabels[comboId] = resultId;
        m_mappedLabels[comboId] = label;
    }
    else
    {
        // Two empty cells stand in for the mapped name and the result. The grid fills its four
        // columns in order, so without them the next line would start in the middle of this row.
        m_currentGrid->Add(0, 0, 0, wxALIGN_CENTER | wxALL, 0);
        m_currentGrid->Add(0, 0, 0, wxALIGN_CENTER | wxALL, 0);
    }
    m_topSizer->Fit(this);
    m_topSizer->SetSizeHints(this);
}

// Computes a * x + b, or c / (a * x + b) when c is not zero. With the standard mappings an "adv: "
// of 25 gives 4 * 25 + 256 = 356, and an "RPM: " of 3000 gives 7500000 / 3000 = 2500. A label
// without factors returns x unchanged, as a defaults to 1 and b and c to 0.
double TriggerTestPanel::calcMapValue(const wxString& label, double x) const
{
    const auto a = m_mappings.a.find(label);
    const auto b = m_mappings.b.find(label);
    const auto c = m_mappings.c.find(label);
    const double factorA = a != m_mappings.a.end() ? a->second : 1.0;
    const double factorB = b != m_mappings.b.end() ? b->second : 0.0;
    const double factorC = c != m_mappings.c.end() ? c->second : 0.0;
    Logger::log(0, wxString::Format("TriggerTestPanel::calcMapValue A: %f B: %f C: %f", factorA, factorB, factorC));
    const double linear = factorA * x + factorB;
    if (factorC == 0.0)
        return linear;
    // Nothing to divide by (an RPM of 0): the value reads as 0 rather than as infinity.
    return linear == 0.0 ? 0.0 : factorC / linear;
}

void TriggerTestPanel::showMappedValue(int comboId, double value)
{
    // Lines without a mapping have no result cell, so the call does nothing for them.
    const auto found = m_resultLabels.find(comboId);
    if (found == m_resultLabels.end())
        return;
    auto* label = dynamic_cast<wxStaticText*>(FindWindow(found->second));
    if (!label)
        return;
    label->SetLabel(wxString::Format("%f", value));
    // A result wider than its cell's room widens the cell, and the window when it must.
    const int wanted = label->GetBestSize().x;
    // The cell's room only grows; a shorter result later leaves the width as it is, so the columns
    // do not jump about.
    if (wanted > label->GetMinSize().x)
    {
        label->SetMinSize(wxSize(wanted, -1));
        const wxSize need = m_topSizer->GetMinSize();
        SetMinSize(need);
        const wxSize has = GetClientSize();
        // The larger of the needed and present size is taken per axis, so a window the user has
        // enlarged does not shrink. It is resized only when it is the panel's direct parent.
        if (need.x > has.x || need.y > has.y)
            if (wxWindow* top = GetParent(); top && top->IsTopLevel())
                top->SetClientSize(wxSize(std::max(need.x, has.x), std::max(need.y, has.y)));
    }
    Layout();
}

void TriggerTestPanel::addMapping(MapValueTable& table, const wxString& label, const wxString& mappedName, double a,
                                  double b, double c)
{
    table.names[label] = mappedName;
    table.a[label] = a;
    table.b[label] = b;
    table.c[label] = c;
}

void TriggerTestPanel::setMappings(const MapValueTable& table)
{
    // Replaces the whole table; mappings set earlier are not merged in.
    m_mappings = table;
}

void TriggerTestPanel::initMappings()
{
    MapValueTable table;
    // The last three arguments are a, b and c: the first mapping is linear, the second a
    // reciprocal because its c is not zero.
    addMapping(table, "adv: ", "crankdeg: ", 4, 256, 0);
    addMapping(table, "RPM: ", "rpm_period: ", 1, 0, 7500000);
    setMappings(table);
}

void TriggerTestPanel::OnComboButtons(wxCommandEvent&)
{
    wxLogMessage("OnComboButtons:");
    // Both records are new on each press, so no result of an earlier calculation feeds into the
    // next.
    TriggerConfig config;
    TriggerEngine engine;
    for (size_t index = 0; index < m_comboIds.size(); ++index)
    {
        const int comboId = m_comboIds[index];
        auto* combo = dynamic_cast<wxComboBox*>(FindWindow(comboId));
        // A skipped line still uses up its index, so the lines after it keep their own fields.
        if (!combo)
            continue;
        wxString text = combo->GetValue();
        const auto mapped = m_mappedLabels.find(comboId);
        if (mapped != m_mappedLabels.end())
        {
            Logger::log(0, "Label: " + mapped->second);
            const double value = calcMapValue(mapped->second, LeadingNumber::readDouble(text));
            showMappedValue(comboId, value);
            // From here on the mapped value replaces the typed one, in the log as well as in the
            // stored field: an "adv: " of 25 is passed on as 356.000000.
            text = wxString::Format("%f", value);
        }
        wxLogMessage("(wid: %d) index: %d value: %s", comboId, int(index), text);
        storeField(int(index), LeadingNumber::readInteger(text), config, engine);
    }
    // Runs only after the loop has stored every line, since it takes its inputs from both records.
    // The results are read back from engine, and the dwell logged below is the field's content
    // after the calculation.
    Trigger().calcSparkAndDwell(config.crankdeg, config, engine);
    wxLogMessage("Result: engine.proposed_spark_phase: %u", unsigned(engine.proposed_spark_phase));
    wxLogMessage("Result: engine.proposed_trig2spark: %u", unsigned(engine.proposed_trig2spark));
    wxLogMessage("Result: engine.dwell: %u", unsigned(engine.dwell));
    wxLogMessage("Result: engine.proposed_dwell_phase: %u", unsigned(engine.proposed_dwell_phase));
    wxLogMessage("Result: engine.proposed_trig2dwell: %u", unsigned(engine.proposed_trig2dwell));
}
