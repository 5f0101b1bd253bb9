/*
 * Moves one array cell between the working image and an editable text, with the text as the
 * meeting point. Typing, hot-key steps and graph moves all end up as text first, and storeValues()
 * parses that text again, so what is stored carries the digits on display. applyTyped() serves
 * both Enter and the loss of focus; it stores, commits and then refreshes all viewers. The
 * modified flag of the native field decides whether update() may replace the text, which protects
 * unfinished typing.
 */
#include "tuning/curves/STArrayViewerTextCtrl.h"

#include "foundation/common/Logger.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/CurveEditor.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

wxBEGIN_EVENT_TABLE(STArrayViewerTextCtrl, wxTextCtrl)
    EVT_TEXT_ENTER(wxID_ANY, STArrayViewerTextCtrl::OnEnter)
    EVT_KILL_FOCUS(STArrayViewerTextCtrl::OnKillFocus)
    EVT_SET_FOCUS(STArrayViewerTextCtrl::OnSetFocus)
    EVT_KEY_DOWN(STArrayViewerTextCtrl::OnKeyDown)
    EVT_KEY_UP(STArrayViewerTextCtrl::OnKeyUp)
wxEND_EVENT_TABLE()

namespace
{
const wxColour kFocusedFill(255, 255, 153);

// Made once on first use and kept for the life of the process. Parsing in it makes the point the
// decimal sign whatever locale the application runs in; with a decimal comma in force, strtod
// would stop at the point in "1.5" and yield 1.
locale_t fieldCLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

STArrayViewerTextCtrl::STArrayViewerTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxValidator& validator, const wxString& name)
    // Enter applies the value as in the dialogs' fields, so the field must see it.
    : wxTextCtrl(parent, id, value, pos, size, style | wxTE_PROCESS_ENTER, validator, name)
{
}

STArrayViewerTextCtrl::~STArrayViewerTextCtrl()
{
    detachFromDataMgr();
}

// The value is set even when the result is false: "12" gives 12 and true, "12abc" gives 12 and
// false, an empty text gives 0 and false. Leading blanks are accepted, trailing ones are not. The
// calling thread's locale is switched for the one strtod call only and put back at once.
bool STArrayViewerTextCtrl::parseNumber(const wxString& text, double& value)
{
    const std::string utf8 = text.ToStdString();
    const char* start = utf8.c_str();
    char* end = nullptr;
    const locale_t previous = uselocale(fieldCLocale());
    const double parsed = std::strtod(start, &end);
    uselocale(previous);
    value = end == start ? 0.0 : parsed;
    return end != start && *end == '\0';
}

// For a two-dimensional symbol the index runs against the rows: with 8 rows, index 0 is row 7 and
// index 7 is row 0. Any other symbol has the single row 0, and the index selects the column
// instead.
int STArrayViewerTextCtrl::getRow() const
{
    return m_symbol.m_order == 2 ? m_symbol.m_shape[0] - m_index - 1 : 0;
}

int STArrayViewerTextCtrl::getColumn() const
{
    return m_symbol.m_order == 2 ? m_index2 : m_index;
}

double STArrayViewerTextCtrl::limited(double value) const
{
    // Reversed limits mean that the symbol has none.
    if (m_symbol.m_lo > m_symbol.m_hi)
        return value;
    if (value < m_symbol.m_lo)
        return m_symbol.m_lo;
    if (value > m_symbol.m_hi)
        return m_symbol.m_hi;
    return value;
}

wxString STArrayViewerTextCtrl::formatted(double value) const
{
    return AggGraphControl::formatLabel(m_format, value);
}

void STArrayViewerTextCtrl::update()
{
    if (m_dataMgr == nullptr)
        return;
    SetForegroundColour(m_dataMgr->isCellUnchanged(m_symbol, getRow(), getColumn()) ? *wxBLACK : *wxRED);
    // A refresh for data that arrives while the user types must not throw the typing away:
    // Enter or leaving the field applies it and ends the typing.
    if (!IsModified())
        ChangeValue(formatted(double(m_dataMgr->getValue(m_symbol, getRow(), getColumn()))));
    if (m_owner != nullptr)
        m_owner->updateGraph();
    Refresh();
}

void STArrayViewerTextCtrl::requestRead()
{
    if (m_dataMgr != nullptr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STArrayViewerTextCtrl::storeValues()
{
    if (m_dataMgr == nullptr)
        return;
    double value = 0.0;
    parseNumber(GetValue(), value);
    // A value beyond the limits would wrap into another in the symbol's raw encoding.
    m_dataMgr->setValue(m_symbol, getRow(), getColumn(), limited(value));
    if (m_owner != nullptr)
        m_owner->updateGraph();
}

void STArrayViewerTextCtrl::commitValues()
{
    if (m_dataMgr != nullptr)
        m_dataMgr->commitCell(m_symbol, getRow(), getColumn());
}

wxString STArrayViewerTextCtrl::getName()
{
    return "STArrayViewerTextCtrl - " + m_symbol.m_name;
}

void STArrayViewerTextCtrl::setValueText(double value)
{
    const wxString text = formatted(value);
    SetValue(text);
    if (m_dataMgr == nullptr)
        return;
    // Compared as text, so a difference too small for the shown digits stays black: at one
    // decimal, 1.21 against a working 1.23 reads 1.2 on both sides.
    const wxString working = formatted(double(m_dataMgr->getValue(m_symbol, getRow(), getColumn())));
    SetForegroundColour(working != text ? *wxRED : *wxBLACK);
}

void STArrayViewerTextCtrl::stepValue(double delta)
{
    double value = 0.0;
    if (!parseNumber(GetValue(), value))
        return;
    SetValue(formatted(limited(value + delta)));
    // Reads the text just set, so the rounded number is stored: at one decimal, 1.2 stepped by
    // 0.08 is shown and stored as 1.3, not 1.28.
    storeValues();
    commitValues();
    if (m_owner != nullptr)
        m_owner->updateGraph();
}

void STArrayViewerTextCtrl::applyTyped()
{
    double typed = 0.0;
    const wxString text = GetValue();
    // The typing is taken now; from here on a refresh shows the stored value again.
    DiscardEdits();
    if (!parseNumber(text, typed))
    {
        Logger::logMessage(0, "%s", "STArrayViewerTextCtrl::OnKillFocus() - invalid value");
        update();
        return;
    }
    if (m_dataMgr == nullptr)
        return;
    // Without the text comparison, merely passing through a field would change its cell: a working
    // 1.234 shown as 1.2 would be stored as 1.2.
    const double working = double(m_dataMgr->getValue(m_symbol, getRow(), getColumn()));
    // The shown text of an untouched field is the working value rounded to its digits.
    if (typed == working || text == formatted(working))
        return;
    // The text must hold the limited number before storeValues() parses it. Rounding can lift that
    // text past the limit again, as when 99.96 shows as 100.0 at one decimal, and storeValues()
    // then limits it once more to 99.96.
    const double kept = limited(typed);
    if (kept != typed)
        ChangeValue(formatted(kept));
    storeValues();
    commitValues();
    m_dataMgr->refreshViewers();
}

void STArrayViewerTextCtrl::OnEnter(wxCommandEvent& /*event*/)
{
    applyTyped();
    // On to the next field, as in the dialogs; leaving this one finds nothing more to apply.
    if (!IsBeingDeleted())
        Navigate(wxNavigationKeyEvent::IsForward);
}

void STArrayViewerTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    applyTyped();
    SetBackgroundColour(*wxWHITE);
    Refresh();
    // The native field needs the event too, or GTK keeps its caret.
    event.Skip();
}

void STArrayViewerTextCtrl::OnSetFocus(wxFocusEvent& event)
{
    SetBackgroundColour(kFocusedFill);
    Refresh();
    if (m_owner != nullptr)
    {
        if (AggGraphControl* graph = m_owner->getGraph())
        {
            // Ties the graph's selection to this field, so that the move commands in OnKeyDown()
            // start from its point.
            graph->setSelectedPoint(m_index);
            graph->Refresh(true);
        }
    }
    event.Skip();
}

void STArrayViewerTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    // Step commands change this field's own cell, while move commands go to the graph's selected
    // point. A key taken as a command is not skipped, so the native field does not also act on it;
    // every other key is passed on for normal editing.
    const wxString command = m_hotKeys != nullptr ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
    AggGraphControl* graph = m_owner != nullptr ? m_owner->getGraph() : nullptr;
    if (command == CurveEditor::kIncSmall)
        stepValue(m_stepSmall);
    else if (command == CurveEditor::kIncLarge)
        stepValue(m_stepLarge);
    else if (command == CurveEditor::kDecSmall)
        stepValue(-m_stepSmall);
    else if (command == CurveEditor::kDecLarge)
        stepValue(-m_stepLarge);
    else if (command == CurveEditor::kMoveLeft)
    {
        if (graph != nullptr)
            graph->moveSelectedLeft();
    }
    else if (command == CurveEditor::kMoveRight)
    {
        if (graph != nullptr)
            graph->moveSelectedRight();
    }
    else if (command == CurveEditor::kMoveUp)
    {
        if (graph != nullptr)
            graph->moveSelectedUp();
    }
    else if (command == CurveEditor::kMoveDown)
    {
        if (graph != nullptr)
            graph->moveSelectedDown();
    }
    else
        event.Skip();
}

void STArrayViewerTextCtrl::OnKeyUp(wxKeyEvent& event)
{
    const wxString command = m_hotKeys != nullptr ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
    // A held key repeats its key-down event, so this call waits for the release instead of running
    // at each step.
    if (CurveEditor::isCommand(command) && m_dataMgr != nullptr)
        m_dataMgr->readPagesOrRefresh();
    event.Skip();
}
