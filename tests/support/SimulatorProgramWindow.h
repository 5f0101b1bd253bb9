#pragma once

#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/SampleFirmwareEcu.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SavedSettings.h"
#include "support/SimulatorProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>

#include <memory>
#include <string>
#include <vector>

// The main window on a writable tree with the shipped defaults, linked over TCP loopback to the
// simulator running as a program of its own: one a test can kill as a pulled cable would cut
// the ECU off, and start again on the same port with the state it kept.
class SimulatorProgramWindow : public ::testing::Test
{
protected:
    SimulatorProgramWindow()
    {
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TestPaths::programDir());
        ConfigBase::registerConfigFiles();
        loaded = firmware.load(TestPaths::programDir());
    }
    ~SimulatorProgramWindow() override
    {
        destroyMainFrame(frame);
        frame = nullptr;
        destroyTopLevelWindows();
        wxTheApp->Yield(true);
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
        wxUnsetEnv("QUORDIR_RW");
    }

    // The simulator on a TCP port of its own (the one given when not 0), with the options.
    std::unique_ptr<SimulatorProgram> startSimulator(int port, const std::vector<std::string>& options)
    {
        const std::string out = scratch.file(wxString::Format("sim%d.out", ++m_simulators)).ToStdString();
        std::vector<std::string> link = {"--tcp"};
        if (port != 0)
            link.push_back(std::to_string(port));
        return std::make_unique<SimulatorProgram>(statePath(), out, link, options);
    }
    std::string statePath() const { return scratch.file("k5-state.txt").ToStdString(); }

    // The window on the simulator's port, waited for until it is online with its pages read.
    // Kept settings: the program's settings file as the window before left it (started again
    // on the same port), not written anew.
    ::testing::AssertionResult startedOnline(int port, bool keptSettings = false)
    {
        if (!loaded)
            return ::testing::AssertionFailure() << firmware.error();
        if (port == 0)
            return ::testing::AssertionFailure() << "the simulator gave no port";
        const wxString settings = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
        if (!keptSettings || !wxFileExists(settings))
            TempDir::writeText(settings, savedWhole("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                                                    std::to_string(port) + "\ntimeout=200\n"));
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        WorkingDirDb::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(1000, 700), wxStringToStringHashMap());
        frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory());
        frame->Show();
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "the window did not come online on port " << port;
        return ::testing::AssertionSuccess();
    }
    STDataMgrFacade* data() const { return frame->getUserDialogManager()->getDataMgr(); }
    QuorDeviceController* device() const { return frame->getController()->getDevice(); }
    bool online() const
    {
        return frame->getController()->isEcuConnected() && frame->getController()->getOfflineState() == 0 &&
               data()->isOnline() && !data()->isSyncing();
    }
    // Online again, with live frames arriving.
    ::testing::AssertionResult liveAgain()
    {
        if (!EventPump::until([&] { return online(); }, 40000))
            return ::testing::AssertionFailure() << "not online again";
        const auto frames = [&] { return device()->getRealtimeStatistics()->getPackets(); };
        const unsigned before = frames();
        if (!EventPump::until([&] { return frames() > before + 2; }, 5000))
            return ::testing::AssertionFailure() << "no live frames within 5 s of being online";
        return ::testing::AssertionSuccess();
    }

    TempDir writable;
    TempDir scratch;
    SampleFirmwareEcu firmware;
    bool loaded = false;
    MainFrame* frame = nullptr;

private:
    int m_simulators = 0;
};
