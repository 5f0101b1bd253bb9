#include "tuning/editors/STViewerTextCtrl.h"

#include "foundation/common/Logger.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/staticdata/STDataMgrBase.h"

wxBEGIN_EVENT_TABLE(STViewerTextCtrl, wxTextCtrl)
    EVT_TEXT_ENTER(wxID_ANY, STViewerTextCtrl::OnEnter)
    EVT_KILL_FOCUS(STViewerTextCtrl::OnKillFocus)
    EVT_KEY_DOWN(STViewerTextCtrl::OnKeyDown)
wxEND_EVENT_TABLE()

STViewerTextCtrl::STViewerTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator,
                                   const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name),
      m_dialogTemplate(dynamic_cast<UserDialogTemplate*>(parent))
{
}

STViewerTextCtrl::~STViewerTextCtrl()
{
    detachFromDataMgr();
}

void STViewerTextCtrl::update()
{
    if (!m_dataMgr)
        return;
    const double value = static_cast<double>(m_dataMgr->getValue(m_symbol, 0, 0));
    SetForegroundColour(m_dataMgr->isCellUnchanged(m_symbol, 0, 0) ? *wxBLACK : *wxRED);
    // A refresh for data that arrives while the user types must not throw the typing away:
    // Enter or leaving the field applies it and ends the typing.
    if (!IsModified())
        ChangeValue(wxString::Format(m_format, value));
    if (!m_enableExpression.empty())
        Enable(m_dataMgr->evaluate(m_enableExpression) != 0);
    Refresh();
}

void STViewerTextCtrl::requestRead()
{
    Logger::logMessage(0, "%s in line:%d m_symbol.getName(): %s", "virtual void STViewerTextCtrl::requestRead()",
                       147, m_symbol.m_name);
    Logger::logMessage(0, "%s in line:%d m_symbol.getPage(): %d", "virtual void STViewerTextCtrl::requestRead()",
                       148, m_symbol.m_pageNo);
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STViewerTextCtrl::storeValues()
{
    if (!m_dataMgr)
        return;
    double value = 0;
    const wxString text = GetValue().Strip(wxString::both);
    if (text.empty() || !text.ToCDouble(&value))
        return;
    // The raw encoding would wrap a value beyond the limits into some other setting.
    if (m_symbol.m_lo < m_symbol.m_hi && (value < m_symbol.m_lo || value > m_symbol.m_hi))
    {
        Logger::logMessage(0, "%s in line:%d value out of limits for %s: %s", __PRETTY_FUNCTION__, __LINE__,
                           m_symbol.m_name, text);
        return;
    }
    m_dataMgr->setValue(m_symbol, 0, 0, value);
}

void STViewerTextCtrl::commitValues()
{
    if (m_dataMgr)
        m_dataMgr->commitCell(m_symbol, 0, 0);
}

wxString STViewerTextCtrl::getName()
{
    return "STViewerTextCtrl - symbol: " + m_symbol.m_name;
}

SymbolArray STViewerTextCtrl::getSymbols()
{
    return SymbolArray{new Symbol(m_symbol)};
}

void STViewerTextCtrl::applyEdit()
{
    if (!m_dataMgr || IsBeingDeleted())
        return;
    // The typing is taken now; from here on a refresh shows the stored value again.
    DiscardEdits();
    if (m_dialogTemplate)
        m_dialogTemplate->applyEdit(this);
    else
        UserDialogTemplate::applyEdit(this, m_dataMgr, nullptr);
}

void STViewerTextCtrl::OnEnter(wxCommandEvent& /*event*/)
{
    Logger::logMessage(0, "%s", "STViewerTextCtrl::OnEnter()");
    applyEdit();
    Navigate(wxNavigationKeyEvent::IsForward);
}

void STViewerTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    applyEdit();
    // The native field needs the event too, or GTK keeps its caret and selection.
    event.Skip();
}

void STViewerTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_TAB)
    {
        event.Skip();
        return;
    }
    if (event.ShiftDown())
    {
        // Leaving the field applies the edit.
        Navigate(wxNavigationKeyEvent::IsBackward);
        return;
    }
    applyEdit();
    Navigate(wxNavigationKeyEvent::IsForward);
}
