/*
 * Lets the user either pick a name, which writes the selector symbol, or type a number, which
 * writes the companion symbol. m_selectionMade records which of the two the last edit was, and
 * storeValues and commitValues both branch on it, so it has to be set before applyEdit runs.
 * OnSelect sets it; OnKillFocus clears it when the text differs from the one noted in OnSetFocus.
 * update always puts the companion's value in the field, even after a name was picked.
 */
#include "tuning/editors/STViewerComboBoxSpec.h"

#include "foundation/common/Logger.h"
#include "tuning/editors/STViewerComboBox.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/staticdata/STDataMgrBase.h"

wxBEGIN_EVENT_TABLE(STViewerComboBoxSpec, wxComboBox)
    EVT_COMBOBOX(wxID_ANY, STViewerComboBoxSpec::OnSelect)
    EVT_SET_FOCUS(STViewerComboBoxSpec::OnSetFocus)
    EVT_KILL_FOCUS(STViewerComboBoxSpec::OnKillFocus)
wxEND_EVENT_TABLE()

STViewerComboBoxSpec::STViewerComboBoxSpec(wxWindow* parent, const Symbol& symbol, const Symbol& valueSymbol,
                                           const wxString& enableExpression)
    : m_enableExpression(enableExpression), m_symbol(symbol), m_valueSymbol(valueSymbol),
      m_dialogTemplate(dynamic_cast<UserDialogTemplate*>(parent)), m_entries(STViewerComboBox::makeEntries(symbol))
{
    // Style 0 leaves out wxCB_READONLY, which is what lets the user type a number.
    Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, STViewerComboBox::makeUserList(m_entries),
           0, wxDefaultValidator, wxComboBoxNameStr);
}

STViewerComboBoxSpec::~STViewerComboBoxSpec()
{
    detachFromDataMgr();
}

void STViewerComboBoxSpec::update()
{
    if (!m_dataMgr)
        return;
    m_numericValue = static_cast<double>(m_dataMgr->getValue(m_valueSymbol, 0, 0));
    int digits = m_valueSymbol.m_digits;
    if (digits < 0)
        digits = 0;
    // The inner Format builds the format string: 2 digits give "%.2f", so 14.7 shows as "14.70". A
    // negative digit count was raised to 0 above, as it would give a malformed format.
    ChangeValue(wxString::Format(wxString::Format("%%.%df", digits), m_numericValue));
    // Either symbol may hold the pending edit, depending on how the user made it.
    const bool unchanged =
        m_dataMgr->isCellUnchanged(m_symbol, 0, 0) && m_dataMgr->isCellUnchanged(m_valueSymbol, 0, 0);
    SetForegroundColour(unchanged ? *wxBLACK : *wxRED);
    if (!m_enableExpression.empty())
        Enable(m_dataMgr->evaluate(m_enableExpression) != 0);
    Refresh();
}

void STViewerComboBoxSpec::requestRead()
{
    Logger::logMessage(0, "%s in line:%d m_symbol.getPage(): %d", "virtual void STViewerComboBoxSpec::requestRead()",
                       477, m_symbol.m_pageNo);
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STViewerComboBoxSpec::storeValues()
{
    if (!m_dataMgr)
        return;
    if (m_selectionMade)
    {
        // The index is -1 when the chosen text is not among the entries; the selector then keeps
        // its value.
        if (m_selectedIndex >= 0)
            m_dataMgr->setValue(m_symbol, 0, 0, m_selectedIndex);
        return;
    }
    m_dataMgr->setValue(m_valueSymbol, 0, 0, m_numericValue);
}

void STViewerComboBoxSpec::commitValues()
{
    if (!m_dataMgr)
        return;
    // Committing only the selector would leave a typed companion value unsent.
    if (m_selectionMade)
        m_dataMgr->commitCell(m_symbol, 0, 0);
    else
        m_dataMgr->commitCell(m_valueSymbol, 0, 0);
}

wxString STViewerComboBoxSpec::getName()
{
    return "STViewerComboBoxSpec - symbol: " + m_symbol.m_name;
}

SymbolArray STViewerComboBoxSpec::getSymbols()
{
    return SymbolArray{new Symbol(m_symbol)};
}

void STViewerComboBoxSpec::applyEdit()
{
    // Focus can be lost while the window is being destroyed, and an edit must not start then.
    if (!m_dataMgr || IsBeingDeleted())
        return;
    UserDialogTemplate::applyEdit(this, m_dataMgr, m_dialogTemplate ? m_dialogTemplate->getValidator() : nullptr);
    STViewerComboBox::postRefreshUserMenu(this);
}

void STViewerComboBoxSpec::OnSelect(wxCommandEvent& event)
{
    m_selectionMade = true;
    // The index in m_entries is the raw value, unlike the position in the shown list, which lacks
    // the filtered names.
    m_selectedIndex = m_entries.Index(GetValue(), true);
    applyEdit();
    event.Skip();
}

void STViewerComboBoxSpec::OnSetFocus(wxFocusEvent& event)
{
    // Noted so that merely passing through the field does not count as an edit.
    m_textAtFocus = GetValue();
    Logger::logMessage(0, "%s in line:%d %s", "void STViewerComboBoxSpec::OnSetFocus(wxFocusEvent&)", 532,
                       m_textAtFocus);
    event.Skip();
}

void STViewerComboBoxSpec::OnKillFocus(wxFocusEvent& event)
{
    const wxString text = GetValue();
    if (text != m_textAtFocus)
    {
        m_selectionMade = false;
        double typed = 0;
        const wxString trimmed = text.Strip(wxString::both);
        // Limits apply only when the low one is below the high one; equal limits, such as 0 and 0,
        // mean that any number is accepted.
        const bool limited = m_valueSymbol.m_lo < m_valueSymbol.m_hi;
        // As in the text field: a value beyond the limits would wrap in its raw bytes.
        if (!trimmed.empty() && trimmed.ToCDouble(&typed) &&
            (!limited || (typed >= m_valueSymbol.m_lo && typed <= m_valueSymbol.m_hi)))
            m_numericValue = typed;
        // This runs even when the text was rejected: with limits 0 to 100 and "250" typed,
        // m_numericValue keeps its earlier value, which is stored again, and the refresh replaces
        // the typed text.
        applyEdit();
    }
    // Focus events have to be skipped so that the native control can do its own focus handling.
    event.Skip();
}
