// The peak and minimum markers of the shipped Engine group's gauges while the user pauses the
// link to the simulated K5 under each window that pauses it, and after the link is back.
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "tools/firmware/SFloodDialog.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbSerialMode.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "ecusim/SampleEcuTools.h"
#include "ecusim/SampleFirmwareEcu.h"

#include "support/DialogTestSupport.h"
#include "support/MenuClicks.h"
#include "support/ShippedGroupsK5Window.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A window the user opens from the main window that pauses the ECU link while it works.
enum class Pause
{
    kGpsTest,
    kSdCard,
    kConfigDownload,
    kOrbelRevival,
    kSetOffline,
};

struct PausingWindow
{
    const char* what;
    Pause pause;
};

const PausingWindow kPausingWindows[] = {
    {"GPS Test", Pause::kGpsTest},
    {"SD card", Pause::kSdCard},
    {"Config Download", Pause::kConfigDownload},
    {"Orbel revival", Pause::kOrbelRevival},
    {"Set offline", Pause::kSetOffline},
};

// Names the ECU, lets the pausing windows run as the user sees them and says OK to the
// download's report; anything else asked is unexpected.
class PausingWindowAnswers : public NameTheEcuHook
{
protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        return box != nullptr && box->GetMessage().StartsWith("Config download completed successfully!") ? wxID_OK
                                                                                                        : wxID_NONE;
    }
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<GPSSettingsDialogBase*>(dialog) != nullptr || dynamic_cast<SDCardDialog*>(dialog) != nullptr ||
            dynamic_cast<SFloodDialog*>(dialog) != nullptr)
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};

// What a gauge's markers held.
struct Peaks
{
    bool held = false;
    double max = 0.0;
    double min = 0.0;
    bool operator==(const Peaks& other) const
    {
        return held == other.held && max == other.max && min == other.min;
    }
};

std::string describe(const Peaks& peaks)
{
    return peaks.held ? "(" + std::to_string(peaks.max) + ", " + std::to_string(peaks.min) + ")" : "(none)";
}

// A dialog's button as its click sends it.
void pressButton(wxButton* button)
{
    EXPECT_NE(button, nullptr);
    if (button != nullptr)
        WindowLookup::press(button);
}

// The GtkToolbar at or under a GTK widget; null without one.
void* gtkToolbarIn(void* widget)
{
    using MenuClicks::detail::gtk;
    struct List
    {
        void* data;
        List* next;
        List* prev;
    };
    auto toolbarType = gtk<unsigned long (*)()>("gtk_toolbar_get_type");
    auto containerType = gtk<unsigned long (*)()>("gtk_container_get_type");
    auto isA = gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto childrenOf = gtk<List* (*)(void*)>("gtk_container_get_children");
    auto freeList = gtk<void (*)(List*)>("g_list_free");
    if (widget == nullptr || !toolbarType || !containerType || !isA || !childrenOf || !freeList)
        return nullptr;
    if (isA(widget, toolbarType()))
        return widget;
    if (!isA(widget, containerType()))
        return nullptr;
    List* children = childrenOf(widget);
    void* found = nullptr;
    for (List* child = children; child != nullptr && found == nullptr; child = child->next)
        found = gtkToolbarIn(child->data);
    freeList(children);
    return found;
}

// A tool of a tool bar clicked through the X server: GTK keeps the bar's tools as items of
// its own, one for each of the bar's positions.
bool clickTool(wxToolBar* bar, int toolId)
{
    auto nthItem = MenuClicks::detail::gtk<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    void* toolbar = bar != nullptr ? gtkToolbarIn(bar->GetHandle()) : nullptr;
    const int position = bar != nullptr ? bar->GetToolPos(toolId) : wxNOT_FOUND;
    if (nthItem == nullptr || toolbar == nullptr || position == wxNOT_FOUND)
        return false;
    void* item = nthItem(toolbar, position);
    return item != nullptr && MenuClicks::detail::pointAt(item, true);
}

class MainFramePeakMarkersTest : public ShippedGroupsK5Window, public ::testing::WithParamInterface<PausingWindow>
{
protected:
    MainFramePeakMarkersTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr)
    {
        SDCardFileDownloader::resetListCache();
    }
    ~MainFramePeakMarkersTest() override
    {
        closeWindows();
        SDCardFileDownloader::resetListCache();
    }

    // The live gauges on screen; the multi-value graph keeps values of its own.
    static std::vector<QuorWidgetBase*> shownGauges()
    {
        std::vector<QuorWidgetBase*> widgets;
        std::vector<QuorWidgetBase*> shown;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted())
                WindowLookup::collect(window, widgets);
        for (QuorWidgetBase* widget : widgets)
            if (widget->IsShownOnScreen() && dynamic_cast<MultiValueGraph*>(widget) == nullptr)
                shown.push_back(widget);
        return shown;
    }
    static std::vector<QuorGaugeAgg*> needles()
    {
        std::vector<QuorGaugeAgg*> found;
        for (QuorWidgetBase* gauge : shownGauges())
            if (auto* needle = dynamic_cast<QuorGaugeAgg*>(gauge))
                found.push_back(needle);
        return found;
    }
    static bool allLive(bool live)
    {
        const std::vector<QuorWidgetBase*> gauges = shownGauges();
        if (gauges.empty())
            return false;
        for (QuorWidgetBase* gauge : gauges)
            if (gauge->isValueValid() != live)
                return false;
        return true;
    }
    // The peak labels a needle draws now.
    static std::vector<wxString> drawnPeakLabels(QuorGaugeAgg* needle)
    {
        wxBitmap bitmap(needle->GetSize());
        wxMemoryDC dc(bitmap);
        needle->render(dc);
        dc.SelectObject(wxNullBitmap);
        return needle->getLastPaint().peakLabels;
    }

    // The ECU answers every real-time request with that engine speed and manifold pressure, the
    // other channels 0, until told otherwise: the gauges settle on known readings.
    void engineAt(int rpm, int map)
    {
        SampleFirmwareEcu::Bytes data(SampleFirmwareEcu::kRealtimeLength - 2, 0);
        const int rpmAt = firmware.channelOffset("rpm");
        const int mapAt = firmware.channelOffset("map");
        ASSERT_GE(rpmAt, 0);
        ASSERT_GE(mapAt, 0);
        data[size_t(rpmAt)] = static_cast<uint8_t>(rpm >> 8);
        data[size_t(rpmAt) + 1] = static_cast<uint8_t>(rpm & 0xFF);
        ASSERT_TRUE(firmware.putChannel(data, "map", map));
        persona->megatune().setRealtimeSource([data](uint32_t) { return data; });
    }
    static QuorGaugeAgg* needleOf(const wxString& symbol)
    {
        for (QuorGaugeAgg* needle : needles())
            if (needle->getGroupProperties().name == symbol)
                return needle;
        return nullptr;
    }
    // The engine set there, and waited for until the speed's needle shows it and a few frames
    // more have come; what every needle reads then.
    std::map<wxString, double> settleAt(int rpm, int map)
    {
        engineAt(rpm, map);
        const bool shown = EventPump::until(
            [&] {
                QuorGaugeAgg* speed = needleOf("rpm");
                return speed != nullptr && speed->isValueValid() && speed->getValue() == rpm;
            },
            10000);
        EXPECT_TRUE(shown) << "the speed's needle at " << rpm;
        EventPump::forMs(600);
        std::map<wxString, double> readings;
        for (QuorGaugeAgg* needle : needles())
            readings[needle->getGroupProperties().name] = needle->getValue();
        return readings;
    }

    // Opens the window the user's way and pauses the link under it; `whilePaused` runs once
    // the gauges show the link gone, then the window is closed, and the link is given back.
    void pauseUnder(Pause pause, const std::function<void()>& whilePaused)
    {
        const auto untilPaused = [&] {
            const bool paused = EventPump::until([] { return allLive(false); }, 30000);
            EXPECT_TRUE(paused) << "the gauges still show values under the window";
            // Settled: what the pause does to the gauges is done.
            EventPump::forMs(500);
            whilePaused();
        };
        // Set as a window's script ends.
        bool ran = false;
        switch (pause)
        {
        case Pause::kGpsTest:
        {
            DialogTestSupport::WhenModal<GPSConfigDialog2> script([&](GPSConfigDialog2* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 90000);
                pressButton(WindowLookup::buttonLabelled(dialog, "Test"));
                untilPaused();
                // The test is done once Detect is free again.
                EventPump::until([&] { return WindowLookup::buttonLabelled(dialog, "Detect")->IsEnabled(); }, 60000);
                pressButton(WindowLookup::buttonLabelled(dialog, "Close"));
                EventPump::until([&] { return !dialog->IsModal(); }, 5000);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                ran = true;
            });
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"Preferences", "GPS Communication"}), "");
            ASSERT_TRUE(EventPump::until([&] { return ran; }, 120000)) << "no GPS window";
            break;
        }
        case Pause::kSdCard:
        {
            DialogTestSupport::WhenModal<SDCardDialog> script([&](SDCardDialog* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 120000);
                EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 60000);
                untilPaused();
                pressButton(dialog->getDownloadPanel()->getClose());
                EventPump::until([&] { return !dialog->IsModal(); }, 5000);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                ran = true;
            });
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "SD Card log", "Search SD files"}), "");
            ASSERT_TRUE(EventPump::until([&] { return ran; }, 120000)) << "no SD card window";
            break;
        }
        case Pause::kConfigDownload:
        {
            // The download runs on its own and gives the link back as it ends: the markers are
            // looked at on every tick the gauges show no value.
            bool seen = false;
            wxTimer look;
            look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (!allLive(false) || DialogTestSupport::insideAYield())
                    return;
                seen = true;
                whilePaused();
            });
            look.Start(20);
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config Download"}), "");
            EventPump::until([&] { return seen && allLive(true); }, 60000);
            look.Stop();
            EXPECT_TRUE(seen) << "the gauges never showed the link gone";
            break;
        }
        case Pause::kOrbelRevival:
        {
            DialogTestSupport::WhenModal<SFloodDialog> script([&](SFloodDialog* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 90000);
                untilPaused();
                pressButton(dynamic_cast<wxButton*>(wxWindow::FindWindowById(SFloodDialog::ID_CLOSE, dialog)));
                EventPump::until([&] { return !dialog->IsModal(); }, 5000);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                ran = true;
            });
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Orbel emergency revival"}), "");
            ASSERT_TRUE(EventPump::until([&] { return ran; }, 120000)) << "no revival window";
            break;
        }
        case Pause::kSetOffline:
        {
            TbTbSerialMode* button = nullptr;
            for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
                if (auto* serial = dynamic_cast<TbTbSerialMode*>(placed))
                    button = serial;
            ASSERT_NE(button, nullptr) << "the shipped tool bar has the online/offline button";
            ASSERT_TRUE(clickTool(button->getToolBar(), button->getToolId())) << "Set offline";
            untilPaused();
            ASSERT_TRUE(clickTool(button->getToolBar(), button->getToolId())) << "Set online";
            break;
        }
        }
    }

    PausingWindowAnswers answers;
    SampleEcuTools tools;
};
} // namespace

// After any pause of the link every needle's minimum read "-1000000", below its scale, and kept
// it once the link was back: the mark of a missing value had been taken as a reading. Under
// each window the markers keep what they held; with the link back they hold live readings only.
TEST_P(MainFramePeakMarkersTest, PeakMarkersHoldOnlyLiveReadingsThroughAPauseUnderTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    ASSERT_TRUE(EventPump::until([&] { return allLive(true) && needleOf("rpm") != nullptr; }, 20000)) << "live gauges";
    // A low reading from a reset, a high one, then the engine between them: each needle's
    // markers hold the high and the low, and both carry a label.
    const std::map<wxString, double> low = settleAt(1500, 40);
    for (QuorGaugeAgg* needle : needles())
        needle->resetPeaks();
    const std::map<wxString, double> high = settleAt(4500, 90);
    settleAt(3000, 60);
    struct Marked
    {
        wxWeakRef<QuorGaugeAgg> gauge;
        Peaks peaks;
    };
    std::map<wxString, Marked> expected;
    for (QuorGaugeAgg* needle : needles())
    {
        const wxString symbol = needle->getGroupProperties().name;
        ASSERT_EQ(low.count(symbol) + high.count(symbol), 2u) << symbol;
        expected[symbol] = Marked{needle, Peaks{true, high.at(symbol), low.at(symbol)}};
        ASSERT_EQ(describe(Peaks{needle->hasPeaks(), needle->getPeakMax(), needle->getPeakMin()}),
                  describe(expected[symbol].peaks))
            << symbol << " before the pause";
    }
    // A needle that lived through it holds what it held. One the window's end built anew holds
    // no live reading yet, or, with the link back, the engine's one reading since.
    const auto differences = [&](bool linkBack) {
        std::vector<std::string> found;
        for (const auto& want : expected)
        {
            QuorGaugeAgg* needle = want.second.gauge.get();
            const bool rebuilt = needle == nullptr;
            if (rebuilt)
                needle = needleOf(want.first);
            if (needle == nullptr)
                continue;
            const Peaks now{needle->hasPeaks(), needle->getPeakMax(), needle->getPeakMin()};
            Peaks wanted = want.second.peaks;
            if (rebuilt)
                wanted = linkBack ? Peaks{true, needle->getValue(), needle->getValue()} : Peaks{false, 0, 0};
            const bool same = rebuilt && !wanted.held ? !now.held : now == wanted;
            if (!same)
                found.push_back(want.first.ToStdString() + (rebuilt ? " (built anew)" : "") + ": " + describe(wanted) +
                                " wanted, " + describe(now) + " held");
        }
        return found;
    };

    std::vector<std::string> moved;
    pauseUnder(GetParam().pause, [&] {
        for (const std::string& difference : differences(false))
            moved.push_back(difference);
    });
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(moved.empty()) << "under the window " << moved.front();

    // The link back and the engine where it was: the markers hold live readings only, each
    // labelled with its reading where it stands apart from the value, nothing below the scale.
    ASSERT_TRUE(liveFramesResume());
    ASSERT_TRUE(EventPump::until([&] { return allLive(true) && needleOf("rpm") != nullptr; }, 10000))
        << "the gauges live again";
    EventPump::forMs(1000);
    const std::vector<std::string> after = differences(true);
    EXPECT_TRUE(after.empty()) << "with the link back " << after.front();
    for (const auto& want : expected)
    {
        SCOPED_TRACE(want.first.ToStdString());
        QuorGaugeAgg* needle = want.second.gauge.get();
        const bool rebuilt = needle == nullptr;
        if (rebuilt)
            needle = needleOf(want.first);
        ASSERT_NE(needle, nullptr);
        QUORGaugeDesc* descriptor = needle->getDescriptor();
        ASSERT_NE(descriptor, nullptr);
        const std::vector<wxString> labels = drawnPeakLabels(needle);
        if (!rebuilt)
            EXPECT_EQ(labels, (std::vector<wxString>{descriptor->formatValue(want.second.peaks.max),
                                                     descriptor->formatValue(want.second.peaks.min)}));
        else
            EXPECT_TRUE(labels.empty()) << labels.front();
        for (const wxString& label : labels)
            EXPECT_EQ(label.Find("-1000000"), wxNOT_FOUND) << "a marker reads " << label;
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The live history of the same ECU goes on through the pause: the records from before it stay,
// and the time axis goes on past where it was rather than starting again.
TEST_P(MainFramePeakMarkersTest, TheLiveHistoryGoesOnFromWhereItWasThroughAPauseUnderTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    const auto length = [] {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        return history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
    };
    const auto timeOf = [](int index) {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        const std::unique_ptr<DoubleHash> record = history ? history->getRecord(index) : nullptr;
        return record && record->count("time") ? (*record)["time"] : -1.0;
    };
    ASSERT_TRUE(EventPump::until([&] { return length() > 30; }, 20000)) << "live records";
    const double first = timeOf(0);
    int before = 0;
    double last = -1.0;
    pauseUnder(GetParam().pause, [&] {
        before = length();
        last = timeOf(before - 1);
    });
    if (HasFatalFailure())
        return;
    ASSERT_GT(before, 30);
    ASSERT_TRUE(liveFramesResume());
    ASSERT_TRUE(EventPump::until([&] { return length() > before + 10; }, 10000))
        << "the history holds " << length() << " records, " << before << " before the pause";
    EXPECT_DOUBLE_EQ(timeOf(0), first) << "the records from before the pause";
    EXPECT_GT(timeOf(length() - 1), last) << "the time axis went back";
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(PausingWindows, MainFramePeakMarkersTest, ::testing::ValuesIn(kPausingWindows),
                         [](const ::testing::TestParamInfo<PausingWindow>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });
