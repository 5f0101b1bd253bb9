/*
 * Shows one bit field as a list of names and writes the raw value behind the chosen name. Two
 * lists are involved: m_entries has a text for each raw value, while the control offers only the
 * filtered list from makeUserList, so positions in the two can differ. update turns the manager's
 * value into m_value and a text; OnSelect goes the other way, sets m_value and starts the edit
 * that stores and commits it. A raw value without an entry is never stored.
 */
#include "tuning/editors/STViewerComboBox.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "foundation/common/Logger.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <cmath>
#include <limits>

namespace
{
// A description may name any bit range; more than this many bits would be no choice a user
// can make, and the entry list would not fit in memory.
constexpr int kMaxBits = 16;

const wxString kInvalid = "INVALID";
}

wxBEGIN_EVENT_TABLE(STViewerComboBox, wxComboBox)
    EVT_COMBOBOX(wxID_ANY, STViewerComboBox::OnSelect)
wxEND_EVENT_TABLE()

STViewerComboBox::STViewerComboBox(wxWindow* parent, const Symbol& symbol, const wxString& enableExpression)
    : m_enableExpression(enableExpression), m_symbol(symbol),
      m_dialogTemplate(dynamic_cast<UserDialogTemplate*>(parent)), m_entries(makeEntries(symbol))
{
    // The control is created here and not in the initializer list, because its choices come from
    // m_entries, which must be filled first.
    Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, makeUserList(m_entries), wxCB_READONLY,
           wxDefaultValidator, wxComboBoxNameStr);
}

STViewerComboBox::~STViewerComboBox()
{
    detachFromDataMgr();
}

wxArrayString STViewerComboBox::makeEntries(const Symbol& symbol)
{
    // Both ends of the bit range are inclusive: bits 4 to 5 give 2 bits and 4 entries. If only
    // "Off" and "On" are named and the offset is 1, the entries are "Off", "On", "3" and "4".
    int bits = symbol.m_bitHi - symbol.m_bitLo + 1;
    if (bits < 0)
        bits = 0;
    if (bits > kMaxBits)
        bits = kMaxBits;
    // A reversed range ends up as 0 bits and still gives one entry; the upper cap gives 65536.
    const int count = 1 << bits;
    wxArrayString entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (static_cast<size_t>(i) < symbol.m_bitFields.size())
            entries.push_back(symbol.m_bitFields[static_cast<size_t>(i)]);
        else
            entries.push_back(wxString::Format("%d", i + symbol.m_bitOfs));
    }
    return entries;
}

wxArrayString STViewerComboBox::makeUserList(const wxArrayString& entries)
{
    wxArrayString list;
    for (const wxString& entry : entries)
    {
        // Dropping entries shifts positions: "Off", "INVALID", "On" becomes "Off", "On", where
        // "On" is second in the list but has raw value 2. Of repeated names the first stays.
        if (entry == kInvalid || entry.CmpNoCase("Other") == 0 || list.Index(entry, true) != wxNOT_FOUND)
            continue;
        list.push_back(entry);
    }
    return list;
}

void STViewerComboBox::postRefreshUserMenu(wxWindow* control)
{
    // With fewer than three ancestors nothing is posted.
    if (!control || !control->GetParent() || !control->GetParent()->GetParent() ||
        !control->GetParent()->GetParent()->GetParent())
        return;
    // The dialog frames are children of the main window; pages may sit deeper in panels.
    wxWindow* outermost = control->GetParent()->GetParent()->GetParent();
    while (outermost->GetParent())
        outermost = outermost->GetParent();
    // QueueEvent takes ownership of the event, so it is not deleted here, and it is handled later
    // from the event loop, after the current handler has returned.
    wxCommandEvent* event = new wxCommandEvent(wxEVT_REFRESH_USER_MENU, 0);
    outermost->GetEventHandler()->QueueEvent(event);
}

void STViewerComboBox::update()
{
    if (!m_dataMgr)
        return;
    // A fraction is cut off toward zero, so 2.7 selects entry 2.
    const long double value = std::trunc(m_dataMgr->getValue(m_symbol, 0, 0));
    // A value beyond int (or no number) must not reach the cast; it is no entry either.
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    m_value = fits ? static_cast<int>(value) : -1;
    if (!hasEntry(m_value))
    {
        Logger::logMessage(0, "%s in line:%d Invalid value: %d", "virtual void STViewerComboBox::update()", 307,
                           m_value);
        return;
    }
    const wxString text = m_entries[static_cast<size_t>(m_value)];
    // makeUserList left this text out, and a read-only combo box can only show a text that is in
    // its list, so it is added while the field holds such a value.
    if (text.CmpNoCase(kInvalid) == 0 && FindString(text, false) == wxNOT_FOUND)
        Append(text);
    SetValue(text);
    SetForegroundColour(m_dataMgr->isCellUnchanged(m_symbol, 0, 0) ? *wxBLACK : *wxRED);
    if (!m_enableExpression.empty())
        Enable(m_dataMgr->evaluate(m_enableExpression) != 0);
    Refresh();
}

void STViewerComboBox::requestRead()
{
    Logger::logMessage(0, "%s in line:%d m_symbol.getPage(): %d", "virtual void STViewerComboBox::requestRead()", 331,
                       m_symbol.m_pageNo);
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

bool STViewerComboBox::hasEntry(int raw) const
{
    return raw >= 0 && static_cast<size_t>(raw) < m_entries.size();
}

void STViewerComboBox::storeValues()
{
    // After an invalid value nothing was chosen: Send must not write the raw -1.
    if (m_dataMgr && hasEntry(m_value))
        m_dataMgr->setValue(m_symbol, 0, 0, m_value);
}

void STViewerComboBox::commitValues()
{
    if (m_dataMgr)
        m_dataMgr->commitCell(m_symbol, 0, 0);
}

wxString STViewerComboBox::getName()
{
    return "STViewerComboBox - symbol: " + m_symbol.m_name;
}

SymbolArray STViewerComboBox::getSymbols()
{
    return SymbolArray{new Symbol(m_symbol)};
}

void STViewerComboBox::OnSelect(wxCommandEvent& event)
{
    // The text is copied before the list changes, because deleting an item may disturb the
    // selection; it is set again afterwards.
    const wxString chosen = GetValue();
    if (chosen.CmpNoCase(kInvalid) != 0)
    {
        const int invalid = FindString(kInvalid, false);
        if (invalid != wxNOT_FOUND)
        {
            Delete(static_cast<unsigned>(invalid));
            SetValue(chosen);
        }
    }
    // The lookup uses m_entries because its index is the raw value. For a repeated name this gives
    // the lowest raw value. m_value must be set before applyEdit, since storeValues writes it.
    const int index = m_entries.Index(chosen, true);
    if (index != wxNOT_FOUND)
        m_value = index;
    if (m_dataMgr)
    {
        UserDialogTemplate::applyEdit(this, m_dataMgr, m_dialogTemplate ? m_dialogTemplate->getValidator() : nullptr);
        postRefreshUserMenu(this);
    }
    event.Skip();
}
