// The menus from the command table, and the commands that open a dialog; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "tools/ecuconnect/AddECUDirDialog.h"
#include "tools/ecuconnect/PasswordProtectionDialog.h"
#include "tools/ecuconnect/SelectECUFromDbDialog.h"
#include "shell/gui/ConfigPages.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/QuorAboutDialog.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/gui/WorkingDirDb.h"
#include "tools/hotkeys/wxHotKeyProfileManager.h"
#include "application/mainwindow/EcuConfigText.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "foundation/platform/UnicodeText.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/reports/ErrorReportDialog.h"
#include "tools/reports/ErrorReportListDialog.h"
#include "tools/reports/ErrorReportManagerIF.h"
#include "tools/reports/ReportDialogDesc.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "tools/settings/QTPreferencesDialog.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "tools/updates/QTFilesUpdater.h"
#include "tools/updates/QTFilesUpdaterSettings.h"

#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <vector>

namespace
{
// A notice over the window that goes away by itself.
class TimedNotice : public wxFrame
{
public:
    // Builds, places and shows the notice in one go, so a caller only has to create it and keeps
    // no pointer. The frame owns the timer, so the timer's event arrives at the frame's own
    // handler.
    TimedNotice(wxWindow* parent, const wxString& title, const wxString& hint, int seconds)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                  wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
          m_timer(this)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* heading = new wxStaticText(this, wxID_ANY, title);
        // The bold font is set before the sizer measures the text; the frame is fitted to the
        // wider heading that way.
        heading->SetFont(heading->GetFont().Bold());
        sizer->Add(heading, 0, wxALL, 8);
        sizer->Add(new wxStaticText(this, wxID_ANY, hint), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        // The size has to be final before centring, because the centred position is worked out
        // from it.
        SetSizerAndFit(sizer);
        CentreOnParent();
        // A window partly past the screen's edges would take its notice along.
        ScreenFit::keepOnScreen(this);
        // Destroy() only queues a top-level window for deletion, so the handler still returns into
        // a live object.
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Destroy(); });
        // The timer counts milliseconds: 10 seconds become 10000. It fires once.
        m_timer.StartOnce(seconds * 1000);
        Show();
    }

private:
    // A member, so it dies with the frame: a notice closed early gets no late timer event.
    wxTimer m_timer;
};
}

// Builds the bar in the order the menus appear. Preferences, Dev and Help are filled here from the
// command table, while View and Tools go in empty and get their items elsewhere.
void MainFrame::createMenuBar()
{
    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    bar->Append(m_fileMenu, "File");
    // Filled by the constructor, around the objects that put their own items into it.
    bar->Append(new wxMenu, "&View");
    // Stays empty until updateToolMenus() at the end of this method, which takes an item count of
    // zero as the sign that the rows are still to be added.
    m_toolsMenu = new wxMenu;
    bar->Append(m_toolsMenu, "&Tools");
    struct Fixed
    {
        // The path is matched against the table's menu column and so has no ampersand; the title
        // is what the bar shows, with its mnemonic.
        const char* path;
        const char* title;
    };
    std::vector<Fixed> fixed = {{"Preferences", "&Preferences"}};
    if (BuildVariant::isConsole())
        fixed.push_back({"Dev", "&Dev"});
    fixed.push_back({"Help", "&Help"});
    for (const Fixed& menu : fixed)
    {
        auto* items = new wxMenu;
        // Called for each SLOT row while the menu is being built; rows with another label add
        // nothing. It may capture by reference because it is used only during this call.
        appendMenuRows(items, menu.path, [&](wxMenu* into, const MainFrameCommand& row) {
            if (wxString(row.label) != "Hotkey config")
                return;
            // Reading the hot-key stores took about a millisecond of the start: the submenu
            // comes once the window is up, before anyone can open its menu. Its
            // constructor puts it in.
            const size_t position = into->GetMenuItemCount();
            // This part runs after createMenuBar() has returned, so it takes the menu and the
            // position by value. With three items already there, separators counted, the position
            // is 3: behind them and before whatever the rest of the table appends.
            afterWindowUp([this, into, position] {
                if (!m_hotKeyProfileManager)
                    m_hotKeyProfileManager = new wxHotKeyProfileManager(this, into, position);
            });
        });
        bar->Append(items, menu.title);
    }

    // Not on the menu bar: the tool bar's input tool pops it up. The ECU first, then the
    // files, whose commands are the File menu's.
    m_inputSourceMenu = new wxMenu;
    // Wrapping the name in wxString makes the comparison one of text, not of addresses. These rows
    // go in without asking isRowShown().
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu == wxString(MainFrameCommands::kInputSourceMenu))
            m_inputSourceMenu->AppendRadioItem(*c->id, wxGetTranslation(c->label));
    // Neighbouring radio items form one group, so nothing may be put between the two loops if the
    // ECU and the files are to exclude each other.
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu2 == wxString(MainFrameCommands::kInputSourceMenu))
            m_inputSourceMenu->AppendRadioItem(*c->id, wxGetTranslation(c->label2));
    // The bar must be attached before updateToolMenus(), which fetches it with GetMenuBar() and
    // would otherwise leave without setting the state of any command.
    SetMenuBar(bar);
    GenerateMenu(0);
    updateToolMenus();
}
namespace
{
// Commands whose handler exists and does nothing on purpose.
bool isInertHandler(const wxString& handler)
{
    // isRowShown() hides the rows of these handlers. The names have to match the empty methods
    // further down: a handler that is given a body stays out of the menus until its name is
    // removed here.
    return handler == "OnSaveEepromCfg" || handler == "OnWinceTest" || handler == "OnWinceTest3";
}
}

// Decides whether a command gets an item at all; whether that item can be chosen is up to
// isCommandAvailable(). A row with an empty main menu is refused even if it names a second one.
bool MainFrame::isRowShown(const MainFrameCommand& row)
{
    if (!row.isCommand() || row.menu[0] == '\0')
        return false;
    // A working copy updates its files through its source control: the item says so.
    if (*row.id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
        return true;
    return hasHandlerBody(row.handler) && !isInertHandler(row.handler);
}

// Decides whether an item is enabled at this moment. The general conditions come first, then those
// of single commands; a command without a condition of its own ends at the last line and is
// enabled.
bool MainFrame::isCommandAvailable(const MainFrameCommand& row) const
{
    if (!row.isCommand())
        return false;
    const int id = *row.id;
    if (id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
        return false;
    const bool connected = m_quorTuneController && m_quorTuneController->isConnected();
    // NEEDS_ECU is checked ahead of the special cases, so a row with the flag is off without a
    // connection whatever its own condition says.
    if ((row.flags & MainFrameCommand::NEEDS_ECU) && !connected)
        return false;
    MTConfigData* description = MTConfigData::getGlobal();
    // Covers both a null description and one not loaded yet; the code below follows the pointer
    // only after this has been found true.
    const bool loaded = description && description->isLoaded();
    // The calibration needs both the dialog and the symbol from the loaded description; either one
    // alone leaves the item disabled.
    if (id == MF_WBO2_CALIBRATION)
        return loaded && description->m_userDialogs.findDialog("widebandCalibration") &&
               description->getSymbol("wbo2_calibration");
    if (id == MF_TPS_CALIBRATION)
        return loaded && description->m_userDialogs.findDialog("TPSCalibration");
    if (id == MF_TPS_CALIBRATION_WIZARD || id == MF_WBO2_CALIBRATION_NEW)
        return loaded && m_quorTuneController && m_quorTuneController->isEcuConnected();
    if (id == MF_LIVE_VE_ANALYZER)
    {
        // An analyser window that is already open keeps its item enabled, even if the description
        // or the data manager has gone in the meantime.
        if (wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
            return true;
        if (!loaded || !m_stDataMgr)
            return false;
        // The analyser runs over one of the VE tables; without both it cannot start.
        const bool byThrottle = description->getSymbol("alphan") ||
                                (description->getSymbol("hybrid_rpm_a") && description->getSymbol("hybrid_rpm_m"));
        // Uses find() rather than the index operator, which would insert an empty entry into the
        // shared description. An entry that holds no table counts as absent.
        const auto has = [&](const char* name) {
            const auto table = description->m_tableDescs.find(name);
            return table != description->m_tableDescs.end() && table->second;
        };
        // The symbols are tested as alphan alone or both hybrid ones together: with only
        // hybrid_rpm_a the result is false, even when a table is there. With the symbols present,
        // one of the two tables is enough.
        return byThrottle && (has("veTableTblTPS") || has("veTableTbl"));
    }
    // The statistics windows work over the VE table on the log history.
    if (id == MF_REALTIME_STATISTICS || id == MF_VE_TUNE_BY_STATISTICS || id == MF_DATA_ACQUISITION)
        return veTableDescriptor(true) != nullptr && m_quorTuneController && m_quorTuneController->getLogHistory();
    return true;
}

// Walks the whole command table and adds the rows whose main or second menu equals the path. A row
// lying deeper makes its submenu at the place of its first row, by a recursive call. For the path
// "Tools", a row under "Tools/A/B" creates "A" here, and the call for "Tools/A" creates "B".
void MainFrame::appendMenuRows(wxMenu* menu, const wxString& path, const MenuSlot& slot)
{
    // A separator goes in only before an item that is shown, never first or twice.
    bool separate = false;
    // Called just before an item is appended. A separator wanted by a row that turns out hidden
    // stays pending and goes before the next item shown; one still pending at the end is dropped.
    const auto place = [&] {
        if (separate && menu->GetMenuItemCount() > 0 &&
            !menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->IsSeparator())
            menu->AppendSeparator();
        separate = false;
    };
    // Names already dealt with, including submenus that came out empty, so later rows of the same
    // submenu neither add it twice nor build it again.
    std::vector<wxString> submenus;
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
    {
        const MainFrameCommand& row = *c;
        wxString label;
        if (path == row.menu)
            label = row.label;
        else if (path == row.menu2)
            label = row.label2;
        else
        {
            wxString rest;
            // The slash keeps a menu whose name merely begins like this one from matching. Only
            // the main menu column creates submenus; a second menu counts on an exact match alone.
            if (!wxString(row.menu).StartsWith(path + "/", &rest))
                continue;
            // For a rest of "A/B" this is "A"; without a slash it is the whole rest.
            const wxString name = rest.BeforeFirst('/');
            if (std::find(submenus.begin(), submenus.end(), name) != submenus.end())
                continue;
            submenus.push_back(name);
            if (row.flags & MainFrameCommand::SEPARATOR_BEFORE)
                separate = true;
            auto* submenu = new wxMenu;
            // The recursive call starts at the top of the table again, so the rows of a submenu
            // need not stand next to each other.
            appendMenuRows(submenu, path + "/" + name, slot);
            if (submenu->GetMenuItemCount() == 0)
            {
                // Not attached to a parent yet, so it has to be deleted here; once AppendSubMenu()
                // has run, the parent menu owns it.
                delete submenu;
                continue;
            }
            // Comes only after the submenu has proved to have items, so an empty one leaves no
            // separator behind.
            place();
            menu->AppendSubMenu(submenu, wxGetTranslation(name));
            continue;
        }
        if (row.flags & MainFrameCommand::SEPARATOR_BEFORE)
            separate = true;
        if (row.kind == MainFrameCommand::SLOT)
        {
            // The separator goes in before the slot is called, so a position the slot reads from
            // the item count already includes it.
            place();
            // The slot may be empty: updateToolMenus() passes a default MenuSlot.
            if (slot)
                slot(menu, row);
            continue;
        }
        if (row.kind == MainFrameCommand::INFO)
        {
            // Information rows are plain text to read, so they go in disabled and skip the handler
            // test that commands have to pass.
            place();
            menu->Append(*row.id, infoLabel(row))->Enable(false);
            continue;
        }
        if (!isRowShown(row))
            continue;
        place();
        const wxString help = row.help[0] != '\0' ? wxGetTranslation(row.help) : wxString();
        wxItemKind kind = wxITEM_NORMAL;
        if (row.kind == MainFrameCommand::CHECK)
            kind = wxITEM_CHECK;
        else if (row.kind == MainFrameCommand::RADIO)
            kind = wxITEM_RADIO;
        // The working copy case is kept in step in four places: isRowShown() keeps the item, this
        // gives it its own label, isCommandAvailable() holds it disabled, and OnFilesUpdate()
        // refuses the command.
        if (*row.id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
            menu->Append(*row.id, wxGetTranslation("Update files manually (Disabled because of SVN)"), help)
                ->Enable(false);
        else
            menu->Append(*row.id, wxGetTranslation(label), help, kind);
    }
}

// Joins the translated label with the current value; an information row other than these two gets
// its label alone. Only the value has its ampersands doubled, so a folder "A&B" becomes "A&&B" and
// is displayed as "A&B", while an ampersand in the label still marks a mnemonic.
wxString MainFrame::infoLabel(const MainFrameCommand& row) const
{
    wxString info;
    if (*row.id == MF_CURRENT_ECU)
        info = lastEcuLabel();
    else if (*row.id == MF_CURRENT_WORKING_DIR)
        // The folder that holds the ECUs' folders.
        info = DirHelper::getDir(DirHelper::DIR_ECU_ROOT);
    // A path is no mnemonic.
    info.Replace("&", "&&");
    return wxGetTranslation(row.label) + info;
}

// Has to be called after the root folder or the current ECU changes, since the labels are fixed
// text that does not follow by itself. Rows without an item on the bar are passed over.
void MainFrame::updateInfoItems()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->kind == MainFrameCommand::INFO)
            if (wxMenuItem* item = bar->FindItem(*c->id))
            {
                item->SetItemLabel(infoLabel(*c));
                item->Enable(false);
            }
}

wxMenu* MainFrame::findViewMenu()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return nullptr;
    // FindMenu() ignores mnemonics, so this finds the menu that createMenuBar() added as "&View".
    const int index = bar->FindMenu("View");
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(index);
}

void MainFrame::OnPasswordProtection(wxCommandEvent&)
{
    MTConfigData* description = MTConfigData::getGlobal();
    const int serial =
        m_quorTuneController ? m_quorTuneController->getFirmwareInfo().getSerialNumberValue() : 0;
    // The serial number is padded to six digits: 123 is passed as "000123", and without a
    // controller it is "000000".
    PasswordProtectionDialog dialog(this, m_stDataMgr, description ? &description->getSymbolMgr() : nullptr,
                                    wxString::Format("%06d", serial));
    dialog.ShowModal();
}

void MainFrame::OnQuorTuneInfo(wxCommandEvent&)
{
    // Titled after its row: the toolkit's default caption says nothing of what the box holds.
    wxMessageBox(m_quorTuneInfo.getInfoText(), "QuorTuneInfo", wxOK | wxCENTRE, this);
}

// The box shows itself modally from its constructor.
void MainFrame::OnAbout(wxCommandEvent&)
{
    QuorAboutDialog* about = new QuorAboutDialog();
    about->Destroy();
}

// Empty, as are the two OnWinceTest handlers; isInertHandler() lists all three.
void MainFrame::OnSaveEepromCfg(wxCommandEvent&) {}

void MainFrame::OnWinceTest(wxCommandEvent&) {}

// Serves two menu items, told apart by the event's id. The settings dialog opens in a working copy
// too; only the update itself is refused there.
void MainFrame::OnFilesUpdate(wxCommandEvent& event)
{
    if (event.GetId() == MF_AUTO_UPDATE_SETTINGS)
    {
        QTFilesUpdaterSettings settings(this);
        settings.ShowModal();
        return;
    }
    // A working copy takes its files from its source control.
    if (event.GetId() != MF_UPDATE_FILES || DirHelper::isSvnCheckout())
        return;
    // Created on first use and kept, so later checks go through the same object.
    if (!m_filesUpdater)
        m_filesUpdater = new QTFilesUpdater(this);
    m_filesUpdater->checkForUpdates(true);
}

void MainFrame::OnWinceTest3(wxCommandEvent&) {}

void MainFrame::OnExit(wxCommandEvent&)
{
    // Without force, the close handler may veto and the window stays open.
    Close(false);
}

void MainFrame::OnFullScreen(wxCommandEvent&)
{
    toggleFullScreen();
}

// Call this whenever something isCommandAvailable() looks at has changed. Despite the name, the
// second half sets the state of commands in every menu on the bar, not only in Tools.
void MainFrame::updateToolMenus()
{
    // The rows do not change while the program runs: the menu is built once, its commands
    // follow the state.
    if (m_toolsMenu && m_toolsMenu->GetMenuItemCount() == 0)
        appendMenuRows(m_toolsMenu, "Tools", MenuSlot());
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    // Rows whose main menu is the input source menu are left out, as that menu pops up from the
    // tool bar and is not on the bar. The password protection item keeps whatever state it has.
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu != wxString(MainFrameCommands::kInputSourceMenu) && *c->id != MF_PASSWORD_PROTECTION)
            if (wxMenuItem* item = bar->FindItem(*c->id))
                item->Enable(isCommandAvailable(*c));
}

void MainFrame::OnEcuCommunication(wxCommandEvent&)
{
    // The dialog lives on the stack and ShowModal() returns once it is closed; the other dialog
    // commands below work the same way.
    ECUConfigPanel dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnAddEcusFromDirectories(wxCommandEvent&)
{
    AddECUDirDialog dialog(this);
    dialog.ShowModal();
}

void MainFrame::OnSetDefaultWorkingDir(wxCommandEvent&)
{
    wxString path;
    {
        wxDirDialog chooser(this, "Set default working directory", DirHelper::getDir(DirHelper::DIR_ECU_ROOT),
                            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (chooser.ShowModal() != wxID_OK)
            return;
        path = chooser.GetPath();
    }
    if (path.empty())
        return;
    // Reports its own database trouble; the current ECU's folder moves below the new root.
    WorkingDirDb::setWorkingDir(path);
    // Both information rows can be out of date now: the root is new, and the current ECU's folder
    // has moved.
    updateInfoItems();
}

void MainFrame::OnSelectEcuFromDatabase(wxCommandEvent&)
{
    wxString selection;
    {
        SelectECUFromDbDialog dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        selection = dialog.m_selection;
    }
    // Searches from the end, so the name may contain dashes but the serial number may not:
    // "My-Car-001234" has its last dash at 6 and splits into "My-Car" and "001234".
    const int dash = selection.Find('-', true);
    if (selection.empty() || dash == wxNOT_FOUND)
        return;
    const wxString name = selection.Left(static_cast<size_t>(dash));
    const wxString serial = selection.Mid(static_cast<size_t>(dash) + 1);
    try
    {
        // The database comes first: if it throws, the method returns with the ECU folder and the
        // labels as they were.
        WorkingDirDb::touchECU(serial);
    }
    catch (const wxSQLite3Exception& e)
    {
        wxMessageBox(e.GetMessage(), "Database error. Check workingdirs.db", wxOK | wxICON_ERROR);
        return;
    }
    // Refuses names that would not make one folder below the root; the ECU folder stays then.
    DirHelper::setEcuDir(serial, name);
    updateInfoItems();
}

void MainFrame::OnRefreshUserMenu(wxCommandEvent&)
{
    Logger::logMessage(0, "-----MainFrame::OnRefreshUserMenu");
    if (m_userDialogManager)
        m_userDialogManager->updateMenuItems(GetMenuBar());
}

void MainFrame::applyFullScreen(bool fullScreen)
{
    // This style hides the menu bar and the title bar as well, which is why the notice in
    // toggleFullScreen() names the key that leads back.
    ShowFullScreen(fullScreen, wxFULLSCREEN_ALL);
}

void MainFrame::toggleFullScreen()
{
    // Asks the window itself instead of keeping a flag, so the toggle stays right if full screen
    // was changed in another way.
    const bool entering = !IsFullScreen();
    if (entering)
    {
        // No pointer is kept, as the notice destroys itself after ten seconds.
        new TimedNotice(this, "Full screen mode active!", "Press Shift-F11 to return.", 10);
    }
    applyFullScreen(entering);
}

void MainFrame::selectNextPage(int /*direction*/)
{
    // No document notebook yet, so never two pages to choose from.
}

// Collects what is at hand, shows the dialog and returns when it is closed. Configuration and log
// are both optional: without a controller the report holds just the caller's values.
void MainFrame::createErrorReport(int kind, const wxVariantHash& values)
{
    ErrorReportDialog dialog(this, kind);
    // The cast gives null if no such object is registered or it has another type; the dialog is
    // then handed null.
    dialog.setReportStore(dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF")));
    if (m_quorTuneController)
    {
        const FirmwareInfo& info = m_quorTuneController->getFirmwareInfo();
        // The model may be null here; missing() decides whether there is a configuration to
        // attach.
        const EcuConfigText config(info, m_stDataMgr ? m_stDataMgr->getEcuModel() : nullptr);
        if (!config.missing())
        {
            // The serial number comes from the ECU: the package makes the name safe.
            const wxString suffix = m_configSwitchState ? m_configSwitchState->getFileSuffix() : wxString();
            dialog.setEntry("quorcfgData", UnicodeText::fromUtf8(config.text()));
            // A serial number 001234 with the suffix "_b" gives "001234_b.quorcfg"; without a
            // switch state the suffix is empty and the name is "001234.quorcfg".
            dialog.setEntry("quorcfgName", info.getSerialNumber() + suffix + ".quorcfg");
        }
    }
    if (m_quorTuneController && !m_quorTuneController->getLogFileName().empty())
        dialog.setEntry("quorlog", m_quorTuneController->getLogFileName());
    for (const auto& entry : values)
        dialog.setEntry(entry.first, entry.second);
    dialog.ShowModal();
}

// Two of the ids start a new report and differ only in its kind; any other id bound to this
// handler opens the list of reports.
void MainFrame::OnErrorReports(wxCommandEvent& event)
{
    if (event.GetId() == MF_ERROR_REPORTING || event.GetId() == MF_SHARING_CENTER)
    {
        createErrorReport(event.GetId() == MF_SHARING_CENTER ? REPORT_KIND_SHARING : REPORT_KIND_ERROR, wxVariantHash());
        return;
    }
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ErrorReportListDialog dialog(this, store);
    dialog.ShowModal();
}

void MainFrame::OnHelp(wxCommandEvent&)
{
    const wxString topic = "Intro";
    // The full help frame: contents, index and search beside the page.
    if (!HelpHelper::displayHelp(topic))
    {
        Logger::logMessage(0, "%s", "MainFrame::OnHelp() no help page for the topic " + topic);
        wxMessageBox("The help has no page \"" + topic + "\".", "Help", wxOK | wxICON_ERROR, this);
    }
}

void MainFrame::OnPreferences(wxCommandEvent&)
{
    QTPreferencesDialog dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnClearLogWindow(wxCommandEvent&)
{
    // Does nothing if there is no layout handler, if the log pane is missing or not a DebugPanel,
    // or if the panel has no log window.
    if (auto* pane = dynamic_cast<DebugPanel*>(m_frameLayoutHandler ? m_frameLayoutHandler->getLogPane() : nullptr))
        if (UserLogWindow* log = pane->getLogWindow())
            log->clear();
}

void MainFrame::OnGpsCommunication(wxCommandEvent&)
{
    GPSConfigDialog2 dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnEnvironmentConfig(wxCommandEvent&)
{
    showEnvironmentConfigDialog(this);
}

void MainFrame::OnTorqueConfig(wxCommandEvent&)
{
    showTorqueConfigDialog(this);
}

void MainFrame::OnFirmwareParameters(wxCommandEvent&)
{
    // The pointer leads to the controller's own firmware data, not to a copy; without a controller
    // the dialog gets null.
    showParametersConfigDialog(this, m_quorTuneController ? &m_quorTuneController->getFirmwareInfo() : nullptr);
}
