#include "tuning/sparktest/AudioPanel.h"

#include "PanelWindow.h"

#include "ecu/eculink/InputEvent.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/Main_Pulse_train.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace
{
template <typename T>
T* control(wxWindow* panel, int id)
{
    return dynamic_cast<T*>(wxWindow::FindWindowById(id, panel));
}

std::vector<std::string> items(wxComboBox* box)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        texts.push_back(box->GetString(i).ToStdString());
    return texts;
}

class AudioPanelPagesTest : public PanelWindow
{
protected:
    void press(int id)
    {
        wxWindow* button = wxWindow::FindWindowById(id, panel);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    void choose(int id, int item)
    {
        auto* box = control<wxComboBox>(panel, id);
        ASSERT_NE(box, nullptr);
        box->SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, id);
        event.SetEventObject(box);
        event.SetInt(item);
        box->ProcessWindowEvent(event);
    }
    void enterType(const wxString& text)
    {
        auto* box = control<wxComboBox>(panel, AudioPanel::ID_TRIGGER_TYPE);
        box->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, AudioPanel::ID_TRIGGER_TYPE);
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    void scroll(int id, int position)
    {
        auto* slider = control<wxSlider>(panel, id);
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, id, position);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }
    void toggle(int id, bool down)
    {
        auto* button = control<wxToggleButton>(panel, id);
        button->SetValue(down);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, id);
        event.SetEventObject(button);
        event.SetInt(down);
        button->ProcessWindowEvent(event);
    }
    bool enabled(int id) { return wxWindow::FindWindowById(id, panel)->IsEnabled(); }
    // A new panel over the stored "/audio" text and this card.
    void rebuildPanel(const std::string& audioGroup)
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        // The settings object reads its file once: a fresh one reads the new text.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        settings.writeFile(0, "[audio]\n" + audioGroup);
        SetUp();
    }
    SignalGen& generator() { return controller()->getSignalGen(); }
};

// Playback device 0, recording device 1, full-duplex 2, one with neither direction 3, a
// second playback device 4 (the default output) and a second recorder 5 (the default input).
class AudioPanelDevicesTest : public AudioPanelPagesTest
{
protected:
    void SetUp() override
    {
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic", 2, 0),
                            FakeAudioBackend::device("Duplex", 2, 2), FakeAudioBackend::device("Dead", 0, 0),
                            FakeAudioBackend::device("Headphones", 0, 2), FakeAudioBackend::device("Line in", 2, 0)},
                           4, 5);
        AudioPanelPagesTest::SetUp();
    }
};
} // namespace

TEST_F(AudioPanelPagesTest, NewPanelBuildsC001At1000RpmFullVolumeAndTheStoredRate)
{
    rebuildPanel("sampleRate=48000\n");
    EXPECT_EQ(control<wxComboBox>(panel, AudioPanel::ID_TRIGGER_TYPE)->GetValue(), "c001");
    EXPECT_STREQ(generator().typeCode(), "c001");
    EXPECT_EQ(generator().targetRpm(), 1000);
    EXPECT_DOUBLE_EQ(generator().currentAmplitude(), 1.0);
    EXPECT_DOUBLE_EQ(generator().getSampleRate(), 48000);
    EXPECT_EQ(control<wxComboBox>(panel, AudioPanel::ID_SAMPLE_RATE)->GetValue(), "48000");
    // Every slider's position is in force from the start.
    EXPECT_NEAR(generator().rpmStepLimit(), 1.0 / 48000, 1e-12);
    EXPECT_DOUBLE_EQ(generator().secondaryTriggerPosition(), 15);
    EXPECT_EQ(generator().fluctuation_percent.load(), 0);
    EXPECT_TRUE(controller()->isStreamOpen()) << "opened, not started";
    EXPECT_FALSE(backend.state->running);
    EXPECT_TRUE(enabled(AudioPanel::ID_PLAY_BUTTON));
    EXPECT_FALSE(enabled(AudioPanel::ID_STOP_BUTTON));
}

TEST_F(AudioPanelPagesTest, PagesControlsCodesAndRanges)
{
    auto* notebook = dynamic_cast<wxNotebook*>(panel->GetChildren().GetFirst()->GetData());
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "Live Playback");
    EXPECT_EQ(notebook->GetPageText(1), "Audio I/O");
    for (int id = 1000; id <= 1014; ++id)
        EXPECT_NE(wxWindow::FindWindowById(id, panel), nullptr) << id;
    EXPECT_EQ(items(control<wxComboBox>(panel, AudioPanel::ID_TRIGGER_TYPE)),
              (std::vector<std::string>{"c001", "c004", "c008", "c010", "c024", "c270", "m031", "m111", "m171", "m351",
                                        "m582", "m631", "f000", "e324", "s060", "s362", "l008", "g582"}));
    const struct
    {
        int id, maximum, position;
    } sliders[] = {{1001, 12000, 1000}, {1002, 1000, 1000}, {1003, 10000, 1}, {1004, 360, 345}, {1014, 100, 0}};
    for (const auto& row : sliders)
    {
        auto* slider = control<wxSlider>(panel, row.id);
        ASSERT_NE(slider, nullptr) << row.id;
        EXPECT_EQ(slider->GetMin(), 0) << row.id;
        EXPECT_EQ(slider->GetMax(), row.maximum) << row.id;
        EXPECT_EQ(slider->GetValue(), row.position) << row.id;
    }
    EXPECT_EQ(items(control<wxComboBox>(panel, AudioPanel::ID_SAMPLE_RATE)),
              (std::vector<std::string>{"44100", "48000", "96000"}));
}

TEST_F(AudioPanelPagesTest, EnterRebuildsLikeAChoiceAndOnlyCodesAreTaken)
{
    choose(AudioPanel::ID_TRIGGER_TYPE, 10);
    EXPECT_STREQ(generator().typeCode(), "m582");
    scroll(AudioPanel::ID_RPM_SLIDER, 3000);
    scroll(AudioPanel::ID_VOLUME_SLIDER, 250);
    enterType("s362");
    EXPECT_STREQ(generator().typeCode(), "s362");
    EXPECT_DOUBLE_EQ(generator().currentRpm(), 3000) << "a rebuild starts at the slider's rpm";
    EXPECT_DOUBLE_EQ(generator().currentAmplitude(), 0.25);
    EXPECT_FALSE(backend.state->running) << "a rebuild starts nothing";

    auto* hint = dynamic_cast<wxStaticText*>(
        control<wxComboBox>(panel, AudioPanel::ID_TRIGGER_TYPE)->GetParent()->GetChildren().GetLast()->GetData());
    for (const char* text : {"s36", "s3622", "sine", "362s", "", "s3\xc3\xa4" "2"})
    {
        enterType(wxString::FromUTF8(text));
        EXPECT_STREQ(generator().typeCode(), "s362") << text;
        ASSERT_NE(hint, nullptr);
        EXPECT_NE(hint->GetLabel().Find("three digits"), wxNOT_FOUND) << text;
    }
    enterType("g582");
    EXPECT_STREQ(generator().typeCode(), "g582");
    EXPECT_TRUE(hint->GetLabel().empty());
}

TEST_F(AudioPanelPagesTest, SlidersAndMutesDriveTheGenerator)
{
    scroll(AudioPanel::ID_RPM_MAX_CLIMB_SLIDER, 4410);
    EXPECT_NEAR(generator().rpmStepLimit(), 0.1, 1e-12);
    scroll(AudioPanel::ID_SEC_TRIGGER_POS_SLIDER, 90);
    EXPECT_DOUBLE_EQ(generator().secondaryTriggerPosition(), 270);
    scroll(AudioPanel::ID_FLUCTUATING_SLIDER, 55);
    EXPECT_EQ(generator().fluctuation_percent.load(), 55);
    scroll(AudioPanel::ID_RPM_SLIDER, 6500);
    EXPECT_EQ(generator().targetRpm(), 6500);

    toggle(AudioPanel::ID_MUTE_SECONDARY, true);
    EXPECT_FALSE(generator().mute_primary.load());
    EXPECT_TRUE(generator().mute_secondary.load());
    toggle(AudioPanel::ID_MUTE_PRIMARY, true);
    toggle(AudioPanel::ID_MUTE_SECONDARY, false);
    EXPECT_TRUE(generator().mute_primary.load());
    EXPECT_FALSE(generator().mute_secondary.load());

    // A rebuild keeps the climb limit the slider shows.
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_NEAR(generator().rpmStepLimit(), 0.1, 1e-12);
    press(AudioPanel::ID_STOP_BUTTON);
}

TEST_F(AudioPanelPagesTest, PlayStopAndRateChoices)
{
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_TRUE(backend.state->running);
    EXPECT_FALSE(enabled(AudioPanel::ID_PLAY_BUTTON));
    EXPECT_TRUE(enabled(AudioPanel::ID_STOP_BUTTON));

    // While playing: restarted at the new rate, the buttons still say playing.
    choose(AudioPanel::ID_SAMPLE_RATE, 1);
    EXPECT_EQ(settings.fileText(0), "[audio]\ninputDevice=0\noutputDevice=0\nsampleRate=48000\n");
    EXPECT_TRUE(backend.state->running);
    EXPECT_EQ(backend.state->opened.back().sampleRate, 48000);
    EXPECT_DOUBLE_EQ(generator().getSampleRate(), 48000);
    EXPECT_FALSE(enabled(AudioPanel::ID_PLAY_BUTTON));

    press(AudioPanel::ID_STOP_BUTTON);
    EXPECT_FALSE(backend.state->running);
    EXPECT_FALSE(controller()->isProducerRunning());
    EXPECT_TRUE(enabled(AudioPanel::ID_PLAY_BUTTON));
    EXPECT_FALSE(enabled(AudioPanel::ID_STOP_BUTTON));

    // While stopped: stored, nothing starts.
    choose(AudioPanel::ID_SAMPLE_RATE, 2);
    EXPECT_EQ(controller()->getSampleRate(), 96000);
    EXPECT_FALSE(backend.state->running);
    EXPECT_FALSE(controller()->isProducerRunning());
    EXPECT_TRUE(enabled(AudioPanel::ID_PLAY_BUTTON));
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_EQ(backend.state->opened.back().sampleRate, 96000);
    press(AudioPanel::ID_STOP_BUTTON);
}

TEST_F(AudioPanelPagesTest, StoredRateNotOfferedShows44100)
{
    rebuildPanel("sampleRate=22050\n");
    EXPECT_EQ(control<wxComboBox>(panel, AudioPanel::ID_SAMPLE_RATE)->GetValue(), "44100");
    EXPECT_EQ(controller()->getSampleRate(), 22050) << "the stored rate is kept";
}

TEST_F(AudioPanelDevicesTest, ListsCarryTheirDevicesAndPreselectTheStoredOnes)
{
    EXPECT_EQ(items(control<wxComboBox>(panel, AudioPanel::ID_OUTPUT_DEVICE)),
              (std::vector<std::string>{"Speakers id : 0", "Duplex id : 2 (fullduplex)", "Headphones id : 4"}));
    EXPECT_EQ(items(control<wxComboBox>(panel, AudioPanel::ID_INPUT_DEVICE)),
              (std::vector<std::string>{"Mic id : 1", "Duplex id : 2 (fullduplex)", "Line in id : 5"}));
    EXPECT_EQ(panel->getOutputDeviceIds(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(panel->getInputDeviceIds(), (std::vector<int>{1, 2, 5}));

    const struct
    {
        const char* stored;
        const char* output;
        const char* input;
    } rows[] = {
        {"outputDevice=-1\ninputDevice=-1\n", "Headphones id : 4", "Line in id : 5"},
        {"outputDevice=2\ninputDevice=2\n", "Duplex id : 2 (fullduplex)", "Duplex id : 2 (fullduplex)"},
        {"outputDevice=4\ninputDevice=1\n", "Headphones id : 4", "Mic id : 1"},
        // Gone, or lacking that direction: the first item.
        {"outputDevice=9\ninputDevice=3\n", "Speakers id : 0", "Mic id : 1"},
        {"outputDevice=1\ninputDevice=0\n", "Speakers id : 0", "Mic id : 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        rebuildPanel(row.stored);
        EXPECT_EQ(control<wxComboBox>(panel, AudioPanel::ID_OUTPUT_DEVICE)->GetValue(), row.output);
        EXPECT_EQ(control<wxComboBox>(panel, AudioPanel::ID_INPUT_DEVICE)->GetValue(), row.input);
    }
}

TEST_F(AudioPanelDevicesTest, ChoosingADeviceStoresItsIndex)
{
    LogCapture log;
    choose(AudioPanel::ID_OUTPUT_DEVICE, 1);
    EXPECT_EQ(controller()->getSelectedOutputDevice(), 2);
    EXPECT_TRUE(log.contains("AudioPanel::OnAudioOutputSelected() out Duplex id : 2 (fullduplex)"));
    choose(AudioPanel::ID_INPUT_DEVICE, 2);
    EXPECT_EQ(controller()->getSelectedInputDevice(), 5);
    EXPECT_EQ(settings.fileText(0), "[audio]\ninputDevice=5\noutputDevice=2\nsampleRate=44100\n");
    // The next open of a closed stream takes it.
    press(AudioPanel::ID_PLAY_BUTTON);
    press(AudioPanel::ID_STOP_BUTTON);
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_EQ(backend.state->opened.back().outputDevice, 2);
    press(AudioPanel::ID_STOP_BUTTON);
}

TEST_F(AudioPanelPagesTest, FailingDeviceListLeavesOutTheDevicePage)
{
    frame->Destroy();
    wxTheApp->ProcessIdle();
    backend.state->failAt = FakeAudioBackend::Step::List;
    LogCapture log;
    SetUp();
    backend.state->failAt = FakeAudioBackend::Step::None;
    EXPECT_TRUE(log.contains("AudioPanel::createAuidoIOPanel: Invalid device"));
    auto* notebook = dynamic_cast<wxNotebook*>(panel->GetChildren().GetFirst()->GetData());
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetPageText(0), "Live Playback");
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_TRUE(backend.state->running) << "playback works on the stored devices";
    press(AudioPanel::ID_STOP_BUTTON);
}

TEST_F(AudioPanelPagesTest, PulseTrainReceiverIsMadeOnceAndHandsOnPulseTrainsOnly)
{
    LogCapture log;
    press(AudioPanel::ID_PULSE_TRAIN_BUTTON);
    Main_Pulse_train* receiver = panel->getPulseTrain();
    ASSERT_NE(receiver, nullptr);
    press(AudioPanel::ID_PULSE_TRAIN_BUTTON);
    EXPECT_EQ(panel->getPulseTrain(), receiver);
    EXPECT_EQ(log.count("AudioPanel::OnPulseTrainButton"), 2u);

    SignalProcessThread* analysis = controller()->getSignalInput()->getSignalThread();
    ASSERT_NE(analysis, nullptr);
    const struct
    {
        uint8_t type;
        unsigned pulseTrains;
        size_t pings;
    } rows[] = {{128, 1, 0}, {128, 2, 0}, {1, 2, 1}, {7, 2, 1}, {144, 2, 1}};
    for (const auto& row : rows)
    {
        InputEvent event;
        event.setPacket(VORUPacket(0, row.type, 0));
        receiver->ProcessEvent(event);
        EXPECT_EQ(analysis->getPulseTrainCount(), row.pulseTrains) << int(row.type);
        EXPECT_EQ(log.count("MyFrame::OnInput() - Voru::PING"), row.pings) << int(row.type);
    }
}

namespace
{
// The values of every push the analysis makes through the controller's manager.
class PulseTrainResultViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override { pushes.push_back((*values)["rpm"]); }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    std::vector<double> pushes;
};
}

TEST_F(AudioPanelPagesTest, PulseTrainsThroughTheReceiverBecomeSpeedAndPhaseForTheViewers)
{
    enterType("m582");
    press(AudioPanel::ID_PULSE_TRAIN_BUTTON);
    Main_Pulse_train* receiver = panel->getPulseTrain();
    ASSERT_NE(receiver, nullptr);
    RTDataMgrFacade* manager = controller()->getDataMgr();
    PulseTrainResultViewer viewer;
    manager->registerViewer(&viewer);

    // Secondary pulses rising at 1000, 3000 and 5000, a spark rising 500 after the last fall.
    const uint8_t entries[][4] = {{0, 0x03, 0xE8, 0x08}, {0, 0x03, 0xF2, 0x00}, {0, 0x0B, 0xB8, 0x08},
                                  {0, 0x0B, 0xC2, 0x00}, {0, 0x13, 0x88, 0x08}, {0, 0x13, 0x92, 0x00},
                                  {0, 0x15, 0x86, 0x04}, {0, 0x16, 0xB2, 0x00}, {0, 0x1B, 0x58, 0x08}};
    for (uint8_t seq = 0; seq < 3; ++seq)
    {
        InputEvent event;
        event.setPacket(VORUPacket(uint8_t(seq + 1), 128, 12, entries[3 * seq]));
        receiver->ProcessEvent(event);
    }
    // Not a pulse train: the input keeps it from the analysis.
    InputEvent liveData;
    liveData.setPacket(VORUPacket(4, 144, 12, entries[0]));
    receiver->ProcessEvent(liveData);
    controller()->processPulseTrain(VORUPacket(5, 7, 12, entries[0]));

    EXPECT_EQ(viewer.pushes, (std::vector<double>{12554, 6276, 6276, 6276})) << "a first cycle from 0, then 2000";
    DoubleHash& values = *manager->getValueMap();
    EXPECT_EQ(values["phase"], 180.0);
    EXPECT_EQ(values["missing"], 0.0);
    EXPECT_EQ(controller()->getSignalInput()->getValue("rpm"), 6276.0);
    EXPECT_EQ(controller()->getSignalInput()->getSignalThread()->getPulseTrainCount(), 3u);
    manager->unregisterViewer(&viewer);
}

// Without a card, or with one that refuses, Play left the buttons saying "playing" while
// only the program log had the library's exception.
TEST_F(AudioPanelPagesTest, PlayWithoutAWorkingCardSaysWhyInTheWindowAndStaysStopped)
{
    using Step = FakeAudioBackend::Step;
    const struct
    {
        const char* what;
        Step failAt;
        bool noDevice;
        const char* shown;
    } cases[] = {
        {"no output device", Step::None, true, "The trigger cannot be played: no sound output device"},
        {"a recorder only", Step::None, true,
         "The trigger cannot be played: the sound device cannot play two channels at 44100 Hz"},
        {"the rate refused", Step::Supported, false, "The trigger cannot be played: Invalid device"},
        {"the open fails", Step::Open, false, "The trigger cannot be played: Invalid device"},
        {"the start fails", Step::Start, false, "The trigger cannot be played: Invalid device"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.setDevices({FakeAudioBackend::device(c.noDevice ? "Mic" : "Speakers", c.noDevice ? 2 : 0,
                                                     c.noDevice ? 0 : 2)},
                           c.noDevice ? -1 : 0, -1);
        backend.state->failAt = c.failAt;
        // The system's default output, which a machine without a card does not have.
        rebuildPanel(std::string(c.what) == "no output device" ? "outputDevice=-1\n" : "");
        press(AudioPanel::ID_PLAY_BUTTON);
        EXPECT_FALSE(backend.state->running);
        EXPECT_EQ(panel->getPlayError().ToStdString(), c.shown);
        EXPECT_TRUE(enabled(AudioPanel::ID_PLAY_BUTTON));
        EXPECT_FALSE(enabled(AudioPanel::ID_STOP_BUTTON));
    }
    // A card that plays again clears the words.
    backend.state->failAt = Step::None;
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
    rebuildPanel("");
    press(AudioPanel::ID_PLAY_BUTTON);
    EXPECT_TRUE(backend.state->running);
    EXPECT_EQ(panel->getPlayError().ToStdString(), "");
    press(AudioPanel::ID_STOP_BUTTON);
}

TEST_F(AudioPanelPagesTest, ClosingWhilePlayingStopsTheCardAndLetsTheLibraryGo)
{
    press(AudioPanel::ID_PLAY_BUTTON);
    press(AudioPanel::ID_PULSE_TRAIN_BUTTON);
    ASSERT_TRUE(backend.state->running);
    EXPECT_EQ(backend.state->scopesOpen, 1);
    LogCapture log;
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(log.contains("DTOR AudioPanel: START "));
    EXPECT_FALSE(backend.state->running);
    EXPECT_FALSE(backend.state->open);
    EXPECT_EQ(backend.state->scopesOpen, 0);
    // The fixture's own tear-down has nothing left to close.
    frame = new wxFrame(nullptr, wxID_ANY, "audio");
}
