/*
 * Shows one graph node as a row of buttons and symbol panels, and turns clicks and menu choices
 * into edits of the shared model. Handlers pass the control's id to runAction or runMenu. An edit
 * the model accepts is followed by a graph refresh, a change notice of kind 2 and last the
 * matching change to the panels, so that the screen follows the model. Removal takes the panel out
 * of its parent at once but destroys it later, and m_removing blocks further actions in between.
 * Two free functions at the end shift a window within its parent's sizer.
 */
#include "tools/gaugedesign/NodePanel.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "viewers/loggraph/MultiValueGraphException.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/DescChangeRelay.h"
#include "tools/gaugedesign/MVG_DescEditorIF.h"
#include "tools/gaugedesign/NodeEditPanel.h"
#include "tools/gaugedesign/SymbolPanel.h"
#include "toolkit/gaugestores/MultiGraphNode.h"
#include "viewers/loggraph/MVG_DescManager.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace
{
// The node editor passes 0, 2 and 4 to runAction as plain numbers, so a change here must be made
// there too.
enum NodePanelButtonId
{
    kNodeUpId = 0,
    kNodeAddId = 1,
    kNodeDownId = 2,
    kNodeEditId = 3,
    kNodeRemoveId = 4,
};

// The constructor binds the whole range from paste to append, so paste must keep the lowest id and
// append the highest. A new entry has to lie between them to be handled.
enum NodePanelMenuId
{
    kNodeMenuPasteId = 5,
    kNodeMenuInsertAfterId = 6,
    kNodeMenuInsertBeforeId = 7,
    kNodeMenuRemoveId = 8,
    kNodeMenuAppendId = 9,
};

// The full menu for the right click also offers removal; the short one belongs to the add button.
// The submenu is created with plain new because the menu takes ownership of it.
std::unique_ptr<wxMenu> buildNodePanelMenu(bool full)
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kNodeMenuPasteId, "Paste symbol desc to new symbol");
    menu->Append(kNodeMenuAppendId, "Append an empty symbol panel");
    menu->AppendSeparator();
    auto* insert = new wxMenu;
    insert->Append(kNodeMenuInsertAfterId, "After the current node");
    insert->Append(kNodeMenuInsertBeforeId, "Before the current node");
    menu->AppendSubMenu(insert, "Insert new empty node...");
    if (full)
        menu->Append(kNodeMenuRemoveId, "Remove node (and all symbols on this node)");
    return menu;
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(NodePanel, wxPanel);

// A null node is accepted and gives the id 0. The panel stays empty until createControls is
// called.
NodePanel::NodePanel(wxWindow* parent, wxWindowID id, MultiGraphNode* node, MVG_DescManager* model)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_RAISED)
    , m_node(node)
    , m_nodeId(node ? MVG_DescManager::longValue(node->properties, "id", 0) : 0)
    , m_model(model)
    , m_fullMenu(buildNodePanelMenu(true))
    , m_shortMenu(buildNodePanelMenu(false))
{
    Bind(DESC_CHANGE_EVENT, &NodePanel::OnChangeEvent, this);
    Bind(wxEVT_MENU, &NodePanel::OnMenu, this, kNodeMenuPasteId, kNodeMenuAppendId);
    Bind(wxEVT_RIGHT_DOWN, &NodePanel::OnRightDown, this);
}

NodePanel::~NodePanel()
{
    // The symbol panels and the node editor go first, while this panel is still whole: their
    // own destructors ask for it.
    DestroyChildren();
    // The editor is a child of this panel and has just been destroyed with the others, so the
    // pointer must not be used again.
    m_nodeEditor = nullptr;
    forgetFromFrame();
    // The option holds a bare pointer. It is erased only when it points here; an entry for another
    // panel stays.
    if (m_model && m_model->getOptionPointer("lastShowedNode") == this)
        m_model->getOptions().erase("lastShowedNode");
}

// Runs from removePanel and again from the destructor, so the frame can be told twice about the
// same panel. A parent that is no descriptor editor is left alone.
void NodePanel::forgetFromFrame()
{
    if (auto* frame = dynamic_cast<MVG_DescEditorIF*>(GetParent()))
        frame->forgetNodePanel(m_nodeId, this);
}

// Creates the panel and registers it under the symbol's id, or under 0 when it has none; placing
// it in a sizer is up to the caller. The symbol must not be null, since it is dereferenced here.
SymbolPanel* NodePanel::createSymbolPanel(wxVariantHash* symbol)
{
    auto* panel = new SymbolPanel(this, wxNewId(), symbol, m_model);
    panel->createControls();
    m_symbolPanels[MVG_DescManager::longValue(*symbol, "id", 0)] = panel;
    return panel;
}

void NodePanel::createControls(long symbolId)
{
    // An existing sizer means the controls were built before, so a second call changes nothing.
    if (GetSizer() || !m_node)
        return;
    auto* up = new wxBitmapButton(this, kNodeUpId, wxArtProvider::GetBitmap(wxART_GO_UP, wxART_OTHER),
                                  wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    auto* add = new wxBitmapButton(this, kNodeAddId, DrawHelper::loadIcon("add-16.png"), wxDefaultPosition,
                                   wxDefaultSize, wxBU_AUTODRAW);
    auto* down = new wxBitmapButton(this, kNodeDownId, wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_OTHER),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    auto* edit = new wxBitmapButton(this, kNodeEditId, DrawHelper::loadIcon("edit-16.png"), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW);
    auto* remove = new wxBitmapButton(this, kNodeRemoveId, DrawHelper::loadIcon("remove-16.png"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW);
    for (wxWindow* button : {static_cast<wxWindow*>(up), static_cast<wxWindow*>(add), static_cast<wxWindow*>(down),
                             static_cast<wxWindow*>(edit), static_cast<wxWindow*>(remove)})
        button->Bind(wxEVT_BUTTON, &NodePanel::OnButton, this);
    up->SetToolTip("Move node to up");
    down->SetToolTip("Move node to down");
    edit->SetToolTip("Open Node edtior dialog");
    remove->SetToolTip("Remove node (and all symbols on this node)");

    // The row runs from the move and edit buttons through the symbol panels to the add and remove
    // group. That group has to stay the last item, because addSymbolPanel inserts just before it.
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(up, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    buttons->Add(down, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    buttons->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    main->Add(buttons, 0, wxEXPAND | wxALL, 2);
    for (size_t i = 0; i < m_node->symbols.GetCount(); ++i)
    {
        // The panel gets the address of the node's own entry, not a copy of it.
        wxVariantHash* symbol = &m_node->symbols[i];
        if (symbolId != 0 && MVG_DescManager::longValue(*symbol, "id", 0) != symbolId)
            continue;
        main->Add(createSymbolPanel(symbol), 0, wxALL, 2);
    }
    // The toolkit refuses horizontal alignment flags in a horizontal row: the spacer does it.
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    right->AddStretchSpacer(1);
    right->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    right->Add(remove, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    main->Add(right, 1, wxEXPAND, 0);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);
}

void NodePanel::addSymbolPanel(wxVariantHash* symbol)
{
    wxSizer* sizer = GetSizer();
    if (!sizer || !symbol)
        return;
    SymbolPanel* panel = createSymbolPanel(symbol);
    // Places the panel before the closing button group: with the left buttons, two symbols and
    // that group there are four items, so index 3 puts it behind the second symbol.
    sizer->Insert(sizer->GetItemCount() - 1, panel, 0, wxALL, 2);
    // This panel is laid out before its parent, so that the parent measures it at its new size.
    sizer->Layout();
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Refresh();
    wxWindow* parent = GetParent();
    if (parent && parent->GetSizer())
    {
        parent->GetSizer()->Layout();
        parent->GetSizer()->Fit(parent);
        parent->GetSizer()->SetSizeHints(parent);
        parent->Refresh();
    }
}

void NodePanel::forgetSymbolPanel(long symbolId, SymbolPanel* panel)
{
    const auto found = m_symbolPanels.find(symbolId);
    // The pointer is compared as well as the id, so a panel that goes late cannot unregister a
    // newer one with the same id.
    if (found != m_symbolPanels.end() && found->second == panel)
        m_symbolPanels.erase(found);
}

void NodePanel::notifyChange(int kind)
{
    DescChangeRelay::post(this, kind);
}

// Receives change events sent to this panel, such as the one the node editor queues on Apply, and
// hands them to the relay.
void NodePanel::OnChangeEvent(wxCommandEvent& event)
{
    DescChangeRelay::passUp(this, event);
}

void NodePanel::removePanel()
{
    wxWindow* parent = GetParent();
    if (!parent || !parent->GetSizer() || m_removing)
        return;
    // Set before anything else, so that a second removal, a button or a menu choice arriving
    // before the panel is destroyed returns early.
    m_removing = true;
    wxSizer* sizer = parent->GetSizer();
    // Detaching frees the place in the layout without deleting the window, which must live on
    // until the deferred Destroy.
    sizer->Detach(this);
    Hide();
    // The node editor is a frame of its own and would not vanish with the layout change, so it is
    // hidden separately.
    if (m_nodeEditor)
        m_nodeEditor->Hide();
    sizer->Layout();
    if (m_model && m_model->getOptionPointer("lastShowedNode") == this)
        m_model->getOptions().erase("lastShowedNode");
    // The node is gone from the profile: nobody may reach this panel through the frame.
    forgetFromFrame();
    // Called from this panel's own handlers: it goes once the current one is over.
    CallAfter([this] { Destroy(); });
    sizer->Fit(parent);
    sizer->SetSizeHints(parent);
    parent->Refresh();
}

// Whether something is copied can change between two openings, so this has to run before each
// popup.
void NodePanel::preparePopupMenu(wxMenu* menu)
{
    if (menu && m_model)
        menu->Enable(kNodeMenuPasteId, !m_model->getCopiedSymbol().empty());
}

void NodePanel::OnRightDown(wxMouseEvent&)
{
    preparePopupMenu(m_fullMenu.get());
    PopupMenu(m_fullMenu.get());
}

void NodePanel::OnButton(wxCommandEvent& event)
{
    runAction(event.GetId());
}

// Common entry for the panel's buttons, the node editor's buttons and the menu's remove entry. It
// does nothing without a model or once removal has begun, and unknown ids are ignored.
void NodePanel::runAction(int buttonId)
{
    if (!m_model || m_removing)
        return;
    switch (buttonId)
    {
    case kNodeUpId:
    case kNodeDownId:
    {
        // The same kind, 2 for up and 3 for down, goes to the model and to the sizer. The window
        // moves only when the model has moved the node, which keeps both orders in step.
        const int kind = buttonId == kNodeUpId ? 2 : 3;
        if (m_model->moveNode(m_node, kind))
        {
            m_model->refreshGraph();
            notifyChange(2);
            moveWindowInSizer(this, kind);
        }
        break;
    }
    case kNodeAddId:
        preparePopupMenu(m_shortMenu.get());
        PopupMenu(m_shortMenu.get());
        break;
    case kNodeEditId:
        // There is at most one editor for a panel; a second click brings the open one to the
        // front.
        if (m_nodeEditor)
        {
            m_nodeEditor->Raise();
            m_nodeEditor->SetFocus();
            break;
        }
        m_nodeEditor = new NodeEditPanel(this, m_node, m_model);
        m_nodeEditor->Show();
        m_nodeEditor->Bind(wxEVT_CLOSE_WINDOW, &NodePanel::OnNodeEditorClose, this);
        break;
    case kNodeRemoveId:
        // If the model refuses, the panel stays as it is. Otherwise the panel goes last, after the
        // refresh and the notice.
        if (m_model->removeNode(m_node))
        {
            m_model->refreshGraph();
            notifyChange(2);
            removePanel();
        }
        break;
    default:
        break;
    }
}

void NodePanel::OnMenu(wxCommandEvent& event)
{
    runMenu(event.GetId());
}

// Adds the symbol to this node and shows a panel for the stored entry the model returns, not for
// the argument. An exception or a null result ends here with no refresh, notice or panel.
void NodePanel::addSymbol(const wxVariantHash& symbol)
{
    wxVariantHash* added = nullptr;
    try
    {
        added = m_model->AddSymbol(m_nodeId, symbol);
    }
    catch (const MultiValueGraphException& error)
    {
        // The model's message is followed by the limit text, with the limit itself formatted in.
        wxMessageBox(error.getMessage() + wxString::Format(MVG_DescManager::s_symbolLimitText,
                                                           MVG_DescManager::s_symbolLimit),
                     wxMessageBoxCaptionStr, wxOK | wxCENTRE);
        return;
    }
    if (!added)
        return;
    m_model->refreshGraph();
    notifyChange(2);
    addSymbolPanel(added);
}

void NodePanel::runMenu(int itemId)
{
    if (!m_model || m_removing)
        return;
    switch (itemId)
    {
    case kNodeMenuPasteId:
        addSymbol(m_model->getCopiedSymbol());
        break;
    case kNodeMenuAppendId:
    {
        wxVariantHash symbol;
        // A new symbol starts with the first unused name and opaque black as its colour.
        symbol["name"] = m_model->getFirstUnusedSymbolName();
        wxVariant black;
        black << wxColour(0, 0, 0, wxALPHA_OPAQUE);
        symbol["color"] = black;
        addSymbol(symbol);
        break;
    }
    case kNodeMenuInsertAfterId:
    case kNodeMenuInsertBeforeId:
    {
        // Kind 4 stands for after and 5 for before. Model and frame get the same kind, so node and
        // panel are placed alike.
        const int kind = itemId == kNodeMenuInsertAfterId ? 4 : 5;
        MultiGraphNode* created = m_model->insertNode(m_node, kind);
        if (!created)
            break;
        m_model->refreshGraph();
        notifyChange(2);
        if (auto* frame = dynamic_cast<MVG_DescEditorIF*>(GetParent()))
            frame->addNodePanel(created, kind, this);
        break;
    }
    case kNodeMenuRemoveId:
        runAction(kNodeRemoveId);
        break;
    default:
        break;
    }
}

void NodePanel::OnNodeEditorClose(wxCloseEvent& event)
{
    m_nodeEditor = nullptr;
    // Skipping lets the default close handling destroy the frame. Since the pointer is already
    // cleared, the next click on edit builds a new editor.
    event.Skip();
}

bool moveWindowWithinSizer(wxWindow* window, bool up, int leading, int trailing)
{
    if (!window || !window->GetParent() || !window->GetParent()->GetSizer())
        return false;
    wxWindow* parent = window->GetParent();
    wxSizer* sizer = parent->GetSizer();
    const int count = static_cast<int>(sizer->GetItemCount());
    // The sizer is searched for the window itself, since its position changes with moves and
    // removals; a window that is no item of the sizer gives false.
    int position = -1;
    for (int i = 0; i < count; ++i)
        if (sizer->GetItem(static_cast<size_t>(i))->GetWindow() == window)
            position = i;
    if (position < 0)
        return false;
    // Detaching deletes the sizer item, so its proportion, flags and border are read first and
    // reused for the new item.
    const wxSizerItem* old = sizer->GetItem(static_cast<size_t>(position));
    const int proportion = old->GetProportion();
    const int flag = old->GetFlag();
    const int border = old->GetBorder();
    // No item of these sizers carries user data; detaching would delete it.
    sizer->Detach(position);
    const int first = leading;
    // With five items, none fixed in front and two behind, last is 2: moving up from 0 wraps to 2,
    // moving down from 2 wraps to 0, and moving up from 2 gives 1.
    const int last = count - 1 - trailing;
    int target = 0;
    if (up)
        target = position == first ? last : position - 1;
    else
        target = position == last ? first : position + 1;
    // One item fewer is left after detaching, so count - 1 is the highest index Insert accepts.
    // The clamp matters when the window stood among the fixed items: at 0 with one leading item,
    // up would give -1.
    target = std::max(0, std::min(target, count - 1));
    sizer->Insert(static_cast<size_t>(target), window, proportion, flag, border);
    return true;
}

// Adds the layout and repaint that moveWindowWithinSizer leaves to its caller. Kinds other than 2
// and 3 are refused before anything moves.
bool moveWindowInSizer(wxWindow* window, int kind)
{
    if (kind != 2 && kind != 3)
        return false;
    if (!moveWindowWithinSizer(window, kind == 2, 0, 2))
        return false;
    window->GetParent()->GetSizer()->Layout();
    window->GetParent()->Refresh();
    return true;
}
