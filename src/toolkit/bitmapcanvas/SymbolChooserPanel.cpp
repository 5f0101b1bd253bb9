/*
 * Shows the chosen symbol's title and lets the user pick another from a popup built anew at each
 * press of the button. The popup's entries get fresh ids, kept in m_idToName, which is how
 * OnMenuSelected turns a menu event back into a symbol name. Both a pick and setVariantValue end
 * in setSymbol, which updates the value and the label. The ids stay bound until the popup has
 * closed and its last event has been handled, then dropPopupIds releases them.
 */
#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"

#include "toolkit/bitmapcanvas/SymbolCatalogIF.h"
#include "toolkit/drawing/DrawHelper.h"

#include <wx/arrstr.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace
{
const size_t kColumnRows = 20;
}

wxIMPLEMENT_DYNAMIC_CLASS(SymbolChooserPanel, wxPanelWithCtrlExBase);

wxBEGIN_EVENT_TABLE(SymbolChooserPanel, wxPanelWithCtrlExBase)
    EVT_BUTTON(0, SymbolChooserPanel::OnSymbolButton)
wxEND_EVENT_TABLE()

SymbolChooserPanel::SymbolChooserPanel(wxWindow* parent, SymbolCatalogIF* catalog) : m_catalog(catalog)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_label = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_SIMPLE | wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    m_label->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    attachControl(m_label, "a", "NULL", false);
    // Id 0 is the one the event table's EVT_BUTTON entry answers.
    auto* button = new wxBitmapButton(this, 0, DrawHelper::loadIcon("settings-16.png"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_label, 1, wxALIGN_CENTRE_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 2);
    sizer->Add(button, 0, wxTOP | wxBOTTOM | wxLEFT, 2);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Bind(wxEVT_SIZE, &SymbolChooserPanel::OnSize, this);
}

SymbolChooserPanel::~SymbolChooserPanel()
{
    dropPopupIds();
}

void SymbolChooserPanel::setVariantValue(const wxVariant& value)
{
    setSymbol(value.GetString(), true);
}

wxVariant SymbolChooserPanel::getVariantValue()
{
    return wxVariant(m_value);
}

// The name is stored even when there is no label, and it stands in on the label when the catalogue
// has no title for it.
void SymbolChooserPanel::setSymbol(const wxString& name, bool notify)
{
    m_value = name;
    if (!m_label)
        return;
    const wxString title = m_catalog ? m_catalog->getSymbolTitle(name) : wxString();
    m_label->SetLabel(title.empty() ? name : title);
    if (notify)
        setChanged(true);
    else
        updateColour();
}

void SymbolChooserPanel::addColumnBreak(wxMenu* menu)
{
    menu->Break();
}

int SymbolChooserPanel::appendCheckEntry(wxMenu* menu, size_t count, const wxString& text, const wxString& name)
{
    // Zero counts as a multiple too, so a submenu of 45 entries gets a break before entries 0, 20
    // and 40.
    if (count % kColumnRows == 0)
        addColumnBreak(menu);
    const int id = wxNewId();
    menu->AppendCheckItem(id, text, wxString());
    // OnMenuSelected looks the name up here, and dropPopupIds unbinds exactly the ids found here,
    // so each bound id must be recorded.
    m_idToName[id] = name;
    Bind(wxEVT_MENU, &SymbolChooserPanel::OnMenuSelected, this, id);
    return id;
}

std::unique_ptr<wxMenu> SymbolChooserPanel::buildPopupMenu()
{
    auto top = std::make_unique<wxMenu>();
    if (!m_catalog || !m_label)
        return top;
    // The label holds a title, or the bare name where no title is known, so symbols are matched by
    // title and flags by name. If several entries match, the last one gets the check mark.
    const wxString shown = m_label->GetLabel();
    int checkId = wxID_NONE;

    wxArrayString groups;
    m_catalog->getSymbolGroups(groups);
    groups.Sort(); // ascending, case-sensitive: upper case first
    for (const wxString& group : groups)
    {
        auto* sub = new wxMenu;
        std::vector<const SymbolRecord*> records;
        m_catalog->getSymbolsOfGroup(group, records);
        size_t count = 0;
        for (const SymbolRecord* record : records)
        {
            if (!record)
                continue;
            const int id = appendCheckEntry(sub, count++, record->title, record->name);
            if (record->title == shown)
                checkId = id;
        }
        // Appending hands the submenu over to the top menu, which deletes it with itself.
        top->Append(wxID_ANY, group, sub, wxString());
    }

    auto* flags = new wxMenu;
    for (const wxString& title : m_catalog->getFlagGroupTitles())
        flags->Append(wxID_ANY, title, new wxMenu, wxString());
    // A std::map keeps the flag names in ascending case-sensitive order.
    for (const auto& [name, groupTitle] : m_catalog->getFlagGroupTitleByName())
    {
        wxMenu* sub = nullptr;
        for (wxMenuItem* item : flags->GetMenuItems())
            if (item->GetItemLabelText() == groupTitle && item->GetSubMenu())
            {
                sub = item->GetSubMenu();
                break;
            }
        // A flag whose group title has no submenu is left out of the popup.
        if (!sub)
            continue;
        // Flags arrive ordered by name and not by group, so each submenu's own item count serves
        // as the running count for column breaks.
        const int id = appendCheckEntry(sub, sub->GetMenuItemCount(), name, name);
        if (name == shown)
            checkId = id;
    }
    top->Append(wxID_ANY, "Flags", flags, wxString());

    if (checkId != wxID_NONE)
        top->Check(checkId, true);
    return top;
}

void SymbolChooserPanel::dropPopupIds()
{
    // Unbind finds a handler only when given the same event type, method, object and id as the
    // Bind call.
    for (const auto& entry : m_idToName)
        Unbind(wxEVT_MENU, &SymbolChooserPanel::OnMenuSelected, this, entry.first);
    m_idToName.clear();
}

void SymbolChooserPanel::OnSymbolButton(wxCommandEvent&)
{
    std::unique_ptr<wxMenu> menu = buildPopupMenu();
    PopupMenu(menu.get());
    // A pick may still be on its way from the closed menu: drop its ids after it.
    CallAfter([this] { dropPopupIds(); });
}

void SymbolChooserPanel::OnMenuSelected(wxCommandEvent& event)
{
    const auto found = m_idToName.find(event.GetId());
    if (found == m_idToName.end())
        return;
    if (found->second == m_value)
        return;
    // A copy, because a reference into m_idToName would dangle if the map were cleared while
    // setSymbol runs.
    const wxString name = found->second;
    setSymbol(name, true);
}

void SymbolChooserPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
    adjustSize();
}

void SymbolChooserPanel::adjustSize()
{
    if (!m_label)
        return;
    const wxSize extent = DrawHelper::getTextExtent(m_label->GetLabel(), m_label->GetFont(), false);
    m_label->SetMinSize(wxSize(extent.x + 10, extent.y + 3));
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return;
    sizer->Layout();
    const wxSize fit = sizer->ComputeFittingWindowSize(this);
    SetMinSize(fit);
    const wxSize now = GetSize();
    // The panel only grows: at 100 x 30 with a fit of 120 x 24 it becomes 120 x 30. The size event
    // this causes finds the panel large enough, so the calls come to an end.
    if (now.x < fit.x || now.y < fit.y)
        SetSize(wxSize(std::max(now.x, fit.x), std::max(now.y, fit.y)));
}
