/*
 * Runs GPSConfigDialog in its modal loop against pseudo-terminals and compares the trace it keeps
 * of handled notices with the tries a search should make. As a rule a test sets the port list,
 * then run() loads the settings, shortens the sample wait and lets a script press the buttons.
 * Detect works through events, so scripts pump them until the Detect button is enabled again; Test
 * has its result ready when the press returns. The window and control pointers are valid only
 * inside the script. Link calls and the saved file are checked after run().
 */
#include "tools/settings/GPSConfigDialog.h"

#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/gps/GPSDetectProcess.h"
#include "shell/gui/ProgressBar.h"
#include "tools/settings/GPSConfigDialog2.h"

#include "GpsDialogFixture.h"
#include "foundation/common/wxVariantHash.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ProjectPictures.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Given to the dialog as its sample wait. It keeps full searches short: 20 tries of one such wait
// each come to 3 seconds, far below the 60000 that the scripts allow.
const int kDetectSampleWaitMs = 150;

class GPSConfigDialogTest : public ::testing::Test
{
protected:
    // No test here expects a message box, so a single one makes its test fail at this point. The
    // empty lister keeps this test's ports from reaching the next one.
    ~GPSConfigDialogTest() override {
        EXPECT_TRUE(messageBoxes.shown.empty());
        SerialPorts::setLister({}); }

    static void listPorts(const std::vector<wxString>& names) { listGpsPorts(names); }
    int run(const std::string& gpsGroup, const std::function<void(GPSConfigDialog&)>& script)
    {
        SettingsDir::writeFile(0, "[gps]\n" + gpsGroup);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        GPSConfigDialog dialog(nullptr, &links);
        // Set before the script runs, so it is in place for the first Detect or Test.
        dialog.setSampleWait(kDetectSampleWaitMs);
        dialog.Show();
        std::vector<wxComboBox*> boxes;
        WindowLookup::collect(&dialog, boxes);
        EXPECT_EQ(boxes.size(), 3u);
        // The boxes are known by position only. at() throws if there are fewer than three, where
        // an index would read past the end.
        enabled = boxes.at(0);
        port = boxes.at(1);
        rate = boxes.at(2);
        progress = WindowLookup::childOf<ProgressBar>(&dialog);
        picture = WindowLookup::childOf<wxStaticBitmap>(&dialog);
        window = &dialog;
        DialogTestSupport::ModalGuard guard(dialog, 120000);
        const int code = DialogTestSupport::runModal(dialog, [&] {
            script(dialog);
            // Reached with the dialog still modal when an assertion left the script early or the
            // script pressed no closing button.
            if (dialog.IsModal())
                dialog.EndModal(1);
        });
        EXPECT_FALSE(guard.fired) << "the script hung";
        // The dialog is destroyed when this function returns, so press() and searchOver() have no
        // window to work on outside a script.
        window = nullptr;
        return code;
    }
    void press(const wxString& label)
    {
        wxButton* button = WindowLookup::buttonLabelled(window, label);
        ASSERT_NE(button, nullptr);
        WindowLookup::press(button);
    }
    // Detect is locked while a search runs, so its enabled state serves as the end signal in the
    // waits.
    bool searchOver() const { return WindowLookup::buttonLabelled(window, "Detect")->IsEnabled(); }
    // The trace mixes entries of the form "record status port rate" with "count n". This picks the
    // records, one for each try handled.
    static std::vector<wxString> recordsOf(const GPSConfigDialog& dialog)
    {
        std::vector<wxString> out;
        for (const wxString& h : dialog.getHandled())
            if (h.StartsWith("record"))
                out.push_back(h);
        return out;
    }

    SettingsDir settingsDir;
    ProjectPictures pictures{DirHelper::DIR_ICONS, "icons/", {"icon_sat.png"}};
    // Message boxes are answered and counted; the dialog itself runs.
    DialogTestSupport::BoxAnswerer messageBoxes;
    GpsLinkCalls links;
    GPSConfigDialog* window = nullptr;
    wxComboBox* enabled = nullptr;
    wxComboBox* port = nullptr;
    wxComboBox* rate = nullptr;
    ProgressBar* progress = nullptr;
    wxStaticBitmap* picture = nullptr;
};

std::unique_ptr<GpsReceiverPersona> detectReceiverOn(PtyPair& pty, int rate)
{
    // The lambdas refer to the pty, so it must be declared before the receiver and outlive it. No
    // position is set here; the tests expect the one the receiver sends by default.
    return std::make_unique<GpsReceiverPersona>([&pty](const GpsReceiverPersona::Bytes& b) { return pty.send(b); },
                                                [&pty] { return pty.lineBaudRate(); }, rate);
}

// The two paths in the order the port box lists them.
std::vector<wxString> inBoxOrder(const PtyPair& a, const PtyPair& b)
{
    // The system hands out pty names, so the creation order says nothing about the box order.
    // /dev/pts/9 comes before /dev/pts/10 because the shorter name goes first.
    std::vector<wxString> names{a.path(), b.path()};
    std::stable_sort(names.begin(), names.end(), GPSConfigDialog2::comparePortNames);
    return names;
}
}

TEST_F(GPSConfigDialogTest, TheRateListAddsAStoredRateAndTheStoredPortIsOffered)
{
    listPorts({"COM10", "COM2"});
    // Created before run() so that it catches what is logged while the dialog collects its ports.
    LogCapture log;
    run("enabled=1\nport=com7\nbaudrate=31250\n", [&](GPSConfigDialog& dialog) {
        const wxArrayString& rates = dialog.getRateTexts();
        // Ten rates of the dialog's own plus the stored 31250, which is added after 115200 and not
        // sorted in by size.
        ASSERT_EQ(rates.size(), 11u);
        EXPECT_EQ(rates[0], "600");
        EXPECT_EQ(rates[9], "115200");
        EXPECT_EQ(rates[10], "31250");
        EXPECT_EQ(rate->GetValue(), "31250");
        // The stored name is sorted in among the listed ones here, whereas GPSConfigDialog2 puts
        // it at the end.
        ASSERT_EQ(port->GetCount(), 3u);
        EXPECT_EQ(port->GetString(0), "COM2");
        EXPECT_EQ(port->GetString(1), "com7");
        EXPECT_EQ(port->GetString(2), "COM10");
        EXPECT_EQ(port->GetValue(), "com7");
        // The search takes the rates in this order: the stored one last at every port.
        press("Detect");
        ASSERT_NE(dialog.getProcess(), nullptr);
        const wxArrayInt& tried = dialog.getProcess()->getRates();
        ASSERT_EQ(tried.size(), 11u);
        EXPECT_EQ(tried.back(), 31250);
        // Three ports times eleven rates: the stored port and the stored rate both count.
        EXPECT_EQ(dialog.getProcess()->getTotal(), 33u);
        press("Cancel");
        press("Close");
    });
    EXPECT_TRUE(log.contains("GPSConfigDialog::getComports() port name: com7"));
}

TEST_F(GPSConfigDialogTest, ASearchFindingNothingShowsEveryTryInOrderAndEndsAtAHundred)
{
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    const std::vector<wxString> ports = inBoxOrder(first, second);
    listPorts(ports);
    run("enabled=1\nport=" + ports[0].utf8_string() + "\nbaudrate=9600\n", [&](GPSConfigDialog& dialog) {
        press("Detect");
        EXPECT_FALSE(searchOver());
        ASSERT_TRUE(EventPump::until([&] { return searchOver(); }, 60000));
        // Each try leaves a record and then a running count that does not restart at the second
        // port. The trace goes from "record -2", the first port at 600 and "count 1" to the second
        // port at 115200 and "count 20". The ptys open but send nothing, which gives status -2.
        // The stored 9600 is already in the list, so there is no eleventh rate.
        std::vector<wxString> expected;
        int count = 0;
        for (const wxString& p : ports)
            for (const wxString& r : dialog.getRateTexts())
            {
                expected.push_back("record -2 " + p + " " + r);
                expected.push_back(wxString::Format("count %d", ++count));
            }
        EXPECT_EQ(dialog.getHandled(), expected);
        EXPECT_EQ(recordsOf(dialog).size(), 20u);
        EXPECT_DOUBLE_EQ(progress->getValue(), 100);
        EXPECT_EQ(dialog.getResultText(), "GPS not found");
        EXPECT_EQ(dialog.getStatusText(), "GPS not found on " + ports[1] + ", baudrate = 115200");
        EXPECT_FALSE(picture->GetBitmap().IsOk());
        EXPECT_FALSE(dialog.isFound());
        press("Close");
    });
}

TEST_F(GPSConfigDialogTest, WhatAReplacedSearchHandedOverIsDropped)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    listPorts({line.path()});
    run("enabled=1\nport=" + line.path() + "\nbaudrate=9600\n", [&](GPSConfigDialog& dialog) {
        press("Detect");
        // Kept to mark the record below as coming from the first search; the test never looks into
        // the object itself.
        GPSDetectProcess* replaced = dialog.getProcess();
        // Handed over by the first search and still queued when the second one starts.
        wxVariantHash record;
        record["sender"] = wxVariant(static_cast<void*>(replaced));
        // Status 0 is that of a find. If the sender were not checked, the dialog would report
        // COM99 as found and put it into the port box.
        record["status"] = wxVariant(0L);
        record["comport"] = wxVariant(wxString("COM99"));
        record["baudrate"] = wxVariant(4800L);
        record["position"] = wxVariant(wxString("stale"));
        dialog.notify(record);
        dialog.notify(77);
        press("Cancel");
        press("Detect");
        ASSERT_TRUE(EventPump::until([&] { return searchOver(); }, 60000));
        for (const wxString& handled : dialog.getHandled())
            EXPECT_FALSE(handled.Contains("COM99") || handled == "count 77") << handled;
        // One port at ten rates gives ten records, so a record left from the first search would
        // show up as an eleventh.
        EXPECT_EQ(recordsOf(dialog).size(), 10u) << "the second search's own tries only";
        EXPECT_FALSE(dialog.isFound());
        EXPECT_NE(port->GetValue(), "COM99");
        press("Close");
    });
}

// The GPS link stayed stopped after the dialog unless a find was saved with "yes", and the
// compass froze on its last heading: however the dialog ends, the link is started again and
// runs as the stored settings say.
TEST_F(GPSConfigDialogTest, AFindAtTheSecondPortsThirdRateAndTheLinksGivenBackHoweverItEnds)
{
    struct Case
    {
        const char* end;
        const char* enabledChoice;
        const char* storedEnabled;
    };
    // The settings start with enabled=1, so the Close case keeps what was stored, and only Save
    // with "no" changes it.
    const Case cases[] = {{"Save", "yes", "enabled=1"}, {"Close", "yes", "enabled=1"}, {"Save", "no", "enabled=0"}};
    for (const Case& c : cases)
    {
        PtyPair a;
        PtyPair b;
        ASSERT_TRUE(a.ok() && b.ok());
        const std::vector<wxString> ports = inBoxOrder(a, b);
        // The receiver goes on whichever pty the box lists second, so the search has to get
        // through the whole first port before it.
        PtyPair& receiverLine = ports[1] == a.path() ? a : b;
        auto receiver = detectReceiverOn(receiverLine, 2400);
        listPorts(ports);
        links.calls.clear();
        run("enabled=1\nport=" + ports[0].utf8_string() + "\nbaudrate=9600\n", [&](GPSConfigDialog& dialog) {
            press("Detect");
            ASSERT_TRUE(EventPump::until([&] { return searchOver(); }, 60000));
            const auto records = recordsOf(dialog);
            // Ten rates at the silent first port, then 600, 1200 and 2400 at the second.
            ASSERT_EQ(records.size(), 13u);
            EXPECT_EQ(records.back(), "record 0 " + ports[1] + " 2400");
            // A find moves the count from the 13th try straight to the total, 2 ports times 10
            // rates, which fills the progress bar.
            EXPECT_EQ(dialog.getHandled().back(), "count 20");
            EXPECT_TRUE(dialog.isFound());
            EXPECT_EQ(port->GetValue(), ports[1]);
            EXPECT_EQ(rate->GetValue(), "2400");
            EXPECT_DOUBLE_EQ(progress->getValue(), 100);
            EXPECT_EQ(dialog.getStatusText(), "GPS found on " + ports[1] + ", baudrate = 2400");
            EXPECT_EQ(dialog.getResultText(), "GPS found. Current position:\nN47.476208, E19.233717");
            ASSERT_TRUE(picture->GetBitmap().IsOk());
            EXPECT_TRUE(pictures.samePixels(picture->GetBitmap().ConvertToImage(), "icon_sat.png"));
            // SetSelection sends no event, so Save has to read the choice from the box itself.
            enabled->SetSelection(enabled->FindString(c.enabledChoice));
            press(c.end);
        });
        // There is no "ecu on" because the ECU link was not marked as connected. "gps on" is
        // called even when "no" is saved.
        EXPECT_EQ(links.calls, (std::vector<std::string>{"ecu off", "gps off", "gps on"}))
            << c.end << " " << c.enabledChoice;
        EXPECT_NE(SettingsDir::fileText(0).find(c.storedEnabled), std::string::npos) << c.end << " " << c.enabledChoice;
        EXPECT_TRUE(receiverLine.receive(1, 50).empty()) << "nothing is written to a port";
    }
}

TEST_F(GPSConfigDialogTest, CancelAndTheCloseBoxEndASearchAfterItsTry)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    listPorts({line.path()});
    links.connected = true;
    run("enabled=1\nport=" + line.path() + "\nbaudrate=9600\n", [&](GPSConfigDialog& dialog) {
        press("Detect");
        // Waits for one finished try, so the cancel falls in the middle of the search.
        ASSERT_TRUE(EventPump::until([&] { return !recordsOf(dialog).empty(); }, 10000));
        press("Cancel");
        // The process is gone as soon as the press returns. GPSConfigDialog2 differs here: it
        // keeps its search until the current try has ended.
        EXPECT_EQ(dialog.getProcess(), nullptr);
        EXPECT_EQ(dialog.getStatusText(), "Cancelled");
        EXPECT_EQ(dialog.getResultText(), "GPS not found");
        EXPECT_DOUBLE_EQ(progress->getValue(), 100);
        EXPECT_TRUE(searchOver());
        const size_t handled = dialog.getHandled().size();
        // Longer than two sample waits of 150, so a try still under way would have had time to
        // report.
        EventPump::forMs(400);
        EXPECT_EQ(dialog.getHandled().size(), handled) << "nothing comes after a cancel";

        // A fresh search starts; the close box cancels it before the dialog goes.
        press("Detect");
        ASSERT_TRUE(EventPump::until([&] { return !recordsOf(dialog).empty(); }, 10000));
        // The dialog is a local of run(), so closing it ends the modal loop but leaves the object
        // there to be checked.
        dialog.Close();
        EXPECT_EQ(dialog.getProcess(), nullptr);
        EXPECT_EQ(dialog.getStatusText(), "Cancelled");
    });
    // The ECU was up: it comes back; GPS starts again as stored, found or not.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"ecu off", "gps off", "ecu on", "gps on"}));
}

TEST_F(GPSConfigDialogTest, TestSamplesThePortOnceAndShowsThePosition)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    auto receiver = detectReceiverOn(line, 4800);
    listPorts({line.path()});
    run("enabled=1\nport=" + line.path() + "\nbaudrate=4800\n", [&](GPSConfigDialog& dialog) {
        press("Test");
        // Checked without pumping events, so the test has to be complete when the press returns.
        EXPECT_TRUE(dialog.isFound());
        EXPECT_EQ(dialog.getStatusText(), "GPS found on " + line.path() + ", baudrate = 4800");
        EXPECT_EQ(dialog.getResultText(), "GPS found. Current position:\nN47.476208, E19.233717");
        EXPECT_TRUE(picture->GetBitmap().IsOk());
        EXPECT_DOUBLE_EQ(progress->getValue(), 100);

        // The receiver at another rate, and a port that does not open.
        rate->SetSelection(rate->FindString("9600"));
        press("Test");
        EXPECT_FALSE(dialog.isFound());
        EXPECT_EQ(dialog.getStatusText(), line.path() + " is unavailable");
        EXPECT_EQ(dialog.getResultText(), "No GPS found");
        EXPECT_FALSE(picture->GetBitmap().IsOk());
        port->SetValue("/dev/ttyTB_NONE1");
        press("Test");
        EXPECT_EQ(dialog.getStatusText(), "/dev/ttyTB_NONE1 is unavailable");
        press("Close");
    });
}
