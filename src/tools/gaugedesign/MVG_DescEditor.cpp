#include "tools/gaugedesign/MVG_DescEditor.h"

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "tools/gaugedesign/ConfigMgrFrameLayout.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"
#include "tools/gaugedesign/NodePanel.h"
#include "tools/gaugedesign/SymbolPanel.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "viewers/loggraph/MVG_DescManager.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(MVG_DescEditor, wxFrame);

wxBEGIN_EVENT_TABLE(MVG_DescEditor, wxFrame)
    EVT_BUTTON(MVG_DescEditor::ID_APPLY, MVG_DescEditor::OnButton)
    EVT_BUTTON(MVG_DescEditor::ID_SAVE, MVG_DescEditor::OnButton)
    EVT_BUTTON(MVG_DescEditor::ID_SAVE_AS, MVG_DescEditor::OnButton)
    EVT_BUTTON(MVG_DescEditor::ID_CLOSE, MVG_DescEditor::OnButton)
    EVT_MENU_RANGE(MVG_DescEditor::ID_MENU_FIRST, MVG_DescEditor::ID_MENU_LAST, MVG_DescEditor::OnMenu)
    EVT_CLOSE(MVG_DescEditor::OnClose)
wxEND_EVENT_TABLE()

MVG_DescEditor::MVG_DescEditor() = default;

MVG_DescEditor::MVG_DescEditor(wxWindow* parent, GaugeDescManager* descManager, long profileId)
    : m_descManager(descManager), m_profileId(profileId), m_titlePrefix(titlePrefix())
{
    m_options["floatonparent"] = true;
    m_options["stayontop"] = false;
    m_store = descManager != nullptr ? descManager->getMultiGraphDescManager() : nullptr;
    m_model = new MVG_DescManager(descManager, profileId);
    m_options["isToggleSymbols"] = m_model->getOptionBool("isToggleSymbols");
    loadAutosavedDataOfFrame(this, m_options, getConfigFile(SETTINGS_WINDOWS));
    m_model->getOptions()["isToggleSymbols"] = optionFlag("isToggleSymbols");

    long style = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
    if (optionFlag("floatonparent"))
        style |= wxFRAME_FLOAT_ON_PARENT;
    if (optionFlag("stayontop"))
        style |= wxSTAY_ON_TOP;
    const wxString title = m_store != nullptr ? m_store->getProfileTitle(static_cast<int>(profileId)) : wxString();
    Create(parent, wxID_ANY, m_titlePrefix + title, wxDefaultPosition, wxDefaultSize, style);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    m_profile = m_store != nullptr ? m_store->getProfile(static_cast<int>(profileId)) : nullptr;
    Bind(DESC_CHANGE_EVENT, &MVG_DescEditor::OnProcessChange, this);
    ProgramIcon::apply(this);
    ConfigMgrFrameLayout layout(getConfigFile(SETTINGS_WINDOWS), wxString());
    layout.loadLayout(this, wxRect());
}

MVG_DescEditor::~MVG_DescEditor()
{
    if (m_model == nullptr)
        return;
    forgetGraph();
    ConfigMgrFrameLayout layout(getConfigFile(SETTINGS_WINDOWS), wxString());
    layout.saveLayout(this);
    saveAutosavedDataOfFrame(this, m_options, getConfigFile(SETTINGS_WINDOWS));
    // The panels use the model while they go.
    DestroyChildren();
    delete m_model;
}

bool MVG_DescEditor::optionFlag(const wxString& key) const
{
    const auto found = m_options.find(key);
    return found != m_options.end() && !found->second.IsNull() && found->second.GetBool();
}

void MVG_DescEditor::setGraph(MVG_GraphIF* graph)
{
    forgetGraph();
    m_graph = graph;
    m_model->setGraph(graph);
    if (auto* window = dynamic_cast<wxWindow*>(graph))
    {
        m_graphWindow = window;
        window->Bind(wxEVT_DESTROY, &MVG_DescEditor::OnGraphDestroyed, this);
    }
}

MVG_GraphIF* MVG_DescEditor::getGraph() const
{
    return m_graph;
}

void MVG_DescEditor::forgetGraph()
{
    if (m_graphWindow)
        m_graphWindow->Unbind(wxEVT_DESTROY, &MVG_DescEditor::OnGraphDestroyed, this);
    m_graphWindow = nullptr;
    m_graph = nullptr;
    if (m_model != nullptr)
        m_model->setGraph(nullptr);
}

void MVG_DescEditor::OnGraphDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_graphWindow.get())
        return;
    // Unbinding from inside the window's own destruction is not needed: it goes anyway.
    m_graphWindow = nullptr;
    m_graph = nullptr;
    m_model->setGraph(nullptr);
}

NodePanel* MVG_DescEditor::makeNodePanel(MultiGraphNode* node, long symbolId)
{
    auto* panel = new NodePanel(this, wxNewId(), node, m_model);
    panel->createControls(symbolId);
    m_nodePanels[MVG_DescManager::longValue(node->properties, "id")] = panel;
    return panel;
}

void MVG_DescEditor::createControls(long nodeId, long symbolId)
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    if (m_profile != nullptr)
    {
        for (size_t i = 0; i < m_profile->nodes.GetCount(); ++i)
        {
            MultiGraphNode* node = &m_profile->nodes[i];
            if (nodeId != 0 && MVG_DescManager::longValue(node->properties, "id") != nodeId)
                continue;
            mainSizer->Add(makeNodePanel(node, symbolId), 0, wxEXPAND | wxALL, 1);
        }
    }

    auto* menuBar = new wxMenuBar;
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_CLOSE_EDITOR, "&Close editor");
    menuBar->Append(fileMenu, "&File");
    auto* settingsMenu = new wxMenu;
    settingsMenu->AppendCheckItem(ID_TOGGLE_SYMBOLS, "Toggle symbols", "Toggle symbol panels");
    settingsMenu->AppendCheckItem(ID_FLOAT_ON_PARENT, "Float on parent");
    settingsMenu->AppendCheckItem(ID_STAY_ON_TOP, "Stay on top");
    settingsMenu->Check(ID_TOGGLE_SYMBOLS, optionFlag("isToggleSymbols"));
    settingsMenu->Check(ID_FLOAT_ON_PARENT, optionFlag("floatonparent"));
    settingsMenu->Check(ID_STAY_ON_TOP, optionFlag("stayontop"));
    menuBar->Append(settingsMenu, "&Settings");
    auto* profileMenu = new wxMenu;
    profileMenu->Append(ID_SET_TITLE, "Set the current profile title");
    profileMenu->AppendSeparator();
    profileMenu->Append(ID_APPEND_NODE, "&Append new empty node");
    menuBar->Append(profileMenu, "&Profile");
    SetMenuBar(menuBar);

    m_applyButton = new wxButton(this, ID_APPLY, "Apply");
    m_applyButton->SetToolTip("Set symbol descriptor values");
    m_saveButton = new wxButton(this, ID_SAVE, "Save");
    m_saveButton->SetToolTip("Save descriptor to the database");
    auto* saveAsButton = new wxButton(this, ID_SAVE_AS, "Save As");
    saveAsButton->SetToolTip("Save as current descriptor...");
    auto* closeButton = new wxButton(this, ID_CLOSE, "Close Editor");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_applyButton, 0, wxALL, 5);
    buttons->Add(m_saveButton, 0, wxALL, 5);
    buttons->Add(saveAsButton, 0, wxALL, 5);
    buttons->Add(closeButton, 0, wxALL, 5);

    // The node panels' moves rely on exactly these two items following them.
    mainSizer->Add(20, 20);
    mainSizer->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
    SetSizer(mainSizer);
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);

    m_saveButton->Enable(m_profile != nullptr && m_profile->modified);
    m_applyButton->Enable(false);
}

void MVG_DescEditor::OnProcessChange(wxCommandEvent& event)
{
    ProcessChange(event.GetInt());
}

void MVG_DescEditor::ProcessChange(int kind)
{
    Logger::logMessage(0, "MVG_DescEditor::ProcessChange type=%i", kind);
    if ((kind & 1) != 0 && m_applyButton != nullptr)
        m_applyButton->Enable(true);
    if (m_saveButton != nullptr)
        m_saveButton->Enable(true);
    if (m_profile != nullptr)
        m_profile->modified = true;
}

void MVG_DescEditor::addNodePanel(MultiGraphNode* node, int kind, NodePanel* reference)
{
    if (node == nullptr)
        return;
    Logger::logMessage(0, "id=%i", static_cast<int>(MVG_DescManager::longValue(node->properties, "id")));
    NodePanel* panel = makeNodePanel(node, 0);
    wxSizer* sizer = GetSizer();
    if ((kind == 4 || kind == 5) && sizer != nullptr)
    {
        if (reference != nullptr)
        {
            for (size_t i = 0; i < sizer->GetItemCount(); ++i)
            {
                if (sizer->GetItem(i)->GetWindow() != reference)
                    continue;
                sizer->Insert(kind == 4 ? i + 1 : i, panel, 0, wxEXPAND | wxALL, 1);
                Logger::logMessage(0, "found!");
                break;
            }
        }
        else
        {
            sizer->Insert(sizer->GetItemCount() - 2, panel, 0, wxEXPAND | wxALL, 1);
        }
    }
    if (sizer != nullptr)
    {
        sizer->Layout();
        sizer->Fit(this);
        sizer->SetSizeHints(this);
    }
    Refresh();
}

void MVG_DescEditor::forgetNodePanel(long nodeId, NodePanel* panel)
{
    const auto found = m_nodePanels.find(nodeId);
    if (found != m_nodePanels.end() && found->second == panel)
        m_nodePanels.erase(found);
}

wxString MVG_DescEditor::getSymbolType(const wxString& symbolName) const
{
    QuorFlagDescManager* flags = m_descManager != nullptr ? m_descManager->getFlagDescManager() : nullptr;
    return flags != nullptr && flags->getFlagDesc(symbolName) != nullptr ? wxString("flag") : wxString();
}

void MVG_DescEditor::collectValues()
{
    for (const auto& node : m_nodePanels)
    {
        for (const auto& entry : node.second->getSymbolPanels())
        {
            SymbolPanel* symbolPanel = entry.second;
            wxVariantHash* record = symbolPanel->getRecord();
            if (record == nullptr)
                continue;
            for (GUIDescGUIItem& item : symbolPanel->getFieldItems())
            {
                if (item.isValid())
                    item.validate();
                auto* validator = dynamic_cast<ControlColorContentValidator*>(item.control);
                if (validator != nullptr && validator->isNull())
                {
                    record->erase(item.key);
                    continue;
                }
                const wxVariant value = item.getValue(wxVariant());
                if (value.IsNull())
                    continue;
                if (item.type == FieldSymbolName)
                {
                    const wxString name = value.MakeString();
                    const wxString title = m_descManager != nullptr ? m_descManager->getSymbolTitle(name) : wxString();
                    symbolPanel->setTitle(title.empty() ? name : title);
                    if (getSymbolType(name) == "flag")
                        (*record)["type"] = wxString("flag");
                    else
                        record->erase("type");
                }
                (*record)[item.key] = value;
            }
        }
    }
}

void MVG_DescEditor::applyValues()
{
    collectValues();
    m_model->refreshGraph();
    m_applyButton->Enable(false);
}

void MVG_DescEditor::reportStoreFailure(const wxString& what, const wxString& detail)
{
    Logger::logMessage(0, "MVG_DescEditor: %s failed: %s", what, detail);
    wxMessageBox(what + " failed: " + detail, "Multi Graph descriptor", wxOK | wxICON_ERROR, this);
}

bool MVG_DescEditor::save()
{
    if (m_applyButton->IsEnabled())
        applyValues();
    if (m_store == nullptr || !m_store->descDb.IsOpen())
    {
        reportStoreFailure("Saving the profile", "the descriptor database is not open.");
        return false;
    }
    try
    {
        m_store->SaveMultiGraphDesc(static_cast<int>(m_profileId));
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Saving the profile", e.GetMessage());
        return false;
    }
    m_saveButton->Enable(false);
    return true;
}

bool MVG_DescEditor::saveAs(const wxString& title)
{
    if (title.empty())
        return false;
    if (m_store == nullptr || !m_store->descDb.IsOpen())
    {
        reportStoreFailure("Saving the profile as a new one", "the descriptor database is not open.");
        return false;
    }
    try
    {
        return m_store->SaveAsMultiGraphDesc(static_cast<int>(m_profileId), title) != nullptr;
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Saving the profile as a new one", e.GetMessage());
        return false;
    }
}

bool MVG_DescEditor::setProfileTitle(const wxString& title)
{
    if (m_store == nullptr)
        return false;
    const wxString current = m_store->getProfileTitle(static_cast<int>(m_profileId));
    if (title.empty() || title == current)
        return false;
    try
    {
        m_store->renameProfile(static_cast<int>(m_profileId), title);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Setting the profile title", e.GetMessage());
        return false;
    }
    SetTitle(m_titlePrefix + title);
    if (auto* profiles = wxDynamicCast(GetParent(), MVG_ProfilesEditor))
        profiles->refreshDescriptorList(-1);
    return true;
}

void MVG_DescEditor::appendNode()
{
    MultiGraphNode* node = m_model->appendNode();
    if (node == nullptr)
        return;
    m_model->refreshGraph();
    ProcessChange(2);
    addNodePanel(node, 4, nullptr);
}

void MVG_DescEditor::setStayOnTop(bool on)
{
    m_options["stayontop"] = on;
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(on ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP));
}

void MVG_DescEditor::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_APPLY: applyValues(); break;
    case ID_SAVE: save(); break;
    case ID_SAVE_AS:
        saveAs(wxGetTextFromUser("Save as descriptor to new profile", "Profile title:", wxString(), nullptr,
                                 wxDefaultCoord, wxDefaultCoord, true));
        break;
    case ID_CLOSE: Close(false); break;
    default: break;
    }
}

void MVG_DescEditor::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_CLOSE_EDITOR: Destroy(); break;
    case ID_TOGGLE_SYMBOLS:
        m_options["isToggleSymbols"] = event.IsChecked();
        m_model->getOptions()["isToggleSymbols"] = event.IsChecked();
        break;
    case ID_FLOAT_ON_PARENT: m_options["floatonparent"] = event.IsChecked(); break;
    case ID_STAY_ON_TOP: setStayOnTop(event.IsChecked()); break;
    case ID_SET_TITLE:
    {
        const wxString current = m_store != nullptr ? m_store->getProfileTitle(static_cast<int>(m_profileId)) : "";
        setProfileTitle(wxGetTextFromUser("The current profile title:", "Profile settings", current, nullptr,
                                          wxDefaultCoord, wxDefaultCoord, true));
        break;
    }
    case ID_APPEND_NODE: appendNode(); break;
    default: break;
    }
}

void MVG_DescEditor::OnClose(wxCloseEvent& event)
{
    if (m_saveButton != nullptr && m_saveButton->IsEnabled())
    {
        const int answer = wxMessageBox("Do you want to save the changes before closing?", "Close confirm",
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxCANCEL && event.CanVeto())
        {
            event.Veto();
            return;
        }
        // A save that failed is reported; the edits stay in memory, as with No.
        if (answer == wxYES)
            save();
    }
    event.Skip();
    if (m_graphWindow)
        m_graphWindow->SetFocus();
}
