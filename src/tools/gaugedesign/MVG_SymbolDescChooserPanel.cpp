/*
 * Lets the user pick a gauge descriptor for a symbol from a popup menu, or open the graph's
 * descriptor editor on the current one. The choice is held in m_descriptorId, where -1 stands for
 * the default, and names are found by searching the list fetched from the model's descriptor
 * manager. The panel reads the symbol record but does not write to it; a new choice is read back
 * through getVariantValue(). Each popup gives its items new ids, which stay bound and listed in
 * m_menuIds until a late pick has been handled.
 */
#include "tools/gaugedesign/MVG_SymbolDescChooserPanel.h"

#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/SymbolPanel.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/loggraph/MVG_DescManager.h"
#include "viewers/loggraph/MVG_GraphIF.h"

#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
long descChooserIdOf(const QUORGaugeDesc* descriptor)
{
    return MVG_DescManager::longValue(descriptor->m_properties, "id", -1);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MVG_SymbolDescChooserPanel, wxPanelWithCtrlExBase);

// The ids 0 and 1 are those given to the menu and edit buttons in the constructor; OnButton()
// tells the two apart by them.
wxBEGIN_EVENT_TABLE(MVG_SymbolDescChooserPanel, wxPanelWithCtrlExBase)
    EVT_BUTTON(0, MVG_SymbolDescChooserPanel::OnButton)
    EVT_BUTTON(1, MVG_SymbolDescChooserPanel::OnButton)
wxEND_EVENT_TABLE()

MVG_SymbolDescChooserPanel::MVG_SymbolDescChooserPanel(wxWindow* parent, MVG_DescManager* model)
    : wxPanelWithCtrlExBase(parent, wxID_ANY)
    , m_model(model)
{
    m_label = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_SIMPLE | wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    m_label->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    attachControl(m_label, wxString(), "DEFAULT", false);
    auto* menuButton = new wxBitmapButton(this, 0, DrawHelper::loadIcon("settings-16.png"), wxDefaultPosition,
                                          wxDefaultSize, wxBU_AUTODRAW);
    auto* editButton = new wxBitmapButton(this, 1, DrawHelper::loadIcon("edit-14.png"), wxDefaultPosition,
                                          wxDefaultSize, wxBU_AUTODRAW);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_label, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 2);
    sizer->Add(menuButton, 0, wxLEFT | wxTOP | wxBOTTOM, 2);
    sizer->Add(editButton, 0, wxLEFT | wxTOP | wxBOTTOM, 2);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    // Without a model or manager the list stays null: titles then fall back to m_nullText and the
    // menu comes out empty.
    if (m_model && m_model->getDescManager())
        m_descriptors = m_model->getDescManager()->getDescriptors();
}

MVG_SymbolDescChooserPanel::~MVG_SymbolDescChooserPanel()
{
    // The delayed cleanup queued by OnButton() may not have run yet when the panel goes.
    dropMenuIds();
}

// A linear search by id; an id that no descriptor carries gives the null text rather than an
// error.
wxString MVG_SymbolDescChooserPanel::getDescriptorTitle(long id) const
{
    if (m_descriptors)
        for (QUORGaugeDesc* descriptor : *m_descriptors)
            if (descriptor && descChooserIdOf(descriptor) == id)
                return descriptor->getName();
    return m_nullText;
}

wxString MVG_SymbolDescChooserPanel::getLabelText() const
{
    return m_label ? m_label->GetLabel() : wxString();
}

// Changes id and label together but leaves the changed mark alone; setVariantValue() and
// OnDescriptorMenu() set it afterwards.
void MVG_SymbolDescChooserPanel::showDescriptor(long id)
{
    m_descriptorId = id;
    m_label->SetLabel(getDescriptorTitle(id));
}

void MVG_SymbolDescChooserPanel::setSymbolRecord(wxVariantHash* record)
{
    m_record = record;
    wxString text = m_nullText;
    // A key that is present but null counts as a missing one. Testing count() first also keeps
    // operator[] from adding an entry to the record.
    if (record && record->count("gaugedesc_id") && !(*record)["gaugedesc_id"].IsNull())
    {
        m_descriptorId = MVG_DescManager::longValue(*record, "gaugedesc_id", -1);
        text = getDescriptorTitle(m_descriptorId);
    }
    m_label->SetLabel(text);
    updateColour();
}

void MVG_SymbolDescChooserPanel::setVariantValue(const wxVariant& value)
{
    // Doubles are cut towards zero, so 7.9 selects descriptor 7, and the text "7" selects it too.
    // Null, and text that is not a whole number, end at -1, the default.
    long id = -1;
    if (value.GetType() == "long")
        id = value.GetLong();
    else if (value.GetType() == "double")
        id = static_cast<long>(value.GetDouble());
    else if (!value.IsNull() && !value.MakeString().ToLong(&id))
        id = -1;
    showDescriptor(id);
    setChanged(true);
}

wxVariant MVG_SymbolDescChooserPanel::getVariantValue()
{
    if (m_descriptorId == -1)
        return wxVariant();
    return wxVariant(m_descriptorId, wxString());
}

// Tries the parent panel's current choice, then the record's stored name, and gives an empty
// string when there is neither.
wxString MVG_SymbolDescChooserPanel::symbolName() const
{
    // The name just picked in the same panel, before Apply has written it into the record.
    if (auto* panel = wxDynamicCast(GetParent(), SymbolPanel))
        return panel->getChosenSymbolName();
    if (m_record && m_record->count("name"))
        return (*m_record)["name"].MakeString();
    return wxString();
}

std::unique_ptr<wxMenu> MVG_SymbolDescChooserPanel::buildDescriptorMenu()
{
    auto menu = std::make_unique<wxMenu>();
    if (!m_descriptors || !m_model || !m_model->getDescManager())
        return menu;
    // The type follows symbolName(), so the menu already fits a symbol that has been picked but
    // not yet applied.
    const wxString type = m_model->getDescManager()->getSymbolType(symbolName());
    for (QUORGaugeDesc* descriptor : *m_descriptors)
    {
        if (!descriptor || descriptor->getType() != type)
            continue;
        const int id = wxNewId();
        menu->Append(id, descriptor->getName(), wxString(), wxITEM_RADIO);
        const long descriptorId = descChooserIdOf(descriptor);
        m_menuIds[id] = descriptorId;
        if (descriptorId == m_descriptorId)
            menu->Check(id, true);
        // One handler for each item id, bound on the panel because it is the window that pops the
        // menu up. dropMenuIds() must undo exactly these bindings.
        Bind(wxEVT_MENU, &MVG_SymbolDescChooserPanel::OnDescriptorMenu, this, id);
    }
    return menu;
}

void MVG_SymbolDescChooserPanel::dropMenuIds()
{
    for (const auto& entry : m_menuIds)
        Unbind(wxEVT_MENU, &MVG_SymbolDescChooserPanel::OnDescriptorMenu, this, static_cast<int>(entry.first));
    m_menuIds.clear();
}

void MVG_SymbolDescChooserPanel::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == 1)
    {
        OpenDescEditor();
        return;
    }
    if (event.GetId() != 0)
        return;
    // PopupMenu() returns once the menu is closed, and the menu object dies at the end of this
    // method; the ids stay bound a little longer.
    std::unique_ptr<wxMenu> menu = buildDescriptorMenu();
    PopupMenu(menu.get());
    // A pick may still be on its way from the closed menu: drop its ids after it.
    CallAfter([this] { dropMenuIds(); });
}

void MVG_SymbolDescChooserPanel::OnDescriptorMenu(wxCommandEvent& event)
{
    // An id that has already been dropped is ignored.
    const auto found = m_menuIds.find(event.GetId());
    if (found == m_menuIds.end())
        return;
    showDescriptor(found->second);
    setChanged(true);
}

void MVG_SymbolDescChooserPanel::OpenDescEditor()
{
    MVG_GraphIF* graph = m_model ? m_model->getGraph() : nullptr;
    if (!graph)
        return;
    long id = m_descriptorId;
    // While isUnchanged() holds, the id to edit comes from the store's entry for the symbol
    // instead of m_descriptorId.
    if (isUnchanged() && m_model->getDescManager())
    {
        // The default of the record's stored symbol, also when the panel has a newer name.
        const wxString name = m_record && m_record->count("name") ? (*m_record)["name"].MakeString() : wxString();
        const wxVariant value = m_model->getDescManager()->GetGaugeDescFieldBySymbolName(name, "descriptors.id");
        // The value is wrapped in a hash because longValue() reads from one; 0 is the fallback id
        // here.
        wxVariantHash holder;
        holder["id"] = value;
        id = MVG_DescManager::longValue(holder, "id", 0);
    }
    QUORGaugeDesc* current = nullptr;
    if (m_descriptors)
        for (QUORGaugeDesc* descriptor : *m_descriptors)
            if (descriptor && descChooserIdOf(descriptor) == id)
            {
                current = descriptor;
                break;
            }
    // When no descriptor has the id, current is null and is passed on to the graph as it is.
    Logger::logMessage(0, "curr_gd=%p", static_cast<void*>(current));
    graph->openDescEditor(current);
    Logger::logMessage(0, "void MVG_SymbolDescChooserPanel::OpenDescEditor() in line:%d ", __LINE__);
}
