/*
 * Hosts the trigger settings editor above a button strip and does the storing that the editor
 * leaves to its host. Values reach the editor through update(); edits come back as notifications
 * to OnGeneralEvent(), which sets them in the data manager without committing them, and
 * commitValues() sets and commits them. One list of symbol names drives reading, storing and
 * committing. The reference tooth table takes its own path and is set and committed in one step.
 * The data manager, symbol manager and validator may each be null, so the methods test for them
 * before use.
 */
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/ConfigValidator.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cmath>
#include <map>

const char* const TriggerSettingsVisualPanel::kTitle = "Trigger Settings Visual";

namespace
{
// Refresh, Send, Burn, "<", ">", Close.
constexpr int kTriggerVisualButtons = StaticControlPanel::BUTTON_REFRESH | StaticControlPanel::BUTTON_SEND |
                                      StaticControlPanel::BUTTON_BURN | StaticControlPanel::BUTTON_PREVIOUS |
                                      StaticControlPanel::BUTTON_NEXT | StaticControlPanel::BUTTON_CLOSE;
// Pins the combined flags, so a changed BUTTON_ value stops the build instead of silently altering
// the row.
static_assert(kTriggerVisualButtons == 0xC17, "button row of the trigger panel");

// Each name needs a matching branch in editorValue(); a name without one would still be read and
// committed, but never stored from the editor.
const char* const kTriggerVisualNames[] = {"nCylinders",   "primary_trig1", "primary_trig_miss",
                                           "primary_trigger_sel", "ign_tdcdelay", "tooth_wheel",
                                           "trigger_tooth", "another_trigger_tooth", "tooth_wheel_twidth"};

// The leading decimal integer of a text; 0 when it begins with no digit.
double visualLeadingInteger(const wxString& text)
{
    long value = 0;
    bool any = false;
    // The bound is tested before the multiplication, so at most nine digits are taken: 99999999
    // may still grow to 999999999, which fits a 32-bit long. Further digits are ignored.
    for (auto c = text.begin(); c != text.end() && *c >= '0' && *c <= '9' && value < 100000000L; ++c)
    {
        value = value * 10 + long((*c).GetValue() - '0');
        any = true;
    }
    return any ? double(value) : 0.0;
}

// The longest leading part of a text that reads as a real number; 0 when none does.
double visualLeadingReal(const wxString& text)
{
    // Tries the whole text, then drops one character at a time from the end: "12.5 mm" fails until
    // "12.5" is left. ToCDouble expects a point whatever the locale, so "12,5" gives 12. The
    // finite test turns away texts such as "inf".
    for (size_t length = text.length(); length > 0; --length)
    {
        double value = 0.0;
        if (text.Left(length).ToCDouble(&value) && std::isfinite(value))
            return value;
    }
    return 0.0;
}

const SymbolTable& visualSymbolTable(SymbolMgr* symbols)
{
    // Static because the editor keeps a reference to its symbol table, not a copy; a local
    // fallback would be gone when this function returns. For the same reason the symbol manager's
    // table must outlive the editor.
    static const SymbolTable none;
    return symbols ? symbols->getSymbols() : none;
}
}

wxBEGIN_EVENT_TABLE(TriggerSettingsVisualPanel, wxPanel)
    EVT_CLOSE(TriggerSettingsVisualPanel::OnClose)
wxEND_EVENT_TABLE()

TriggerSettingsVisualPanel::TriggerSettingsVisualPanel(wxWindow* parent, STDataMgrBase* dataMgr,
                                                       SymbolMgr* symbolIndex, UserDialogStepIF* dialogManager,
                                                       ConfigValidator* validator)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_stDataMgr(dataMgr), m_validator(validator), m_controller(parent, kTitle), m_symbols(symbolIndex)
{
    m_controller.setDataMgr(dataMgr);
    if (dataMgr)
        m_controller.addViewer(this);
    m_controller.setDialogManager(dialogManager);
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "triggerSettingsVisual";
    if (m_validator)
        m_validator->addViewer(this);
    // The names and the event handler are in place before createLayout() makes the editor that
    // sends the notifications.
    for (const char* name : kTriggerVisualNames)
        m_names.Add(name);
    Bind(wxEVT_GENERAL, &TriggerSettingsVisualPanel::OnGeneralEvent, this);
    createLayout(symbolIndex);
}

// Leaves the viewer lists while the panel is still whole, so no later callback reaches a destroyed
// object. The validator must therefore still exist at this point.
TriggerSettingsVisualPanel::~TriggerSettingsVisualPanel()
{
    if (m_validator)
        m_validator->removeViewer(this);
    detachFromDataMgr();
    m_controller.removeViewer(this);
}

void TriggerSettingsVisualPanel::createLayout(SymbolMgr* symbolIndex)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The last argument makes this panel the editor's listener, which is how its notifications
    // arrive in OnGeneralEvent().
    m_editor = new TriggerSettingsPanel(this, m_stDataMgr, visualSymbolTable(symbolIndex), this);
    sizer->Add(m_editor, 0, wxALL, 3);
    auto* strip = new StaticControlPanel(this, &m_controller, m_stDataMgr, kTriggerVisualButtons, wxID_ANY,
                                         wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    sizer->Add(strip, 0, wxALL | wxEXPAND, 10);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
}

// Null for an unknown name or without a symbol manager; callers skip such symbols.
Symbol* TriggerSettingsVisualPanel::findSymbol(const wxString& name) const
{
    return m_symbols ? m_symbols->find(name) : nullptr;
}

void TriggerSettingsVisualPanel::update()
{
    if (!m_editor || !m_editor->isSettingsBuilt())
        return;
    // The order matters: loading fills the editor's fields, updateControls() shows them, and
    // updateGear() takes the wheel's values from the controls. Run earlier, it would draw the
    // previous settings.
    m_editor->loadFromConfig();
    m_editor->updateControls();
    m_editor->updateGear();
    // The manager runs no validator of its own: the marks follow what was just shown.
    if (m_validator && m_stDataMgr)
        m_validator->validateModel(m_stDataMgr->getWorkingModel());
}

void TriggerSettingsVisualPanel::requestRead()
{
    if (!m_editor || !m_stDataMgr)
        return;
    for (const wxString& name : m_names)
        if (Symbol* symbol = findSymbol(name))
            m_stDataMgr->addPageToRead(symbol->m_pageNo);
}

// Fetches the value to store for one symbol. The first three lists give their selected index,
// whereas the special trigger type gives its code. On false, value may already hold -1 from an
// empty selection, so callers must test the result before using it.
bool TriggerSettingsVisualPanel::editorValue(const wxString& name, double& value) const
{
    // A list showing no entry holds no value of the user's: the stored one stays.
    auto selection = [&value](wxComboBox* list) {
        const int index = list->GetSelection();
        value = double(index);
        return index != wxNOT_FOUND;
    };
    if (name == "nCylinders")
        return selection(m_editor->getCylindersCombo());
    if (name == "primary_trig1")
        return selection(m_editor->getTriggerTypeCombo());
    if (name == "primary_trig_miss")
        return selection(m_editor->getMissingTypeCombo());
    if (name == "primary_trigger_sel")
        value = double(m_editor->getSpecialTriggerCode());
    else if (name == "ign_tdcdelay")
        value = m_editor->getTdcAfterTrigger();
    else if (name == "tooth_wheel")
        value = double(m_editor->getTeeth());
    else if (name == "trigger_tooth")
        value = double(m_editor->getFirstTriggerTooth());
    else if (name == "another_trigger_tooth")
        value = visualLeadingInteger(m_editor->getNextToothText()->GetValue());
    else if (name == "tooth_wheel_twidth")
        value = visualLeadingReal(m_editor->getToothWidthText()->GetValue());
    else
        return false;
    return true;
}

void TriggerSettingsVisualPanel::storeValues()
{
    if (!m_editor || !m_editor->isSettingsBuilt() || !m_stDataMgr)
        return;
    for (const wxString& name : m_names)
    {
        Symbol* symbol = findSymbol(name);
        double value = 0.0;
        // Sets the value without committing the cell; commitValues() does that as a separate step.
        if (symbol && editorValue(name, value))
            m_stDataMgr->setValue(*symbol, 0, 0, value);
    }
}

void TriggerSettingsVisualPanel::commitValues()
{
    if (!m_editor || !m_stDataMgr)
        return;
    storeValues();
    // Goes through every known symbol, including one whose list has no selection: its cell is
    // committed with the value already stored.
    for (const wxString& name : m_names)
        if (Symbol* symbol = findSymbol(name))
            m_stDataMgr->commitCell(*symbol, 0, 0);
}

void TriggerSettingsVisualPanel::onValidate(const wxStringToStringHashMap& results)
{
    if (!m_editor)
        return;
    std::map<wxString, wxString> marks;
    for (const auto& entry : results)
        marks[entry.first] = entry.second;
    m_editor->showValidation(marks);
}

// Splits at commas and keeps the pieces that are whole decimal numbers: "1, 7,,x, 13" gives 1, 7,
// 13. Dropped pieces leave no gap, so later numbers move up one index. An empty result means there
// is nothing to apply.
std::vector<long> TriggerSettingsVisualPanel::parseReferenceTable(const wxString& text)
{
    std::vector<long> numbers;
    if (text.empty())
        return numbers;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        wxString piece = text.Mid(start, comma == wxString::npos ? wxString::npos : comma - start);
        piece.Trim(true).Trim(false);
        long value = 0;
        if (!piece.empty() && piece.ToLong(&value, 10))
            numbers.push_back(value);
        if (comma == wxString::npos)
            break;
        start = comma + 1;
    }
    return numbers;
}

void TriggerSettingsVisualPanel::applyReferenceTable(const wxString& text)
{
    const std::vector<long> numbers = parseReferenceTable(text);
    if (numbers.empty() || !m_stDataMgr)
        return;
    // Without this symbol no entry is written either, since the count and the entries belong
    // together.
    Symbol* count = findSymbol("ignchmax");
    if (count && m_stDataMgr->isOnline())
    {
        // These cells go to the running ECU at once, past Send: the user says so first.
        wxString list;
        for (size_t i = 0; i < numbers.size(); ++i)
            list += wxString::Format(i == 0 ? "%ld" : ", %ld", numbers[i]);
        const wxString message = wxString::Format(
            "Write the reference tooth table %s to the ECU now?\n\nThis sets ignchmax to %d and h10 to h1%d.",
            list, int(numbers.size()) - 1, int(numbers.size()) - 1);
        wxMessageDialog ask(this, message, kTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // Any answer but Yes leaves before the first cell is set, so a refusal changes nothing. No
        // is the default button.
        if (ask.ShowModal() != wxID_YES)
            return;
    }
    if (count)
    {
        // ignchmax holds the last index, not the count: for 1, 7, 13 it becomes 2, and h10, h11
        // and h12 receive 1, 7 and 13.
        m_stDataMgr->setValue(*count, 0, 0, double(numbers.size()) - 1.0);
        m_stDataMgr->commitCell(*count, 0, 0);
        for (size_t i = 0; i < numbers.size(); ++i)
            if (Symbol* entry = findSymbol(wxString::Format("h1%d", int(i))))
            {
                m_stDataMgr->setValue(*entry, 0, 0, double(numbers[i]));
                m_stDataMgr->commitCell(*entry, 0, 0);
            }
    }
    m_stDataMgr->refreshViewers();
}

void TriggerSettingsVisualPanel::OnGeneralEvent(GeneralEvent& event)
{
    const wxString& text = event.getText();
    if (text == TriggerSettingsPanel::kControlChanged)
    {
        // Stored before the refresh, because a refresh that reaches update() reloads the controls
        // from the configuration and would otherwise bring back the old values over the edit.
        storeValues();
        if (m_stDataMgr)
            m_stDataMgr->refreshViewers();
    }
    else if (text == TriggerSettingsPanel::kRefToothTable)
        applyReferenceTable(event.getVariant().GetString());
    else
        event.Skip();
}

// Passes the request to the parent instead of destroying the panel alone. With false, the close is
// not forced and the parent may still refuse it.
void TriggerSettingsVisualPanel::OnClose(wxCloseEvent&)
{
    if (wxWindow* parent = GetParent())
        parent->Close(false);
}
