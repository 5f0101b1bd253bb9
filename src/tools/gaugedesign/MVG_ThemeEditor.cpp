/*
 * Edits one theme through three states of its values: the text in the row fields, the live theme
 * object in the store, and m_backup, a private copy. Apply copies the fields into the live theme
 * and resets the graph's view, Save then writes the theme to the database and renews the copy, and
 * Restore copies m_backup back into the live theme and the fields. The live theme is looked up by
 * m_themeId at each use and may be null. Window options are loaded before the frame is created,
 * since they decide its style, and are saved again in the destructor.
 */
#include "tools/gaugedesign/MVG_ThemeEditor.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/ConfigMgrFrameLayout.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"
#include "shell/gui/DisplayHelper.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/gbsizer.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/valtext.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(MVG_ThemeEditor, wxFrame);

// The menu range relies on ID_CLOSE_EDITOR to ID_SET_TITLE being consecutive, 6305 to 6308. A new
// menu id must fall inside it or it will not reach OnMenu().
wxBEGIN_EVENT_TABLE(MVG_ThemeEditor, wxFrame)
    EVT_BUTTON(MVG_ThemeEditor::ID_RESTORE, MVG_ThemeEditor::OnButton)
    EVT_BUTTON(MVG_ThemeEditor::ID_SAVE, MVG_ThemeEditor::OnButton)
    EVT_BUTTON(MVG_ThemeEditor::ID_APPLY, MVG_ThemeEditor::OnButton)
    EVT_BUTTON(MVG_ThemeEditor::ID_SAVE_AS, MVG_ThemeEditor::OnButton)
    EVT_BUTTON(MVG_ThemeEditor::ID_CLOSE, MVG_ThemeEditor::OnButton)
    EVT_MENU_RANGE(MVG_ThemeEditor::ID_CLOSE_EDITOR, MVG_ThemeEditor::ID_SET_TITLE, MVG_ThemeEditor::OnMenu)
wxEND_EVENT_TABLE()

MVG_ThemeEditor::MVG_ThemeEditor() = default;

MVG_ThemeEditor::MVG_ThemeEditor(wxWindow* parent, GaugeDescManager* descManager, long themeId)
    : m_store(descManager != nullptr ? descManager->getMultiGraphDescManager() : nullptr)
    , m_titlePrefix(titlePrefix())
    , m_themeId(themeId)
{
    // Defaults go in before the load, so both options have a value even if nothing was stored.
    // Create() comes later because the frame style is built from them.
    m_options["floatonparent"] = true;
    m_options["stayontop"] = false;
    loadAutosavedDataOfFrame(this, m_options, getConfigFile(SETTINGS_WINDOWS));

    long style = wxDEFAULT_FRAME_STYLE;
    if (optionFlag("floatonparent"))
        style |= wxFRAME_FLOAT_ON_PARENT;
    if (optionFlag("stayontop"))
        style |= wxSTAY_ON_TOP;
    const wxString title = m_store != nullptr ? m_store->getThemeTitle(static_cast<int>(themeId)) : wxString();
    Create(parent, wxID_ANY, m_titlePrefix + title, wxDefaultPosition, wxDefaultSize, style);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();

    MultiGraphTheme* live = getLiveTheme();
    // The copy is taken before the controls exist, so it holds the values from before any edit
    // here. With no live theme an empty one is kept, which leaves m_backup set on this path; the
    // destructor relies on that.
    m_backup = std::make_unique<MultiGraphTheme>(live != nullptr ? *live : MultiGraphTheme());
    createControls();
    ProgramIcon::apply(this);
    ConfigMgrFrameLayout layout(getConfigFile(SETTINGS_WINDOWS), wxString());
    layout.loadLayout(this, wxRect());
    // A stored layout may be tiny, so the size is held to at least 200 by 400: a window loaded as
    // 150 by 600 becomes 200 by 600.
    const wxSize size = GetSize();
    const wxSize held(std::max(size.GetWidth(), 200), std::max(size.GetHeight(), 400));
    if (held != size)
        SetSize(held);
    Show();
}

MVG_ThemeEditor::~MVG_ThemeEditor()
{
    // m_backup is set only by the constructor that builds the window. An editor made by class name
    // has none, and so has no layout or options worth storing.
    if (!m_backup)
        return;
    forgetGraph();
    ConfigMgrFrameLayout layout(getConfigFile(SETTINGS_WINDOWS), wxString());
    layout.saveLayout(this);
    saveAutosavedDataOfFrame(this, m_options, getConfigFile(SETTINGS_WINDOWS));
}

// A missing or null option reads as false, and find() keeps the lookup from adding a key to the
// map that is later saved.
bool MVG_ThemeEditor::optionFlag(const wxString& key) const
{
    const auto found = m_options.find(key);
    return found != m_options.end() && !found->second.IsNull() && found->second.GetBool();
}

MultiGraphTheme* MVG_ThemeEditor::getLiveTheme() const
{
    return m_store != nullptr ? m_store->getTheme(static_cast<int>(m_themeId)) : nullptr;
}

// The buttons are created in one order and laid out in another: the list in the loop below decides
// what the user sees from left to right.
void MVG_ThemeEditor::createControls()
{
    createMenuBar();

    const MultiGraphTheme* live = getLiveTheme();
    wxWindow* scrolled = createPropertyArea(live);

    m_restoreButton = new wxButton(this, ID_RESTORE, "Restore");
    m_saveButton = new wxButton(this, ID_SAVE, "Save");
    m_applyButton = new wxButton(this, ID_APPLY, "Apply");
    auto* saveAsButton = new wxButton(this, ID_SAVE_AS, "Save As");
    auto* closeButton = new wxButton(this, ID_CLOSE, "Close Editor");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {m_applyButton, m_saveButton, saveAsButton, m_restoreButton, closeButton})
        buttons->Add(button, 0, wxALL, 5);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(scrolled, 1, wxEXPAND, 0);
    mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(mainSizer);
    // Fit() is used for its width alone. The height is then set to half the display's, and the
    // fitted width becomes the minimum, so the button row cannot be squeezed.
    mainSizer->Fit(this);
    const int width = GetSize().GetWidth();
    SetSize(wxSize(width, DisplayHelper::getDisplaySize().GetHeight() / 2));
    SetMinSize(wxSize(width, 100));

    m_restoreButton->Enable(false);
    m_applyButton->Enable(false);
    // A theme applied earlier but not yet written still has its modified flag, so Save is offered
    // at once for it.
    m_saveButton->Enable(live != nullptr && live->modified);
    // Bound after the three buttons exist, because ProcessChange() uses them without a null test.
    Bind(DESC_CHANGE_EVENT, &MVG_ThemeEditor::OnProcessChange, this);
}

void MVG_ThemeEditor::createMenuBar()
{
    auto* menuBar = new wxMenuBar;
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_CLOSE_EDITOR, "&Close editor");
    menuBar->Append(fileMenu, "&File");
    auto* settingsMenu = new wxMenu;
    settingsMenu->AppendCheckItem(ID_FLOAT_ON_PARENT, "Float on parent");
    settingsMenu->AppendCheckItem(ID_STAY_ON_TOP, "Stay on top");
    settingsMenu->Check(ID_FLOAT_ON_PARENT, optionFlag("floatonparent"));
    settingsMenu->Check(ID_STAY_ON_TOP, optionFlag("stayontop"));
    menuBar->Append(settingsMenu, "&Settings");
    auto* profileMenu = new wxMenu;
    profileMenu->Append(ID_SET_TITLE, "Set the current profile title");
    menuBar->Append(profileMenu, "&Profile");
    SetMenuBar(menuBar);
}

// A row for each property of the theme: its title, its value and, for a colour, a button
// that opens the colour dialog.
wxWindow* MVG_ThemeEditor::createPropertyArea(const MultiGraphTheme* live)
{
    auto* scrolled = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    auto* grid = new wxGridBagSizer(0, 0);
    // Rows follow the order of the store's property definitions. Without a store the area stays
    // empty, and m_items with it.
    if (m_store != nullptr)
    {
        for (size_t i = 0; i < m_store->propertyDefs.GetCount(); ++i)
        {
            const ThemePropertyDef& property = m_store->propertyDefs[i];
            const int row = static_cast<int>(i);
            auto* label = new wxStaticText(scrolled, wxID_ANY, property.title);
            wxFont bold = label->GetFont();
            bold.MakeBold();
            label->SetFont(bold);
            grid->Add(label, wxGBPosition(row, 0), wxDefaultSpan, wxALL | wxALIGN_CENTER_VERTICAL, 2);

            // The item is copied into m_items and, for a colour, into m_colourButtons too. Both
            // copies point to the same field, so valueField must be set before either copy is
            // made. The field itself belongs to the scrolled window.
            ThemePropertyItem item;
            item.propertyId = property.id;
            item.name = property.name;
            item.title = property.title;
            const wxString value = live != nullptr ? live->getValueString(property.name) : wxString();
            item.valueField = new wxTextCtrlNullEx(scrolled, wxID_ANY, value, "NULL", wxDefaultPosition,
                                                   wxDefaultSize, 0, wxDefaultValidator, wxTextCtrlNameStr, false);
            // A plain value spans columns 1 and 2; a colour value gives up column 2 to its button.
            wxGBSpan span(1, 2);
            if (item.isColour())
            {
                span = wxGBSpan(1, 1);
                const int buttonId = wxNewId();
                auto* button = new wxBitmapButton(scrolled, buttonId, DrawHelper::loadIcon("colorize16c.png"),
                                                  wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
                button->SetToolTip("Open color dialog");
                grid->Add(button, wxGBPosition(row, 2), wxDefaultSpan, wxALL | wxALIGN_CENTER_VERTICAL, 2);
                m_colourButtons[buttonId] = item;
                // The button is the scrolled window's child: its click does not pass the table.
                button->Bind(wxEVT_BUTTON, &MVG_ThemeEditor::OnColourButton, this, buttonId);
            }
            else
            {
                // Only non-colour fields get the numeric filter, as it would reject the letters
                // and brackets of a CSS colour.
                item.valueField->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
            }
            m_items.push_back(item);
            grid->Add(item.valueField, wxGBPosition(row, 1), span, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);
        }
    }
    if (grid->GetCols() > 1)
        grid->AddGrowableCol(1);
    scrolled->SetScrollbars(20, 20, 100, 100);
    scrolled->SetScrollRate(10, 10);
    scrolled->SetSizer(grid);
    grid->FitInside(scrolled);
    grid->SetSizeHints(scrolled);
    return scrolled;
}

// The previous graph is released first, so its window does not keep a handler bound to this
// editor. The destroy handler is bound when the graph object is also a window, which the cast
// finds out.
void MVG_ThemeEditor::setGraph(MVG_GraphIF* graph)
{
    forgetGraph();
    m_graph = graph;
    if (auto* window = dynamic_cast<wxWindow*>(graph))
    {
        m_graphWindow = window;
        window->Bind(wxEVT_DESTROY, &MVG_ThemeEditor::OnGraphDestroyed, this);
    }
}

void MVG_ThemeEditor::forgetGraph()
{
    // The weak reference is empty once the window has gone, and then there is nothing left to
    // unbind.
    if (m_graphWindow)
        m_graphWindow->Unbind(wxEVT_DESTROY, &MVG_ThemeEditor::OnGraphDestroyed, this);
    m_graphWindow = nullptr;
    m_graph = nullptr;
}

void MVG_ThemeEditor::OnGraphDestroyed(wxWindowDestroyEvent& event)
{
    // Destroy events travel up from child windows, so one may arrive for a child while the graph
    // itself lives on. Comparing the event's object keeps the graph in that case; Skip() lets
    // other handlers see the event.
    event.Skip();
    if (event.GetEventObject() != m_graphWindow.get())
        return;
    m_graphWindow = nullptr;
    m_graph = nullptr;
}

void MVG_ThemeEditor::rebuildGraph()
{
    if (m_graph != nullptr)
        m_graph->resetView();
}

void MVG_ThemeEditor::OnProcessChange(wxCommandEvent& event)
{
    ProcessChange(event.GetInt());
}

// The type is a set of bits: 2 enables Restore and 1 enables Apply, while Save is enabled for any
// type. So 3 enables all three buttons, and 2 leaves Apply as it was.
void MVG_ThemeEditor::ProcessChange(int type)
{
    Logger::logMessage(0, "MVG_ThemeEditor::ProcessChange type=%i", type);
    if ((type & 2) != 0)
        m_restoreButton->Enable(true);
    if ((type & 1) != 0)
        m_applyButton->Enable(true);
    m_saveButton->Enable(true);
}

// Writes each row's text into the live theme, whether or not that row was edited, and resets the
// graph's view once after the last one. Nothing reaches the database here; the modified flag
// records that a save is still due.
void MVG_ThemeEditor::applyValues()
{
    MultiGraphTheme* live = getLiveTheme();
    if (live == nullptr)
        return;
    for (const ThemePropertyItem& item : m_items)
    {
        if (item.valueField == nullptr)
            continue;
        live->setValueFromString(item.name, item.valueField->GetValue());
        item.valueField->clearChanged(true);
    }
    live->modified = true;
    m_applyButton->Enable(false);
    m_restoreButton->Enable(true);
    rebuildGraph();
}

void MVG_ThemeEditor::reportStoreFailure(const wxString& what, const wxString& detail)
{
    Logger::logMessage(0, "MVG_ThemeEditor: %s failed: %s", what, detail);
    wxMessageBox(what + " failed: " + detail, "Multi Graph theme", wxOK | wxICON_ERROR, this);
}

// UpdateThemeValues() gets just the theme id, not the field texts, so pending edits must be
// applied to the live theme first. On failure the Save button and the backup stay as they are, and
// the user can try again.
bool MVG_ThemeEditor::save()
{
    if (m_applyButton->IsEnabled())
        applyValues();
    if (m_store == nullptr || !m_store->themeDb.IsOpen())
    {
        reportStoreFailure("Saving the theme", "the theme database is not open.");
        return false;
    }
    try
    {
        m_store->UpdateThemeValues(static_cast<int>(m_themeId));
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Saving the theme", e.GetMessage());
        return false;
    }
    m_saveButton->Enable(false);
    m_restoreButton->Enable(false);
    // From here on Restore returns to what was just saved, not to the values found when the window
    // was opened.
    if (MultiGraphTheme* live = getLiveTheme())
        m_backup = std::make_unique<MultiGraphTheme>(*live);
    return true;
}

void MVG_ThemeEditor::restore()
{
    // The live object stays where it is: other editors and the graph may hold it.
    MultiGraphTheme* live = getLiveTheme();
    if (live == nullptr)
        return;
    // Only the contents are copied. The modified flag is put back as well, so a theme that had
    // unsaved changes when it was copied is marked as having them again.
    live->values = m_backup->values;
    live->modified = m_backup->modified;
    rebuildGraph();
    m_restoreButton->Enable(false);
    for (const ThemePropertyItem& item : m_items)
    {
        if (item.valueField == nullptr)
            continue;
        // The fields are refilled from the live theme after its values are back, then their
        // changed marks are cleared so that the refill does not count as an edit.
        item.valueField->setValue(live->getValueString(item.name), true);
        item.valueField->clearChanged(true);
    }
}

// An empty title, which a cancelled prompt also gives, ends quietly with false. After a successful
// copy this window goes on editing its own theme, as m_themeId does not change.
bool MVG_ThemeEditor::saveAs(const wxString& title)
{
    if (title.empty())
        return false;
    if (m_store == nullptr || !m_store->themeDb.IsOpen())
    {
        reportStoreFailure("Saving the theme as a new one", "the theme database is not open.");
        return false;
    }
    try
    {
        return m_store->SaveAsMultiGraphTheme(static_cast<int>(m_themeId), title) != nullptr;
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Saving the theme as a new one", e.GetMessage());
        return false;
    }
}

bool MVG_ThemeEditor::setProfileTitle(const wxString& title)
{
    if (m_store == nullptr)
        return false;
    // An unchanged title is turned away before the store is touched, so confirming the prompt as
    // it stands writes nothing.
    const wxString current = m_store->getThemeTitle(static_cast<int>(m_themeId));
    if (title.empty() || title == current)
        return false;
    try
    {
        m_store->renameTheme(static_cast<int>(m_themeId), title);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportStoreFailure("Setting the profile title", e.GetMessage());
        return false;
    }
    // The window title and the parent's list change only after the rename went through. The parent
    // need not be a profiles editor; then just this title changes.
    SetTitle(m_titlePrefix + title);
    if (auto* profiles = wxDynamicCast(GetParent(), MVG_ProfilesEditor))
        profiles->refreshThemeList(-1);
    return true;
}

// Keeps the option in step with the live window style: the first is what the destructor saves, the
// second takes effect now.
void MVG_ThemeEditor::setStayOnTop(bool on)
{
    m_options["stayontop"] = on;
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(on ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP));
}

void MVG_ThemeEditor::chooseColour(int buttonId)
{
    const auto found = m_colourButtons.find(buttonId);
    if (found == m_colourButtons.end() || found->second.valueField == nullptr)
        return;
    // The dialog starts from the live theme's colour, not from text typed in the field but not yet
    // applied.
    const MultiGraphTheme* live = getLiveTheme();
    const wxColour start = live != nullptr ? live->getColour(found->second.name, wxColour()) : wxColour();
    wxColourData data;
    data.SetColour(start);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The old transparency is carried over to the new colour: with a start alpha of 128, a picked
    // opaque red is written with alpha 128. Without a valid start colour the picked one is used
    // unchanged.
    wxColour chosen = dialog.GetColourData().GetColour();
    if (start.IsOk())
        DrawHelper::setAlpha(chosen, start.Alpha());
    // Only the field is filled here; the live theme gets the colour when applyValues() runs.
    found->second.valueField->SetValue(DrawHelper::toRgbaString(chosen, wxC2S_CSS_SYNTAX));
}

void MVG_ThemeEditor::OnColourButton(wxCommandEvent& event)
{
    chooseColour(event.GetId());
}

void MVG_ThemeEditor::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_RESTORE: restore(); break;
    case ID_SAVE: save(); break;
    case ID_APPLY: applyValues(); break;
    case ID_SAVE_AS:
        // Cancelling the prompt returns an empty string, which saveAs() turns away without a
        // message.
        saveAs(wxGetTextFromUser("Save as theme to new profile", "Profile title:", wxString(), nullptr,
                                 wxDefaultCoord, wxDefaultCoord, true));
        break;
    case ID_CLOSE: Close(false); break;
    default: break;
    }
}

void MVG_ThemeEditor::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_CLOSE_EDITOR: Close(false); break;
    // Only recorded here; the frame style takes this option from m_options when an editor is
    // constructed.
    case ID_FLOAT_ON_PARENT: m_options["floatonparent"] = event.IsChecked(); break;
    case ID_STAY_ON_TOP: setStayOnTop(event.IsChecked()); break;
    case ID_SET_TITLE:
    {
        // The prompt starts with the current title, and setProfileTitle() ignores both a cancelled
        // prompt and an unchanged text.
        const wxString current = m_store != nullptr ? m_store->getThemeTitle(static_cast<int>(m_themeId)) : "";
        setProfileTitle(wxGetTextFromUser("The current profile title:", "Profile settings", current, nullptr,
                                          wxDefaultCoord, wxDefaultCoord, true));
        break;
    }
    default: break;
    }
}
