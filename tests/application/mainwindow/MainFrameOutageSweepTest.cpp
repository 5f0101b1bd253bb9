// Every live viewer of the running main window as its sources go and come back: the shipped
// gauge groups, both tables in grid and 3D, the warm-up curve, and a GPS compass and a route
// gauge added to the Engine page in edit mode, against the simulated K5 over TCP (stopped and
// started again on its port) and a GPS receiver on a pty driving due east, reporting 90.0.
#include "application/app/QuorTuneController.h"
#include "foundation/common/BuildVariant.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/CurveEditor.h"
#include "ecu/gps/GpsCommClient.h"
#include "viewers/gpsgauges/GPSCompassGauge.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/RTDataAquisition.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/TablePanel.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor3D.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbGPS.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/EngineRunningYesHook.h"
#include "support/EventPump.h"
#include "support/GaugeAddedByTheMenu.h"
#include "support/GroupPage.h"
#include "support/PixelColour.h"
#include "support/PtyPair.h"
#include "support/ScreenInput.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/StderrToFile.h"
#include "support/ToolkitComplaints.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const wxColour kArrowGreen(88, 160, 32);
// The receiver's course; the compass takes it from the positions.
const double kCourse = 90.0;

bool isGpsName(const wxString& name)
{
    return name == "latitudeDec" || name == "longitudeDec" || name == "course" || name.StartsWith("gps");
}

bool hasDigit(const wxString& text)
{
    for (const wxUniChar c : text)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

class MainFrameOutageSweepTest : public ShippedGroupsK5Window
{
protected:
    ~MainFrameOutageSweepTest() override
    {
        drive.Stop();
        watch.Stop();
        closeWindows();
        receiver.reset();
    }

    // One receiver cycle at the step's position on the line due east: GGA, then RMC with the
    // speed and the course over ground.
    static std::string cycleAt(int step)
    {
        const std::string position = GpsReceiverPersona::nmeaAngle(47.498, 2) + ",N," +
                                     GpsReceiverPersona::nmeaAngle(19.041 + 0.0004 * step, 3) + ",E";
        char course[16];
        std::snprintf(course, sizeof course, "%.1f", kCourse);
        return GpsReceiverPersona::sentence("GPGGA,160339.000," + position + ",1,08,1.1,164.1,M,41.0,M,,0000") +
               GpsReceiverPersona::sentence("GPRMC,160339.000,A," + position + ",20.0," + course + ",090715,,");
    }

    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        return groupPage(frame, title);
    }
    template <typename Viewer> std::vector<Viewer*> all() const
    {
        std::vector<Viewer*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, found);
        return found;
    }
    // The Tuning menu's row opened, and the control of the kind in its window.
    template <typename Control> Control* openTuning(const char* label)
    {
        Control* control = nullptr;
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tuning", label)) != wxNOT_FOUND; }, 10000))
            return control;
        const std::vector<Control*> before = all<Control>();
        command(item);
        EventPump::until(
            [&] {
                for (Control* one : all<Control>())
                    if (std::find(before.begin(), before.end(), one) == before.end())
                        control = one;
                return control != nullptr;
            },
            10000);
        return control;
    }

    // The green of the arrow on the compass as the screen shows it.
    static int arrowPixels(GPSCompassGauge* gauge)
    {
        const wxImage image = CanvasProbes::screenImage(gauge);
        return countNear(image, wxRect(image.GetSize()), kArrowGreen, 40);
    }

    // Everything that shows a live value, read as it is drawn; what is wrong for the sources'
    // states, or nothing. A viewer on a page not shown need not have a value, but must not show
    // one of a lost source.
    std::string wrongViewers(bool ecuLive, bool gpsLive, bool pixels) const
    {
        std::string wrong;
        for (QuorWidgetBase* widget : all<QuorWidgetBase>())
        {
            // The graph and the route gauge read several values of their own, checked below.
            if (dynamic_cast<MultiValueGraph*>(widget) != nullptr || widget == route)
                continue;
            const wxString name = widget->getSymbolName();
            const bool live = isGpsName(name) ? gpsLive : ecuLive;
            if (widget->isValueValid() && !live)
                wrong += " gauge " + name.ToStdString() + " shows a value;";
            else if (!widget->isValueValid() && live && widget->IsShownOnScreen())
                wrong += " gauge " + name.ToStdString() + " shows none;";
        }
#ifndef TUNEBENCH_SANITIZED
        // The sanitizer's tree is still taking in the records the link brought before it went.
        for (MultiValueGraph* graph : all<MultiValueGraph>())
            if (!ecuLive && graph->IsShownOnScreen() && graph->isInitialized() && !graph->showsWithdrawnValues())
                wrong += " the log graph's boxes show the last values;";
#endif
        for (QUORTableEditor* grid : grids)
            if (grid->hasMarkPoint() != ecuLive)
                wrong += ecuLive ? " no grid point;" : " grid point;";
        for (TableEditor3D* view : views)
        {
            const wxString line = view->markedLineText();
            if (hasDigit(line) != ecuLive || view->isMarkShown() != ecuLive)
                wrong += " 3D \"" + line.ToStdString() + "\";";
        }
        if (curveGraph->m_showCursor != ecuLive)
            wrong += ecuLive ? " no curve cursor;" : " curve cursor;";

        // The compass: the receiver's course while it streams, nothing without it.
        const wxString reading = compass->headingText();
        if (gpsLive && (!compass->hasHeading() || std::fabs(compass->getHeading() - kCourse) > 1.0))
            wrong += " compass \"" + reading.ToStdString() + "\" with the receiver at 90.0;";
        if (!gpsLive && (compass->hasHeading() || hasDigit(reading)))
            wrong += " compass \"" + reading.ToStdString() + "\" without the receiver;";
        if (pixels)
        {
            const int green = arrowPixels(compass);
            if ((green > 100) != gpsLive)
                wrong += " compass arrow of " + std::to_string(green) + " pixels;";
        }
        if (!gpsLive && route->position() != wxDefaultRealPoint)
            wrong += " route pointer without the receiver;";
        return wrong;
    }

    // Sampled every 100 ms for 10 s: what was wrong first, and in how many samples.
    std::string sweep(bool ecuLive, bool gpsLive)
    {
        int bad = 0;
        std::string first;
        const wxLongLong start = wxGetLocalTimeMillis();
        for (int sample = 0; sample < 100; ++sample)
        {
            const std::string now = wrongViewers(ecuLive, gpsLive, sample % 5 == 0);
            if (!now.empty() && bad++ == 0)
                first = "at " + std::to_string((wxGetLocalTimeMillis() - start).GetValue()) + " ms:" + now;
            EventPump::forMs(100);
        }
        return bad == 0 ? std::string() : std::to_string(bad) + " of 100 samples wrong, first " + first;
    }
    // Within 3 s everything shows both sources live, and stays so for a second after.
    std::string liveAgain()
    {
        std::string wrong;
        if (!EventPump::until([&] { return (wrong = wrongViewers(true, true, true)).empty(); }, 3000))
            return "not live within 3 s:" + wrong;
        int bad = 0;
        EventPump::until(
            [&] {
                const std::string now = wrongViewers(true, true, false);
                if (!now.empty() && bad++ == 0)
                    wrong = now;
                return false;
            },
            1000);
        return bad == 0 ? std::string() : "live, then" + wrong;
    }
    // Every 50 ms while the receiver streams, whatever else goes on (the ECU coming back, its
    // pages read, a download): the compass shows the receiver's course or nothing, never a
    // heading made up from anything else.
    void watchCompass()
    {
        if (!receiverStreams || compass == nullptr || !compass->hasHeading())
            return;
        if (std::fabs(compass->getHeading() - kCourse) > 1.0 && compassMadeUp.empty())
            compassMadeUp = compass->headingText().ToStdString() + " (" + phase + ")";
    }
    // The main tool bar's GPS tool, which switches the receiver's link off and on.
    void pressGpsTool()
    {
        TbTbGPS* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* gps = dynamic_cast<TbTbGPS*>(one))
                tool = gps;
        ASSERT_NE(tool, nullptr) << "the GPS tool of the main tool bar";
        wxCommandEvent press(wxEVT_MENU);
        tool->OnTool(press);
    }
    bool gpsReceiving() const { return frame->getController()->getGpsState() == GpsCommClient::GPS_DATA_RECEIVING; }

    // The ECU over TCP and the receiver on its pty, both streaming, the Engine page shown.
    void startWithBothSources()
    {
        ASSERT_TRUE(gpsLine.ok());
        receiver = std::make_unique<GpsReceiverPersona>(
            [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
            [this] { return gpsLine.lineBaudRate(); }, 4800, 1000);
        receiver->setCycle(cycleAt(step));
        drive.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { receiver->setCycle(cycleAt(++step)); });
        drive.Start(1000);
        ASSERT_TRUE(server.listenTcp()) << server.error();
        port = server.tcpPort();
        startWithSettings("port=COM2\n[gps]\nport=" + gpsLine.path() +
                          "\nbaudrate=4800\nenabled=1\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                          std::to_string(port) + "\ntimeout=200\n");
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online";
        ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
        frame->SetSize(wxRect(0, 0, 1280, 800));
        EventPump::forMs(500);
    }
    // The receiver silent, and its silence seen by the reading client.
    void silenceTheReceiver()
    {
        receiverStreams = false;
        receiver->silentAt(4800);
        ASSERT_TRUE(EventPump::until([&] { return !gpsReceiving(); }, 10000)) << "the receiver's silence not seen";
        EventPump::forMs(500);
    }

    // A window of the Tools menu and what it shows of the ECU's channels: its gauges, the
    // analyser's operating point; every other text of it is the user's or fixed.
    enum ToolShows
    {
        GAUGE,
        OPERATING_POINT,
        NO_READING,
        // The acquisition's counts per cell, which only the ECU's samples raise.
        SAMPLE_COUNTS,
        // The TPS wizard's reading page: its gauge, and the reading Next takes.
        TPS_READING,
    };
    struct ToolWindow
    {
        const char* label;
        ToolShows shows;
        wxTopLevelWindow* window;
        std::map<wxWindow*, wxString> texts;
        unsigned counted = 0;
    };
    static unsigned samplesOf(const ToolWindow& tool)
    {
        auto* acquisition = dynamic_cast<RTDataAquisition*>(tool.window);
        unsigned total = 0;
        for (int row = 0; row < acquisition->getGrid()->GetNumberRows(); ++row)
            for (int column = 0; column < acquisition->getGrid()->GetNumberCols(); ++column)
                total += acquisition->getCount(row, column);
        return total;
    }
    static std::map<wxWindow*, wxString> textsOf(wxWindow* window)
    {
        std::map<wxWindow*, wxString> texts;
        std::vector<wxStaticText*> labels;
        std::vector<wxTextCtrl*> fields;
        WindowLookup::collect(window, labels);
        WindowLookup::collect(window, fields);
        for (wxStaticText* label : labels)
            texts[label] = label->GetLabel();
        for (wxTextCtrl* field : fields)
            texts[field] = field->GetValue();
        return texts;
    }
    // The Tools menu's row opened: the one top-level window it added.
    wxTopLevelWindow* openTool(const char* label)
    {
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tools", label)) != wxNOT_FOUND; }, 10000))
            return nullptr;
        const wxWindowList before = wxTopLevelWindows;
        command(item);
        wxTopLevelWindow* opened = nullptr;
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (!before.Member(window) && window->IsShown() && !window->IsBeingDeleted())
                        opened = dynamic_cast<wxTopLevelWindow*>(window);
                return opened != nullptr;
            },
            10000);
        return opened;
    }
    // What the tool windows show that is wrong for the ECU's state, or nothing.
    std::string wrongTools(bool ecuLive) const
    {
        std::string wrong;
        for (const ToolWindow& tool : tools)
        {
            const std::string where = std::string(" ") + tool.label + ": ";
            if (tool.shows == OPERATING_POINT)
            {
                auto* analyzer = dynamic_cast<RTLiveAnalyzer*>(tool.window);
                if (analyzer->m_vePanel->hasOperatingPoint() != ecuLive)
                    wrong += where + (ecuLive ? "no operating point;" : "an operating point;");
                if (analyzer->m_zoomPanel->hasOperatingPoint() && !ecuLive)
                    wrong += where + "an operating point in the zoom;";
                continue;
            }
            if (tool.shows == SAMPLE_COUNTS)
            {
                if (!ecuLive && samplesOf(tool) != tool.counted)
                    wrong += where + std::to_string(samplesOf(tool) - tool.counted) + " samples counted;";
                continue;
            }
            if (tool.shows == TPS_READING)
            {
                // An 8-bit converter's reading.
                const int reading = dynamic_cast<TPSCalibrationWizard*>(tool.window)->getReadingPage(true)->getValue();
                if (reading < 0 || reading > 255)
                    wrong += where + "the reading taken is " + std::to_string(reading) + ";";
            }
            std::vector<QuorWidgetBase*> gauges;
            WindowLookup::collect(tool.window, gauges);
            if (tool.shows == GAUGE && gauges.empty())
                wrong += where + "no gauge;";
            for (QuorWidgetBase* gauge : gauges)
                if (gauge->isValueValid() != ecuLive)
                    wrong += where + "gauge " + gauge->getSymbolName().ToStdString() +
                             (ecuLive ? " shows none;" : " shows a value;");
            // A text that changed to a number is a reading.
            for (const auto& shown : textsOf(tool.window))
            {
                const auto then = tool.texts.find(shown.first);
                if ((then == tool.texts.end() || then->second != shown.second) && hasDigit(shown.second))
                    wrong += where + "\"" + shown.second.ToStdString() + "\";";
            }
        }
        return wrong;
    }
    std::string sweepTools(bool ecuLive)
    {
        for (ToolWindow& tool : tools)
            if (tool.shows == SAMPLE_COUNTS)
                tool.counted = samplesOf(tool);
        int bad = 0;
        std::string first;
        for (int sample = 0; sample < 100; ++sample)
        {
            const std::string now = wrongTools(ecuLive);
            if (!now.empty() && bad++ == 0)
                first = "at sample " + std::to_string(sample) + ":" + now;
            EventPump::forMs(100);
        }
        return bad == 0 ? std::string() : std::to_string(bad) + " of 100 samples wrong, first " + first;
    }
    std::string toolsLiveAgain()
    {
        std::string wrong;
        for (ToolWindow& tool : tools)
            if (tool.shows == SAMPLE_COUNTS)
                tool.counted = samplesOf(tool);
        const auto counting = [&] {
            for (const ToolWindow& tool : tools)
                if (tool.shows == SAMPLE_COUNTS && samplesOf(tool) == tool.counted)
                {
                    wrong += std::string(" ") + tool.label + ": no sample counted;";
                    return false;
                }
            return true;
        };
        if (!EventPump::until([&] { return (wrong = wrongTools(true)).empty() && counting(); }, 3000))
            return "not live within 3 s:" + wrong;
        return std::string();
    }

    std::vector<ToolWindow> tools;
    int port = 0;
    // The wizards run as the user sees them; the question of the changes on a return is
    // answered by Cancel where a test expects it.
    struct Answers : EngineRunningYesHook<TPSCalibrationWizard, WBO2CalibrationDialog>
    {
        bool changesAsked = false;
        int changesQuestions = 0;
        int answer(wxDialog* dialog) override
        {
            if (changesAsked && dialog->GetTitle() == "Config")
            {
                ++changesQuestions;
                return wxID_CANCEL;
            }
            return EngineRunningYesHook::answer(dialog);
        }
    };
    Answers dialogs;
    CanvasProbes::PointerLock pointer;
    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
    wxTimer drive;
    int step = 0;
    wxTimer watch;
    bool receiverStreams = false;
    std::string phase;
    std::string compassMadeUp;
    std::vector<QUORTableEditor*> grids;
    std::vector<TableEditor3D*> views;
    AggGraphControl* curveGraph = nullptr;
    GPSCompassGauge* compass = nullptr;
    GPSRouteGauge* route = nullptr;
};

// The menus' tool windows, a suite of its own to keep each one short.
class MainFrameToolWindowsOutageTest : public MainFrameOutageSweepTest
{
};
// Dev > "Data aquisition" (of the console build's menu) and the Tools menu's two modal wizards.
class MainFrameMenuWindowsOutageTest : public MainFrameOutageSweepTest
{
protected:
    MainFrameMenuWindowsOutageTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameMenuWindowsOutageTest() override { BuildVariant::setConsole(wasConsole); }
    const bool wasConsole;

    // The ECU lost and back.
    void loseTheEcu()
    {
        server.stop();
        EventPump::forMs(1000);
        EXPECT_EQ(sweepTools(false), "") << "the ECU lost";
        ASSERT_TRUE(server.listenTcp(port)) << server.error();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
        EXPECT_EQ(toolsLiveAgain(), "") << "the ECU back";
    }
};
} // namespace

// The ECU lost, the receiver lost (silent, and switched off), and both: sampled every 100 ms for 10 s once the loss is
// seen, no viewer shows a number of a lost source (the compass no heading and no arrow, the 3D
// view's "marked" line no numbers), the other source's stay live; back, everything is live
// within 3 s. While the receiver streams the compass never reads anything but its 90.0, through
// the ECU's outage and its return, which reads the ECU's pages again.
TEST_F(MainFrameOutageSweepTest, NoViewerShowsANumberOfALostSourceAndAllComeBack)
{
    ASSERT_TRUE(loaded) << firmware.error();
    auto errors = std::make_unique<StderrToFile>(writable.file("stderr.txt"));
    ASSERT_NO_FATAL_FAILURE(startWithBothSources());
    // The compass and the route gauge added to the Engine page, as a user adds them.
    GaugeCarrierAuiMDIChildFrame* engine = page("Engine");
    GaugeAddedByTheMenu::toggleEditMode(frame.get());
    EventPump::forMs(300);
    GaugeAddedByTheMenu::add(engine, "GPS Compass",
                             [&] { return WindowLookup::childOf<GPSCompassGauge>(engine) != nullptr; });
    GaugeAddedByTheMenu::add(
        engine, "GPS route", [&] { return WindowLookup::childOf<GPSRouteGauge>(engine) != nullptr; },
        wxSize(120, 120));
    GaugeAddedByTheMenu::toggleEditMode(frame.get());
    compass = WindowLookup::childOf<GPSCompassGauge>(engine);
    route = WindowLookup::childOf<GPSRouteGauge>(engine);
    ASSERT_NE(compass, nullptr) << "no compass added";
    ASSERT_NE(route, nullptr) << "no route gauge added";
    receiverStreams = true;
    phase = "opening the windows";
    watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watchCompass(); });
    watch.Start(50);

    for (const char* table : {"Fuel table (VE)", "Ignition advance"})
    {
        grids.push_back(openTuning<QUORTableEditor>(table));
        ASSERT_NE(grids.back(), nullptr) << table;
    }
    for (const char* table : {"Fuel table (VE) 3D", "Ignition advance 3D"})
    {
        views.push_back(openTuning<TableEditor3D>(table));
        ASSERT_NE(views.back(), nullptr) << table;
    }
    CurveEditor* curve = openTuning<CurveEditor>("Warm-up enrichment");
    ASSERT_NE(curve, nullptr);
    curveGraph = curve->getGraph();
    // The main window on top again, so that the compass is on the screen to be read.
    frame->Raise();
    EventPump::forMs(500);
    std::string wrong;
    ASSERT_TRUE(EventPump::until([&] { return (wrong = wrongViewers(true, true, true)).empty(); }, 15000)) << wrong;

    // The ECU stopped: its loss is seen by the live-frame watch (0.7 s and a pass).
    phase = "the ECU lost";
    server.stop();
    EventPump::forMs(1000);
    EXPECT_EQ(sweep(false, true), "") << "the ECU lost";
    phase = "the ECU back";
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_EQ(liveAgain(), "") << "the ECU back";

    // The receiver silent: its loss is seen once the reading client's silence runs out.
    ASSERT_NO_FATAL_FAILURE(silenceTheReceiver());
    EXPECT_EQ(sweep(true, false), "") << "the receiver lost";
    receiver->silentAt(-1);
    ASSERT_TRUE(EventPump::until([&] { return gpsReceiving(); }, 10000)) << "the receiver not heard again";
    EXPECT_EQ(liveAgain(), "") << "the receiver back";
    receiverStreams = true;
    phase = "the receiver back";

    // GPS switched off by the main tool bar's GPS tool, and on again.
    receiverStreams = false;
    ASSERT_NO_FATAL_FAILURE(pressGpsTool());
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isGPSRunning(); }, 10000)) << "GPS not off";
    EventPump::forMs(500);
    EXPECT_EQ(sweep(true, false), "") << "GPS off";
    ASSERT_NO_FATAL_FAILURE(pressGpsTool());
    ASSERT_TRUE(EventPump::until([&] { return gpsReceiving(); }, 10000)) << "GPS not on again";
    EXPECT_EQ(liveAgain(), "") << "GPS on again";
    receiverStreams = true;
    phase = "GPS on again";

    // Both.
    receiverStreams = false;
    receiver->silentAt(4800);
    server.stop();
    ASSERT_TRUE(EventPump::until([&] { return !gpsReceiving(); }, 10000)) << "the receiver's silence not seen";
    EventPump::forMs(500);
    EXPECT_EQ(sweep(false, false), "") << "both lost";
    receiver->silentAt(-1);
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online() && gpsReceiving(); }, 30000)) << "not back";
    EXPECT_EQ(liveAgain(), "") << "both back";
    EXPECT_EQ(compassMadeUp, "") << "a heading the receiver never gave";
    errors.reset();
    EXPECT_EQ(toolkitComplaints(TempDir::readText(writable.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The windows of the Tools menu that show the ECU's channels, open together: the TPS and the
// WBO2 calibration with their gauges, the ignition and idle valve locks with theirs, the idle
// control and the tachometer lock (no reading of their own), and the live VE analyser running.
// The ECU lost, and both it and the receiver, sampled every 100 ms for 10 s: none shows a number
// of the ECU, nor counts a sample; the receiver alone lost, they all stay live; each live again
// within 3 s of the return.
TEST_F(MainFrameToolWindowsOutageTest, NoToolWindowShowsANumberOfALostEcu)
{
    ASSERT_TRUE(loaded) << firmware.error();
    auto errors = std::make_unique<StderrToFile>(writable.file("stderr.txt"));
    ASSERT_NO_FATAL_FAILURE(startWithBothSources());
    const struct
    {
        const char* label;
        ToolShows shows;
    } rows[] = {
        {"TPS Calibration", GAUGE},   {"WBO2 Calibration", GAUGE}, {"Ignition Lock", GAUGE},
        {"IAC Lock", GAUGE},          {"IAC Control", NO_READING}, {"Tachometer Lock", NO_READING},
        {"Live VE analyzer", OPERATING_POINT},
    };
    for (const auto& row : rows)
    {
        wxTopLevelWindow* window = openTool(row.label);
        ASSERT_NE(window, nullptr) << row.label;
        EventPump::forMs(300);
        tools.push_back({row.label, row.shows, window, textsOf(window)});
    }
    auto* analyzer = dynamic_cast<RTLiveAnalyzer*>(tools.back().window);
    ASSERT_NE(analyzer, nullptr);
    ASSERT_TRUE(ScreenInput::clickOn(analyzer->m_controlPanel->m_liveAnalyzerToggle));
    ASSERT_TRUE(EventPump::until([&] { return analyzer->m_controlPanel->m_liveAnalyzerToggle->GetValue(); }, 5000))
        << "the analysis not started";
    // The analyser's counters and message are its own: only its operating point is a reading.
    std::string wrong;
    ASSERT_TRUE(EventPump::until([&] { return (wrong = wrongTools(true)).empty(); }, 15000)) << wrong;

    server.stop();
    EventPump::forMs(1000);
    const int counted = analyzer->m_totalCount;
    EXPECT_EQ(sweepTools(false), "") << "the ECU lost";
    EXPECT_EQ(analyzer->m_totalCount, counted) << "no sample without the ECU";
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
    EXPECT_EQ(toolsLiveAgain(), "") << "the ECU back";

    ASSERT_NO_FATAL_FAILURE(silenceTheReceiver());
    EXPECT_EQ(sweepTools(true), "") << "the receiver lost";
    receiver->silentAt(-1);
    ASSERT_TRUE(EventPump::until([&] { return gpsReceiving(); }, 10000)) << "the receiver not heard again";
    EXPECT_EQ(toolsLiveAgain(), "") << "the receiver back";

    server.stop();
    ASSERT_NO_FATAL_FAILURE(silenceTheReceiver());
    EXPECT_EQ(sweepTools(false), "") << "both lost";
    receiver->silentAt(-1);
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online() && gpsReceiving(); }, 30000)) << "not back";
    EXPECT_EQ(toolsLiveAgain(), "") << "both back";

    errors.reset();
    EXPECT_EQ(toolkitComplaints(TempDir::readText(writable.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The acquisition counting, with the TPS wizard on its open-throttle reading page over it: the
// ECU lost, the receiver lost, and both, sampled every 100 ms for 10 s: no sample counted nor
// gauge reading of a lost ECU, and the reading Next would take stays one the sensor gave; then
// the WBO2 wizard through the ECU's loss. Each live again within 3 s of the return.
TEST_F(MainFrameMenuWindowsOutageTest, NoMenuWindowShowsANumberOfALostEcu)
{
    ASSERT_TRUE(loaded) << firmware.error();
    auto errors = std::make_unique<StderrToFile>(writable.file("stderr.txt"));
    ASSERT_NO_FATAL_FAILURE(startWithBothSources());
    int item = wxNOT_FOUND;
    ASSERT_TRUE(EventPump::until([&] { return (item = menuItem("Dev", "Data aquisition")) != wxNOT_FOUND; }, 10000));
    wxTopLevelWindow* opened = nullptr;
    {
        const wxWindowList before = wxTopLevelWindows;
        command(item);
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (!before.Member(window) && window->IsShown() && dynamic_cast<RTDataAquisition*>(window))
                        opened = static_cast<wxTopLevelWindow*>(window);
                return opened != nullptr;
            },
            10000);
    }
    auto* acquisition = dynamic_cast<RTDataAquisition*>(opened);
    ASSERT_NE(acquisition, nullptr) << "no acquisition window";
    ASSERT_TRUE(ScreenInput::clickOn(acquisition->getStartButton()));
    ASSERT_TRUE(EventPump::until([&] { return acquisition->isAcquiring(); }, 5000)) << "the acquisition not started";
    tools.push_back({"Data aquisition", SAMPLE_COUNTS, acquisition, {}});
    ASSERT_TRUE(EventPump::until([&] { return samplesOf(tools.back()) > 0; }, 10000)) << "no sample counted";

    bool tpsRan = false;
    {
        DialogTestSupport::WhenModal<TPSCalibrationWizard> driving([&](TPSCalibrationWizard* wizard) {
            tpsRan = true;
            DialogTestSupport::ModalGuard guard(*wizard, 80000);
            EXPECT_TRUE(ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)));
            EXPECT_TRUE(EventPump::until([&] { return wizard->getPageIndex() == 1; }, 5000)) << "no reading page";
            EventPump::forMs(300);
            tools.push_back({"TPS Calibration Wizard", TPS_READING, wizard, textsOf(wizard)});
            // The wizard's open limits are changes of the ECU's image: each return of the ECU asks
            // of them.
            dialogs.changesAsked = true;
            std::string wrong;
            EXPECT_TRUE(EventPump::until([&] { return (wrong = wrongTools(true)).empty(); }, 15000)) << wrong;
            loseTheEcu();
            if (!HasFatalFailure())
            {
                silenceTheReceiver();
                EXPECT_EQ(sweepTools(true), "") << "the receiver lost";
                receiver->silentAt(-1);
                EXPECT_TRUE(EventPump::until([&] { return gpsReceiving(); }, 10000)) << "the receiver not heard again";
                EXPECT_EQ(toolsLiveAgain(), "") << "the receiver back";
                server.stop();
                silenceTheReceiver();
                EXPECT_EQ(sweepTools(false), "") << "both lost";
                receiver->silentAt(-1);
                EXPECT_TRUE(server.listenTcp(port)) << server.error();
                EXPECT_TRUE(EventPump::until([&] { return online() && gpsReceiving(); }, 30000)) << "not back";
                EXPECT_EQ(toolsLiveAgain(), "") << "both back";
            }
            tools.pop_back();
            EXPECT_EQ(dialogs.changesQuestions, 2) << "the changes asked of on each return of the ECU";
            wizard->Close();
        });
        command(menuItem("Tools", "TPS Calibration Wizard"));
    }
    EXPECT_TRUE(tpsRan) << "the TPS wizard not shown";
    ASSERT_FALSE(HasFatalFailure());

    bool wbo2Ran = false;
    {
        DialogTestSupport::WhenModal<WBO2CalibrationDialog> driving([&](WBO2CalibrationDialog* dialog) {
            wbo2Ran = true;
            DialogTestSupport::ModalGuard guard(*dialog, 60000);
            EventPump::forMs(300);
            tools.push_back({"WBO2 Calibration (new)", GAUGE, dialog, textsOf(dialog)});
            std::string wrong;
            EXPECT_TRUE(EventPump::until([&] { return (wrong = wrongTools(true)).empty(); }, 15000)) << wrong;
            loseTheEcu();
            // The changes the TPS wizard left, the question being cancelled, are asked of again.
            EXPECT_EQ(dialogs.changesQuestions, 3) << "the changes asked of on the return";
            dialogs.changesAsked = false;
            tools.pop_back();
            dialog->EndModal(wxID_CANCEL);
        });
        command(menuItem("Tools", "WBO2 Calibration (new)"));
    }
    EXPECT_TRUE(wbo2Ran) << "the WBO2 wizard not shown";

    errors.reset();
    EXPECT_EQ(toolkitComplaints(TempDir::readText(writable.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
