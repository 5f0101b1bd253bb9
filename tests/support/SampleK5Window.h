#pragma once

#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "tuning/editors/STViewerTextCtrl.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/ConfigStorePersona.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SavedSettings.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

// Names the ECU on its first connection, as a user does, and hands every other modal dialog
// to answer(); what that refuses (wxID_NONE) is cancelled and its title remembered, so an
// unexpected question fails the test.
class NameTheEcuHook : public wxModalDialogHook
{
public:
    NameTheEcuHook() { Register(); }
    ~NameTheEcuHook() override { Unregister(); }

    std::vector<wxString> unexpected;

    // The user's answer to the question for a new ECU's name, when the dialog is that question.
    static bool nameTheEcu(wxDialog* dialog)
    {
        auto* name = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (name == nullptr)
            return false;
        name->SetValue("bench");
        return true;
    }

protected:
    virtual int answer(wxDialog* /*dialog*/) { return wxID_NONE; }

    int Enter(wxDialog* dialog) override
    {
        if (nameTheEcu(dialog))
            return wxID_OK;
        const int answered = answer(dialog);
        if (answered != wxID_NONE)
            return answered;
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Names the ECU and keeps what was changed in gauge edit mode: leaving it, the question for
// layout changes not saved is answered with Save.
class SaveTheLayoutHook : public NameTheEcuHook
{
protected:
    int answer(wxDialog* dialog) override
    {
        return dialog->GetTitle() == "Gauges layout" ? int(wxID_YES) : int(wxID_NONE);
    }
};

// Names the ECU and answers Yes to opening a log while the ECU is online.
class OpenLogWhileOnlineHook : public NameTheEcuHook
{
protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<bcMessageDialog*>(dialog);
        return box && box->getMessage().StartsWith("ECU is online!") ? wxYES : wxID_NONE;
    }
};

// Names the ECU at a first connection that no hook of the test answered. A connection that
// completes only as the test ends, its hooks gone, asked as the window closed and waited for an
// answer until the test's time ran out. Registered before the test's own hooks, it is asked last.
class EcuNameFallback : public wxModalDialogHook
{
public:
    EcuNameFallback() { Register(); }
    ~EcuNameFallback() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        return dialog->GetTitle() == "ECU name" && NameTheEcuHook::nameTheEcu(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The running main window on the shipped program tree and a fresh writable tree, against the
// simulated K5 of the shipped sample firmware on a pty, in this process so that a test can
// read what the ECU heard. The fuel table and the dialogs are the sample description's.
class SampleK5Window : public ::testing::Test
{
protected:
    SampleK5Window()
    {
        // The shipped program tree, read only; everything written goes to a fresh tree.
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TestPaths::programDir());
        ConfigBase::registerConfigFiles();
        loaded = firmware.load(TestPaths::programDir());
        if (!loaded)
            return;
        persona = std::make_unique<ConnectionPersona>(firmware.description());
        firmware.applyTo(*persona, firmware.defaultPages());
        persona->installOn(ecu);
        // Its tables A and B, into which a configuration upload stores (burns) the pages.
        std::vector<int> pageNos;
        for (const MegatunePersona::Page& page : firmware.description().pages)
            pageNos.push_back(page.pageNo);
        configStore = std::make_unique<ConfigStorePersona>(persona->megatune(), pageNos);
        configStore->installOn(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        opened = server.openPty();
    }
    ~SampleK5Window() override
    {
        closeWindows();
        server.stop();
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
        wxUnsetEnv("QUORDIR_RW");
    }

    // The window and every other top-level window; a fixture whose members answer the
    // window's questions closes them in its own destructor, while those members still live.
    void closeWindows()
    {
        destroyMainFrame(frame.get());
        destroyTopLevelWindows();
        wxTheApp->Yield(true);
    }

    // The options are the command line's, as "-play" with its log.
    void start(const wxStringToStringHashMap& options) { start(std::string(), options); }
    // More settings go to the end of the tree's k5gui.cfg, after its [gps] group.
    void start(const std::string& moreSettings = std::string(),
               const wxStringToStringHashMap& options = wxStringToStringHashMap())
    {
        startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nenabled=0\n" + moreSettings, options);
    }
    // The window started over a tree whose k5gui.cfg holds the text, ended as the program ends
    // a file it saved whole.
    void startWithSettings(const std::string& settings,
                           const wxStringToStringHashMap& options = wxStringToStringHashMap())
    {
        startWithSettingsFile(savedWhole(settings), options);
    }
    // The window started over a tree whose k5gui.cfg holds exactly the text.
    void startWithSettingsFile(const std::string& settings,
                               const wxStringToStringHashMap& options = wxStringToStringHashMap())
    {
        TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg", settings);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        // The ECU database of this test's tree, also when one process runs both tests.
        WorkingDirDb::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
        // The canvas theme of the program's start-up: the start page draws with it.
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(1000, 700), options);
        frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory());
        frame->Show();
    }

    // The window started on the simulated K5 and waited for until it is online with its pages
    // read; what stood in the way is the failure's message.
    ::testing::AssertionResult startedOnline(int timeoutMs = 30000)
    {
        if (!loaded)
            return ::testing::AssertionFailure() << firmware.error();
        if (!opened)
            return ::testing::AssertionFailure() << server.error();
        start();
        if (!EventPump::until([&] { return online(); }, timeoutMs))
            return ::testing::AssertionFailure() << "the window did not come online on " << server.ptyPath();
        return ::testing::AssertionSuccess();
    }

    // What an operation that ends must give back: online in the run-time mode, with live
    // frames arriving again within 3 s of being online.
    ::testing::AssertionResult liveFramesResume()
    {
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "not online again";
        const auto frames = [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); };
        const unsigned before = frames();
        if (!EventPump::until([&] { return frames() > before + 2; }, 3000))
            return ::testing::AssertionFailure() << "no live frames within 3 s";
        if (ecu.mode() != EcuSimulator::MODE_MEGATUNE)
            return ::testing::AssertionFailure() << "the ECU is in mode " << ecu.mode();
        return ::testing::AssertionSuccess();
    }
    // The program closed and started again on the same simulator, in whatever state the last
    // operation left it: the new window's own link finds the ECU, syncs its pages and gets
    // live frames.
    ::testing::AssertionResult restartedProgramSyncs()
    {
        closeWindows();
        start();
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "the restarted program did not sync its pages";
        return liveFramesResume();
    }

    STDataMgrFacade* data() const { return frame->getUserDialogManager()->getDataMgr(); }
    bool online() const
    {
        return frame->getController()->isEcuConnected() && frame->getController()->getOfflineState() == 0 &&
               data()->isOnline() && !data()->isSyncing();
    }
    void command(int id) { WindowLookup::runCommand(frame.get(), id); }
    int menuItem(const wxString& menuTitle, const wxString& label) const
    {
        return WindowLookup::menuItem(frame.get(), menuTitle, label);
    }
    static wxTopLevelWindow* windowTitled(const wxString& title) { return WindowLookup::windowTitled(title); }
    wxTopLevelWindow* openDialog(const wxString& menuTitle, const wxString& label)
    {
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem(menuTitle, label)) != wxNOT_FOUND; }, 10000))
            return nullptr;
        command(item);
        wxTopLevelWindow* window = nullptr;
        EventPump::until([&] { return (window = windowTitled(label)) != nullptr; }, 10000);
        return window;
    }
    // Every cell of the fuel table's grid shows what the ECU holds.
    bool fuelGridShowsTheEcu() const
    {
        wxTopLevelWindow* window = windowTitled("Fuel table (VE)");
        TableEditor* editor = window ? WindowLookup::childOf<TableEditor>(window) : nullptr;
        auto* grid = editor ? dynamic_cast<QUORTableEditor*>(editor->getTableControl()) : nullptr;
        if (grid == nullptr)
            return false;
        const Symbol* cells = MTConfigData::getGlobal()->getSymbol("v");
        if (cells == nullptr)
            return false;
        const int rows = cells->m_shape[1];
        const int columns = cells->m_shape[0];
        if (grid->getRowCount() != rows || grid->getColumnCount() != columns)
            return false;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (grid->getCellValue(rows - 1 - r, c) != double(data()->getEcuValue(*cells, r, c)))
                    return false;
        return true;
    }
    // Each text field of the dialog shows its symbol's ECU value, and nothing is changed.
    std::string fieldsDifferingFromTheEcu(wxWindow* dialog) const
    {
        std::vector<STViewerTextCtrl*> fields;
        WindowLookup::collect(dialog, fields);
        std::string differing;
        for (STViewerTextCtrl* field : fields)
        {
            const wxString shown = field->GetValue();
            field->update();
            if (field->GetValue() != shown)
                differing += " " + field->GetName().ToStdString() + " (" + shown.ToStdString() + " shown)";
        }
        return differing;
    }
    std::string changedCells() const
    {
        std::string names;
        for (const auto& marks : {data()->getChangedCells(), data()->getSentCells()})
            for (const auto& symbol : marks)
                names += " " + symbol.first.ToStdString();
        return names;
    }

    EcuNameFallback ecuNameFallback;
    TempDir writable;
    SampleFirmwareEcu firmware;
    bool loaded = false;
    bool opened = false;
    EcuSimulator ecu;
    EcuSimServer server{ecu};
    std::unique_ptr<ConnectionPersona> persona;
    std::unique_ptr<ConfigStorePersona> configStore;
    // Weak: a test may close the window itself (Exit in the console build).
    wxWeakRef<MainFrame> frame;
};

