/*
 * Builds and runs the controls for one symbol record. createControls must follow construction: it
 * turns the store's field definitions into controls and keeps a binding for each in m_items.
 * Clicks then arrive at one handler, OnButton, which changes the model first and, only if that
 * succeeded, sends a change notice, refreshes the graph and rearranges the windows. Panels share
 * state through two model options, the last toggled grid item and its node, so opening one symbol
 * can close another. Size changes are laid out from the inside outwards: panel, node, then the
 * node's parent.
 */
#include "tools/gaugedesign/SymbolPanel.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/DescChangeRelay.h"
#include "tools/gaugedesign/MVG_SymbolChooserPanel.h"
#include "tools/gaugedesign/MVG_SymbolDescChooserPanel.h"
#include "tools/gaugedesign/NodePanel.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_DescManager.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

namespace
{
// Every symbol panel uses these same ids. They do not clash, because each handler is bound on the
// button itself and calls the panel that owns it.
const int kSymbolHeaderId = 5000;
const int kSymbolMoveLeftId = 2000;
const int kSymbolMoveRightId = 2001;
const int kSymbolRemoveId = 2002;
const int kSymbolCopyId = 2003;

// The stored colour of a symbol field: a colour variant, or its text in any form the reader
// takes.
wxColour symbolPanelColourOf(const wxVariant& value)
{
    // A variant holding a wxColour is unpacked directly; anything else goes through its text form.
    if (value.GetType() == "wxColour")
    {
        wxColour colour;
        colour << value;
        return colour;
    }
    return DrawHelper::parseRgba(value.MakeString());
}

// The window must have a sizer, which is used here unchecked; every caller tests for it first.
void symbolPanelRelayout(wxWindow* window)
{
    // A shown or hidden grid changes the sizes the toolkit keeps for the window.
    window->InvalidateBestSize();
    wxSizer* sizer = window->GetSizer();
    sizer->Layout();
    sizer->Fit(window);
    // Fit sets the present size; SetSizeHints also makes it the minimum, so both have to run again
    // after each change of content.
    sizer->SetSizeHints(window);
    window->Refresh(true);
}
} // namespace

void relayoutWithParent(wxWindow* window)
{
    if (!window || !window->GetSizer())
        return;
    symbolPanelRelayout(window);
    // The parent comes second because its layout is computed from the size the window has just
    // taken.
    wxWindow* parent = window->GetParent();
    if (parent && parent->GetSizer())
        symbolPanelRelayout(parent);
}

wxIMPLEMENT_DYNAMIC_CLASS(SymbolPanel, wxPanel);

// The id is read once and kept as a value, 0 without a record or an id, because removePanel and
// the destructor still need it when the record no longer exists. No controls are made here.
SymbolPanel::SymbolPanel(wxWindow* parent, wxWindowID id, wxVariantHash* record, MVG_DescManager* model)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_record(record)
    , m_symbolId(record ? MVG_DescManager::longValue(*record, "id", 0) : 0)
    , m_model(model)
{
    Bind(DESC_CHANGE_EVENT, &SymbolPanel::OnChangeEvent, this);
}

// Drops the references others hold to this panel. The sizer is still alive here, since the base
// window deletes it later, so getGridItem can be compared. If the parent's own base destructor is
// deleting its children, the cast yields null, because the parent is no longer a NodePanel by
// then, and the node is not called.
SymbolPanel::~SymbolPanel()
{
    if (auto* node = wxDynamicCast(GetParent(), NodePanel))
        node->forgetSymbolPanel(m_symbolId, this);
    if (m_model && m_mainSizer && m_model->getOptionPointer("lastShowedSymbolItem") == getGridItem())
        m_model->setOptionPointer("lastShowedSymbolItem", nullptr);
}

wxSizerItem* SymbolPanel::getGridItem() const
{
    // Item 0 is the header and item 1 the grid, in the order createControls adds them. Before that
    // call the result is null, which isDetailsShown reports as not shown.
    return m_mainSizer && m_mainSizer->GetItemCount() > 1 ? m_mainSizer->GetItem(static_cast<size_t>(1)) : nullptr;
}

bool SymbolPanel::isDetailsShown() const
{
    wxSizerItem* grid = getGridItem();
    return grid && grid->IsShown();
}

wxString SymbolPanel::titleOf(const wxString& name) const
{
    const wxString title =
        m_model && m_model->getDescManager() ? m_model->getDescManager()->getSymbolTitle(name) : wxString();
    // A symbol without a title, or a model without a descriptor manager, shows the plain name
    // instead.
    return title.empty() ? name : title;
}

// Needs a record and a model, both checked by createControls. colourButton is set for a colour
// field alone; otherwise it stays as the caller passed it, which is how the caller picks the
// layout.
wxWindow* SymbolPanel::createFieldControl(const GUIDescField& field, wxBitmapButton*& colourButton)
{
    const auto held = m_record->find(field.key);
    // A missing key and a null value are treated alike: number and text fields then show NULL, the
    // same word given to the control as its null text.
    const bool present = held != m_record->end() && !held->second.IsNull();
    wxWindow* control = nullptr;
    switch (field.type)
    {
    case FieldSymbolName:
    {
        auto* chooser = new MVG_SymbolChooserPanel(this, m_model->getDescManager());
        chooser->setSymbolRecord(m_record);
        control = chooser;
        break;
    }
    case FieldSymbolDesc:
    {
        auto* chooser = new MVG_SymbolDescChooserPanel(this, m_model);
        chooser->setSymbolRecord(m_record);
        control = chooser;
        break;
    }
    case FieldColour:
    {
        const wxString text =
            present ? DrawHelper::toRgbaString(symbolPanelColourOf(held->second), wxC2S_HTML_SYNTAX) : wxString();
        control = new wxTextCtrlNullEx(this, wxID_ANY, text, "NULL");
        colourButton = new wxBitmapButton(this, wxNewId(), DrawHelper::loadIcon("colorize16c.png"),
                                          wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
        colourButton->SetToolTip("Open color dialog");
        colourButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this);
        break;
    }
    case FieldNumber:
        control = new wxTextCtrlNullEx(this, wxID_ANY, present ? held->second.MakeString() : wxString("NULL"),
                                       "NULL", wxDefaultPosition, wxDefaultSize, 0,
                                       wxTextValidator(wxFILTER_NUMERIC));
        break;
    case FieldText:
        control = new wxTextCtrlNullEx(this, wxID_ANY, present ? held->second.MakeString() : wxString("NULL"),
                                       "NULL");
        break;
    }
    return control;
}

void SymbolPanel::createControls()
{
    // A second call does nothing, since m_mainSizer is already set. A panel made by the default
    // constructor has no record or model and so stays without controls.
    if (m_mainSizer || !m_record || !m_model)
        return;
    // The key is tested first because operator[] on a map would add a missing one to the profile's
    // record.
    m_chosenName = m_record->count("name") ? (*m_record)["name"].MakeString() : wxString();

    m_headerButton = new wxButton(this, kSymbolHeaderId, titleOf(m_chosenName), wxDefaultPosition, wxDefaultSize, 0);
    m_headerButton->SetFont(m_headerButton->GetFont().Bold());
    m_headerButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this, kSymbolHeaderId);

    auto* removeButton = new wxBitmapButton(this, kSymbolRemoveId, DrawHelper::loadIcon("remove-16.png"), wxDefaultPosition,
                                            wxDefaultSize, wxBU_AUTODRAW);
    removeButton->SetToolTip("Remove symbol descriptor");
    removeButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this);
    auto* copyButton = new wxBitmapButton(this, kSymbolCopyId, DrawHelper::loadIcon("copy-16.png"), wxDefaultPosition,
                                          wxDefaultSize, wxBU_AUTODRAW);
    copyButton->SetToolTip("Copy");
    copyButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this);

    auto* grid = new wxGridBagSizer(0, 0);
    int row = 0;
    const GUIDescFieldArray* fields = m_model->getStore() ? &m_model->getStore()->symbolFields : nullptr;
    for (size_t i = 0; fields && i < fields->GetCount(); ++i)
    {
        const GUIDescField& field = (*fields)[i];
        // This range test relies on the order of the field type constants. Each type inside it
        // needs a case in createFieldControl; without one the control would be null and its
        // tooltip call would crash.
        if (!field.shown || field.type < FieldSymbolName || field.type > FieldText)
            continue;
        wxBitmapButton* colourButton = nullptr;
        wxWindow* control = createFieldControl(field, colourButton);
        auto* label = new wxStaticText(this, wxID_ANY, field.label);
        label->SetFont(label->GetFont().Bold());
        label->SetToolTip(field.help);
        control->SetToolTip(field.help);
        grid->Add(label, wxGBPosition(row, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, 1);
        if (colourButton)
        {
            auto* box = new wxBoxSizer(wxHORIZONTAL);
            box->Add(control, 1, wxEXPAND, 0);
            box->Add(colourButton, 0, 0, 0);
            grid->Add(box, wxGBPosition(row, 1), wxDefaultSpan, wxEXPAND | wxALL, 1);
        }
        else
            grid->Add(control, wxGBPosition(row, 1), wxDefaultSpan, wxEXPAND | wxALL, 1);
        // The binding keeps key, type and controls together; OnButton later finds a colour field
        // by the id of the button stored here.
        m_items.push_back(GUIDescGUIItem(field.key, field.type, control, colourButton));
        // Only fields that got a control use up a row. With three definitions of which the second
        // is hidden, the fields take rows 0 and 1 and the move buttons row 2.
        ++row;
    }

    auto* moveRow = new wxBoxSizer(wxHORIZONTAL);
    auto* leftButton = new wxBitmapButton(this, kSymbolMoveLeftId, wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_OTHER),
                                          wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    leftButton->SetToolTip("Move symbol to left");
    leftButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this);
    auto* rightButton = new wxBitmapButton(this, kSymbolMoveRightId, wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_OTHER),
                                           wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    rightButton->SetToolTip("Move symbol to right");
    rightButton->Bind(wxEVT_BUTTON, &SymbolPanel::OnButton, this);
    // The toolkit refuses horizontal alignment in a row; both buttons share its width.
    moveRow->Add(leftButton, 1, wxALL, 1);
    moveRow->Add(rightButton, 1, wxALL, 1);
    grid->Add(moveRow, wxGBPosition(row, 0), wxGBSpan(1, 2), wxEXPAND, 0);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(m_headerButton, 1, wxEXPAND | wxALL, 2);
    header->Add(removeButton, 0, wxALL, 2);
    header->Add(copyButton, 0, wxALL, 2);

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(header, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 0);
    m_mainSizer->Add(grid, 0, wxALL, 5);
    // The grid starts hidden, before Fit, so the panel opens at the size of its header alone.
    m_mainSizer->Show(static_cast<size_t>(1), false);
    SetSizer(m_mainSizer);
    m_mainSizer->Fit(this);
}

void SymbolPanel::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == kSymbolHeaderId)
    {
        toggleDetails();
        return;
    }
    // Colour buttons have ids made at run time, so they are looked up in the bindings before the
    // fixed ids are tried.
    for (GUIDescGUIItem& item : m_items)
    {
        if (item.button && item.button->GetId() == id)
        {
            if (item.type == FieldColour)
                runColourDialog(item);
            return;
        }
    }
    // A removed panel lives on until its deferred destruction; m_removing keeps a late click on
    // move, remove or copy from using a record that is gone.
    if (!m_model || m_removing)
        return;
    switch (id)
    {
    case kSymbolMoveLeftId:
    case kSymbolMoveRightId:
    {
        const int direction = id == kSymbolMoveLeftId ? 0 : 1;
        // The model decides: if it refuses the move, the panel keeps its place and no notice goes
        // out, so the windows and the profile stay in the same order.
        if (m_model->moveSymbol(m_record, direction))
        {
            notifyChange(2);
            m_model->refreshGraph();
            moveInNode(direction);
        }
        break;
    }
    case kSymbolRemoveId:
        if (m_model->removeSymbol(m_record))
        {
            // The notice is sent while the panel is still in its node's sizer. After removeSymbol
            // succeeds, m_record must not be read again.
            notifyChange(2);
            m_model->refreshGraph();
            removePanel();
        }
        break;
    case kSymbolCopyId:
    {
        wxVariantHash& copied = m_model->getCopiedSymbol();
        // Cleared first, so keys of an earlier copy that this record lacks do not survive. All
        // entries are copied, the id included.
        copied.clear();
        for (const auto& entry : *m_record)
            copied[entry.first] = entry.second;
        break;
    }
    default:
        break;
    }
}

void SymbolPanel::runColourDialog(GUIDescGUIItem& item)
{
    // The colour the field shows now, also one it was loaded with; a null field has none.
    wxColour colour;
    auto* text = dynamic_cast<wxTextCtrlNullEx*>(item.control);
    if (text && !text->isNull())
        colour = DrawHelper::parseRgba(text->GetValue());
    // The field's alpha is remembered here and put back on the chosen colour. A field with alpha
    // 128 keeps 128 whatever the dialog returns; a null or unreadable one gets 255, fully opaque.
    const unsigned char alpha = colour.IsOk() ? colour.Alpha() : wxALPHA_OPAQUE;
    wxColourData data;
    if (colour.IsOk())
        data.SetColour(colour);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxColour chosen = dialog.GetColourData().GetColour();
    if (!chosen.IsOk())
        return;
    DrawHelper::setAlpha(chosen, alpha);
    // The choice goes to the field's binding, not to the record.
    item.SetValue(wxVariant(DrawHelper::toRgbaString(chosen, wxC2S_CSS_SYNTAX)));
}

// Flips this grid, then, if the option asks for one open symbol at a time, hides the one toggled
// last. The options are read before they are overwritten below, as they still name the previous
// panel.
void SymbolPanel::toggleDetails()
{
    wxSizerItem* grid = getGridItem();
    if (!grid || !m_model)
        return;
    grid->Show(!grid->IsShown());
    InvalidateBestSize();
    m_mainSizer->Layout();
    m_mainSizer->Fit(this);
    if (m_model->getOptionBool("isToggleSymbols"))
    {
        auto* last = static_cast<wxSizerItem*>(m_model->getOptionPointer("lastShowedSymbolItem"));
        // The test against grid matters when the same header is clicked twice: without it the grid
        // just opened would be hidden again.
        if (last && last != grid)
            last->Show(false);
        auto* lastNode = static_cast<NodePanel*>(m_model->getOptionPointer("lastShowedNode"));
        // A different node has to be laid out here; this panel's own node gets its layout further
        // down in any case.
        if (lastNode && lastNode != GetParent() && lastNode->GetSizer())
            symbolPanelRelayout(lastNode);
    }
    if (auto* node = wxDynamicCast(GetParent(), NodePanel))
        m_model->setOptionPointer("lastShowedNode", node);
    // Stored after closing as well as opening, so the option means last toggled, not necessarily
    // visible.
    m_model->setOptionPointer("lastShowedSymbolItem", grid);
    wxWindow* parent = GetParent();
    if (parent && parent->GetSizer())
        symbolPanelRelayout(parent);
    wxWindow* frame = parent ? parent->GetParent() : nullptr;
    if (frame && frame->GetSizer())
        symbolPanelRelayout(frame);
}

// Moves the window only; OnButton has the model move the record first. The result is false when
// the direction is neither 0 nor 1 or the sizer move fails.
bool SymbolPanel::moveInNode(int direction)
{
    wxWindow* parent = GetParent();
    // The node's sizer keeps one item of its own before and one after its symbol panels.
    if ((direction != 0 && direction != 1) || !moveWindowWithinSizer(this, direction == 0, 1, 1))
        return false;
    if (wxDynamicCast(parent, NodePanel))
        relayoutWithParent(parent);
    return true;
}

void SymbolPanel::removePanel()
{
    wxWindow* parent = GetParent();
    if (!parent || !parent->GetSizer() || m_removing)
        return;
    m_removing = true;
    // Detached before the layout, so the remaining panels close the gap at once although this
    // window still exists.
    parent->GetSizer()->Detach(this);
    Hide();
    parent->GetSizer()->Layout();
    // The destructor tests this again, since the option could be set anew before the panel is
    // destroyed.
    if (m_model && m_model->getOptionPointer("lastShowedSymbolItem") == getGridItem())
        m_model->setOptionPointer("lastShowedSymbolItem", nullptr);
    // The record is gone: the editor must not collect this panel's fields any more.
    auto* node = wxDynamicCast(parent, NodePanel);
    // The destructor also calls this, so a removed panel is reported to its node twice with the
    // same id and pointer.
    if (node)
        node->forgetSymbolPanel(m_symbolId, this);
    // Called from this panel's own button handler: it goes once that handler is over.
    CallAfter([this] { Destroy(); });
    if (node)
        relayoutWithParent(parent);
}

bool SymbolPanel::acceptSymbolName(const wxString& name)
{
    MultiGraphProfile* profile = m_model ? m_model->getProfile() : nullptr;
    if (profile && m_record)
    {
        // The symbol's own id is left out of the search, otherwise choosing its present name again
        // would count as a collision.
        const wxVariant skip = m_record->count("id") ? (*m_record)["id"] : wxVariant(m_symbolId);
        if (profile->findSymbol(wxVariant(name), "name", skip, "id"))
        {
            const int answer = wxMessageBox("The selected symbolname is alredy use.\nDo you want to use for this item?",
                                            "Symbolname collision", wxYES_NO | wxICON_QUESTION, nullptr);
            if (answer == wxNO)
                return false;
        }
    }
    // Only the chosen name is kept here; this method writes neither the record nor the header, and
    // sends a notice of kind 1, where moves and removals send 2.
    m_chosenName = name;
    notifyChange(1);
    return true;
}

void SymbolPanel::setTitle(const wxString& title)
{
    // Without a header, before createControls, there is nothing to set; an equal title skips the
    // layout of panel, node and parent.
    if (!m_headerButton || m_headerButton->GetLabel() == title)
        return;
    m_headerButton->SetLabel(title);
    m_mainSizer->Layout();
    m_mainSizer->Fit(this);
    if (wxDynamicCast(GetParent(), NodePanel))
        relayoutWithParent(GetParent());
}

void SymbolPanel::notifyChange(int kind)
{
    DescChangeRelay::post(this, kind);
}

// Bound in the constructor to change events that reach this panel, which it hands on upwards.
void SymbolPanel::OnChangeEvent(wxCommandEvent& event)
{
    DescChangeRelay::passUp(this, event);
}
