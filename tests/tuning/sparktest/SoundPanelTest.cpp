/*
 * Drives the sound-player panel as a user would and checks what reaches the fake sound card, the
 * two logs and the disk. The fixture builds a fresh panel for each test on a FakeAudioBackend; its
 * helpers set a control and then send the matching event by hand, so the handlers have finished
 * when a helper returns. The checks read the panel's current sound, the backend's list of opened
 * streams and the folder that chosen() names. Tones are compared with images built here by
 * SignalGen, and written WAV files are read back by outside tools.
 */
#include "tuning/sparktest/SoundPanel.h"

#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "ecudata/realtime/SignalGen.h"
#include "tuning/sparktest/WavImage.h"
#include "tuning/sparktest/WavPlayer.h"

#include "support/EventPump.h"
#include "support/FakeAudioBackend.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The output of a command, or "failed" when it did not run.
std::string run(const std::string& command)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // The pipe is null when the shell process itself could not be started. A command that the
    // shell cannot find still yields text, its error message, because 2>&1 folds stderr into the
    // pipe; a Python traceback likewise shows up in the failed comparison.
    if (pipe == nullptr)
        return "failed";
    std::string out;
    char buffer[256];
    // A turn reads at most 255 characters, so a longer line comes in parts and the appending joins
    // them. The newline is kept, which is why the expected texts end in one.
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

// What python3's wave module reads from a file: channels, sample width, rate, frames.
std::string waveInfo(const wxString& path)
{
    // The single quotes hand the path to the shell as one argument even when it holds spaces. A
    // 600 rpm tone gives "2 2 44100 38400" and a newline.
    return run("python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
               "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\" '" +
               path.ToStdString() + "'");
}

void writeBytes(const wxString& path, const std::vector<uint8_t>& bytes)
{
    // The stream is closed when the function returns, so the bytes are written out before the
    // panel or python3 opens the file.
    std::ofstream out(path.ToStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<wxString> filesIn(const wxString& path)
{
    std::vector<wxString> names;
    wxDir dir(path);
    wxString name;
    // With the default flags subfolders are reported as well as files, but not "." and "..", so a
    // stray folder also breaks a check for emptiness. The order is the file system's own; the
    // callers compare against one name or none.
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

// A mono 8000 Hz WAV file of the samples.
std::vector<uint8_t> monoFile(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(SignalGen::kWavHeaderSize + 2 * samples.size());
    SignalGen::writeWavHeader(bytes.data(), uint32_t(samples.size()), 8000);
    // The generator writes stereo headers: make it one channel.
    bytes[22] = 1;
    // These fields have to agree with the channel count: one 16-bit channel makes a frame of 2
    // bytes, and 8000 frames a second make 16000 bytes. That is 0x3E80, stored low byte first as
    // 80 3E.
    bytes[32] = 2;
    const uint32_t rate = 16000;
    bytes[28] = uint8_t(rate);
    bytes[29] = uint8_t(rate >> 8);
    const uint32_t length = uint32_t(2 * samples.size());
    // The data length is four bytes, low byte first: five samples give 10, stored as 0A 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[40 + i] = uint8_t(length >> (8 * i));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Samples follow the 44 header bytes, low byte first: -100 is 0xFF9C and is stored as 9C
        // FF.
        bytes[44 + 2 * i] = uint8_t(samples[i]);
        bytes[45 + 2 * i] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return bytes;
}

// The sound-player panel in a real window, on a fake card, with the working directory in a
// temporary folder of its own and the user log recorded.
class SoundPanelTest : public ::testing::Test
{
protected:
    // The order matters. The panel lists the devices while it is built, so they are set first, and
    // the chosen folder has to exist before filesIn() can list it.
    void SetUp() override
    {
        // A device's id is its position here: Speakers 0, Mic 1, Duplex 2, Head%s 3. The numbers
        // beside a name are its recording and playback channels.
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic", 2, 0),
                            FakeAudioBackend::device("Duplex", 2, 2), FakeAudioBackend::device("Head%s", 0, 2)},
                           0, 1);
        previousDir = wxGetCwd();
        // The working directory stands for the program's own tree: nothing goes there.
        wxMkdir(work.file("cwd"));
        wxSetWorkingDirectory(work.file("cwd"));
        if (!wxDirExists(chosen()))
            wxFileName::Mkdir(chosen(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        UserLog::setWindow(&userLog, UserLog::kDefaultLevel);
        frame = new wxFrame(nullptr, wxID_ANY, "sound");
        panel = new SoundPanel(frame, 0, 0, 600, 500, &backend);
        frame->SetSize(700, 600);
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy() only schedules a top-level window for deletion; ProcessIdle() carries it out.
        // The panel is thus gone before the user log is unhooked and before the fixture's backend,
        // which it points to, is destroyed.
        frame->Destroy();
        wxTheApp->ProcessIdle();
        UserLog::clearWindow();
        wxSetWorkingDirectory(previousDir);
    }

    template <typename T>
    T* control(int id) const
    {
        // The search covers the panel's own children only. The result is null both for an unknown
        // id and for a control of another class.
        return dynamic_cast<T*>(wxWindow::FindWindowById(id, panel));
    }
    wxSlider* rpm() const { return control<wxSlider>(SoundPanel::ID_RPM_SLIDER); }
    wxSlider* volume() const { return control<wxSlider>(SoundPanel::ID_VOLUME_SLIDER); }
    wxComboBox* list(int id) const { return control<wxComboBox>(id); }

    void slide(wxSlider* slider, int value)
    {
        // SetValue() moves the slider without a slider event, so the event is made by hand. A
        // slide to the value already set therefore still runs the handler.
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
        event.SetInt(value);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    void spin(int id, int value)
    {
        auto* control = this->control<wxSpinCtrl>(id);
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with the
        // control untouched.
        ASSERT_NE(nullptr, control);
        control->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, id);
        event.SetPosition(value);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void select(int id, const wxString& text)
    {
        wxComboBox* box = list(id);
        ASSERT_NE(nullptr, box);
        // The text has to be an entry of the list, or the selection stays where it was. The event
        // carries the new index too, because the panel logs the event's item beside the control's.
        box->SetStringSelection(text);
        wxCommandEvent event(wxEVT_COMBOBOX, id);
        event.SetInt(box->GetSelection());
        event.SetString(text);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void wheel(int rotation)
    {
        // Mouse events do not travel up to parent windows as command events do, so this one goes
        // straight to the panel. A rotation of 120 is one notch, matching the delta.
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    void press(int id)
    {
        wxWindow* button = wxWindow::FindWindowById(id, panel);
        ASSERT_NE(nullptr, button) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    size_t opened() const { return backend.state->opened.size(); }
    static wxString chosen() { return DirHelper::getDir(DirHelper::DIR_ECU); }

    // Members are destroyed in reverse order after TearDown(), so they outlive the window built on
    // them.
    SettingsDir settings;
    TempDir work;
    FakeAudioBackend backend;
    RecordingUserLogWindow userLog;
    wxString previousDir;
    wxFrame* frame = nullptr;
    SoundPanel* panel = nullptr;
};
}

TEST_F(SoundPanelTest, ThreePagesWithTheParameterListsSlidersAndDevices)
{
    wxNotebook* book = panel->notebook();
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ("SignalGen", book->GetPageText(0));
    EXPECT_EQ("Live Playback", book->GetPageText(1));
    EXPECT_EQ("Audio I/O", book->GetPageText(2));
    EXPECT_EQ(SoundPanel::ID_NOTEBOOK, book->GetId());

    struct Row
    {
        int id;
        const char* text;
        unsigned items;
    };
    // Lists 134 to 139 hold the six values of a generated file, in the order they take in its
    // name; 140 is the trigger type of the live playback page.
    const Row rows[] = {{134, "c004", 8}, {135, "180-1740", 1}, {136, "1", 1}, {137, "15-30", 1},
                        {138, "100-1000", 1}, {139, "1000-900", 1}, {140, "c004", 8}};
    for (const Row& row : rows)
    {
        wxComboBox* box = list(row.id);
        ASSERT_NE(nullptr, box) << row.id;
        EXPECT_EQ(row.text, box->GetValue()) << row.id;
        EXPECT_EQ(row.items, box->GetCount()) << row.id;
        EXPECT_EQ(0, box->GetSelection()) << row.id;
    }
    EXPECT_EQ("s060", list(140)->GetString(7));
    // Each trigger-type list is its own control.
    EXPECT_NE(list(134), list(140));
    EXPECT_EQ(book->GetPage(1), list(140)->GetGrandParent());

    EXPECT_EQ(600, rpm()->GetValue());
    EXPECT_EQ(0, rpm()->GetMin());
    EXPECT_EQ(12000, rpm()->GetMax());
    EXPECT_EQ(500, volume()->GetValue());
    EXPECT_EQ(1000, volume()->GetMax());
    EXPECT_EQ(0, control<wxSpinCtrl>(186)->GetValue());
    EXPECT_EQ(12000, control<wxSpinCtrl>(187)->GetValue());

    // Play-only devices to the playback list, record-only ones to the recording list; a name
    // with "%" stays as it is; the library was up only while the devices were listed.
    std::vector<wxComboBox*> lists;
    // Walks the page's whole window tree with a stack, since the device lists are looked up
    // without ids. A box is found wherever a sizer's container puts it.
    std::vector<wxWindow*> pending = {book->GetPage(2)};
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* box = dynamic_cast<wxComboBox*>(child))
                lists.push_back(box);
            pending.push_back(child);
        }
    }
    ASSERT_EQ(2u, lists.size());
    // The walk promises no order, so the lists are told apart by length: two playback devices
    // against one recorder. Duplex, which can do both, is in neither.
    wxComboBox* output = lists[0]->GetCount() == 2 ? lists[0] : lists[1];
    wxComboBox* input = output == lists[0] ? lists[1] : lists[0];
    ASSERT_EQ(2u, output->GetCount());
    EXPECT_EQ("Speakers id : 0", output->GetString(0));
    EXPECT_EQ("Head%s id : 3", output->GetString(1));
    EXPECT_EQ(0, output->GetSelection());
    ASSERT_EQ(1u, input->GetCount());
    EXPECT_EQ("Mic id : 1", input->GetString(0));
    EXPECT_EQ(0, input->GetSelection());
    // The ids run parallel to the playback list: its second entry is device 3, not 1, because the
    // devices between are left out.
    EXPECT_EQ((std::vector<int>{0, 3}), panel->getOutputDeviceIds());
    EXPECT_EQ(1, backend.state->scopesEver);
    EXPECT_EQ(0, backend.state->scopesOpen);
    // Building the panel makes no sound and opens no stream, so the other tests can count opened()
    // from zero.
    EXPECT_EQ(nullptr, panel->currentSound());
    EXPECT_EQ(0u, opened());
}

TEST_F(SoundPanelTest, AVolumeMoveLoopsATwoHundredFortyPeriodToneAtTheSliderSpeed)
{
    // The length is 23040000 / rpm, rounded down: 600 gives 38400, and 7 gives 3291428 from
    // 3291428.57. A speed of 0 counts as 1, which avoids a division by zero.
    const struct
    {
        int rpm;
        uint32_t frames;
    } lengths[] = {{600, 38400}, {0, 23040000}, {1, 23040000}, {12000, 1920}, {7, 3291428}, {599, 38464}};
    for (const auto& length : lengths)
        EXPECT_EQ(length.frames, SoundPanel::toneFrames(length.rpm)) << length.rpm;

    LogCapture log;
    slide(volume(), 700);
    wxLog::FlushActive();
    EXPECT_TRUE(log.contains("Volume: 700\n"));
    ASSERT_NE(nullptr, panel->currentSound());
    // The reference is good only while the panel keeps this sound. The next slider move replaces
    // it, so tone is not used after that.
    const WavImage& tone = *panel->currentSound();
    EXPECT_EQ(38400u, tone.frames());
    // 38400 frames of 4 bytes and a 44-byte header make 153644.
    EXPECT_EQ(153644u, tone.bytes().size());
    EXPECT_EQ(1u, opened());
    EXPECT_EQ(44100, backend.state->opened[0].sampleRate);
    EXPECT_TRUE(panel->player().isPlaying());
    EXPECT_TRUE(panel->player().isLooping());

    // The very image the generator makes for "c004", "15-30" and the volume at 600 rpm.
    std::vector<uint8_t> expected(153644);
    // The volume reaches the generator as text, the slider's plain number. The buffer has to hold
    // the header as well as the frames.
    SignalGen generator;
    char position[] = "15-30";
    char level[] = "700";
    generator.generate_trigger_cycle(expected.data(), 38400, 600, "c004", position, level);
    EXPECT_TRUE(expected == tone.bytes());
    const wxString path = work.file("tone.wav");
    writeBytes(path, tone.bytes());
    EXPECT_EQ("2 2 44100 38400\n", waveInfo(path));

    // The card gets the tone, and after its end the tone again.
    std::vector<int16_t> first(2 * 38400);
    tone.copyStereo(0, 38400, first.data());
    std::vector<int16_t> played;
    // 38 buffers of 1024 frames are 38912 frames, 512 more than the tone, so the last buffer runs
    // over the loop point.
    for (int i = 0; i < 38; ++i)
    {
        const std::vector<int16_t> buffer = backend.pull(1024);
        played.insert(played.end(), buffer.begin(), buffer.end());
    }
    ASSERT_GT(played.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), played.begin()));
    // The 512 frames after the loop point have to equal the start of the tone, with no gap or
    // header bytes between.
    EXPECT_TRUE(std::equal(played.begin() + long(first.size()), played.end(), first.begin()));

    // The RPM slider restarts the tone at its speed; at 0 it is built for 1 rpm.
    slide(rpm(), 1200);
    EXPECT_EQ(2u, opened());
    // Twice the speed halves the length: 23040000 / 1200 = 19200.
    EXPECT_EQ(19200u, panel->currentSound()->frames());
    slide(rpm(), 0);
    EXPECT_EQ(3u, opened());
    EXPECT_EQ(23040000u, panel->currentSound()->frames());
    EXPECT_EQ(92160044u, panel->currentSound()->bytes().size());
}

TEST_F(SoundPanelTest, SpinLimitsBoundTheSliderAndTheWheelStepsItByTheRate)
{
    spin(186, 500);
    EXPECT_EQ(500, rpm()->GetMin());
    EXPECT_EQ(12000, rpm()->GetMax());
    // An upper limit below the lower one pulls the lower spin control down to 400, but the slider
    // keeps its range of 500 to 12000 for now. The next valid limit applies both values, giving
    // 400 to 9000.
    spin(187, 400);
    EXPECT_EQ(400, control<wxSpinCtrl>(186)->GetValue());
    EXPECT_EQ(500, rpm()->GetMin());
    EXPECT_EQ(12000, rpm()->GetMax());
    // The limits change no tone by themselves.
    EXPECT_EQ(0u, opened());
    spin(187, 9000);
    EXPECT_EQ(400, rpm()->GetMin());
    EXPECT_EQ(9000, rpm()->GetMax());

    struct Step
    {
        int from;
        int rotation;
        int to;
    };
    // A notch moves the slider by 10 and stops at the limits: 8995 + 10 is cut to 9000, and 405 -
    // 10 is raised to 400. A rotation of 0 counts as a step down.
    const Step steps[] = {{600, 120, 610}, {600, -120, 590}, {600, 0, 590}, {8995, 120, 9000}, {405, -120, 400}};
    size_t tones = opened();
    for (const Step& step : steps)
    {
        // Setting the start value sends no event, so the one new stream counted below comes from
        // the wheel alone.
        rpm()->SetValue(step.from);
        wheel(step.rotation);
        EXPECT_EQ(step.to, rpm()->GetValue()) << step.from << " by " << step.rotation;
        EXPECT_EQ(++tones, opened()) << "the tone restarts";
        EXPECT_EQ(SoundPanel::toneFrames(step.to), panel->currentSound()->frames());
    }
}

TEST_F(SoundPanelTest, GenerateFileWritesTheSixValuesNameInTheWritableTreeNeverTheWorkingDirectory)
{
    LogCapture log;
    press(SoundPanel::ID_GENERATE_FILE);
    wxLog::FlushActive();
    // The name is the six list values joined by underscores, without the leading "signalgen" of
    // the logged list.
    const wxString name = "c004_180-1740_1_15-30_100-1000_1000-900.wav";
    EXPECT_EQ(std::vector<wxString>{name}, filesIn(chosen()));
    EXPECT_TRUE(filesIn(wxGetCwd()).empty());
    EXPECT_TRUE(log.contains("String List\nArray[0]: signalgen\nArray[1]: c004\nArray[2]: 180-1740\nArray[3]: 1\n"
                             "Array[4]: 15-30\nArray[5]: 100-1000\nArray[6]: 1000-900\n"));
    EXPECT_TRUE(log.contains("File generated in " + chosen()));
    EXPECT_EQ(1u, userLog.countContaining("Trigger wav file written: "));
    const wxString path = chosen() + "/" + name;
    // 44100 frames at 44100 Hz: the file lasts one second, unlike the looped tone, whose length
    // follows the speed.
    EXPECT_EQ("2 2 44100 44100\n", waveInfo(path));
    // The shell prints the tool's path, or nothing when it is not installed; the extra checks are
    // then skipped and the test still passes.
    const std::string soxi = run("command -v soxi");
    if (soxi.empty())
        std::cout << "soxi is not installed; python3's wave read the file\n";
    else
    {
        EXPECT_EQ("2\n", run("soxi -c '" + path.ToStdString() + "'"));
        EXPECT_EQ("44100\n", run("soxi -r '" + path.ToStdString() + "'"));
        EXPECT_EQ("44100\n", run("soxi -s '" + path.ToStdString() + "'"));
        EXPECT_EQ("16\n", run("soxi -b '" + path.ToStdString() + "'"));
    }
    EXPECT_EQ(0u, opened()) << "writing a file plays nothing";
}

TEST_F(SoundPanelTest, AFileIsWrittenOnlyFromAFullListInTheParameterSyntax)
{
    struct Case
    {
        int id;
        const char* text;
        const char* listed;
        const char* told;
    };
    // Each case spoils one value. The empty one cuts the list there, leaving "signalgen", "c004"
    // and "180-1740", so 3 of the 7 needed. "%s%n" has to come through both logs as plain text,
    // and the values with slashes must not steer the file's path.
    const Case cases[] = {
        {136, "", "String List\nArray[0]: signalgen\nArray[1]: c004\nArray[2]: 180-1740\n",
         "NOT enough parameters: 3 (min:7)"},
        {138, "%s%n", "Array[5]: %s%n\n", "Amplitude \"%s%n\" is not a number"},
        {135, "../../x", "Array[2]: ../../x\n", "RPM \"../../x\" is not a number"},
        {134, "/tmp", "Array[1]: /tmp\n", "Trigger type \"/tmp\" is not a letter and three digits"},
        {139, "1000-900/..", "Array[6]: 1000-900/..\n", "normal_tooth_relative_amplitude \"1000-900/..\""},
    };
    for (const Case& c : cases)
    {
        const wxString before = list(c.id)->GetValue();
        list(c.id)->SetValue(c.text);
        // A new capture and a cleared user log in each round let the counts below be exactly one.
        LogCapture log;
        userLog.clear();
        press(SoundPanel::ID_GENERATE_FILE);
        wxLog::FlushActive();
        EXPECT_EQ(1u, log.countContaining(c.listed)) << c.text;
        EXPECT_EQ(1u, userLog.countContaining(StringHelper::escapeHtml(c.told))) << c.text;
        // The -1 makes a missing message fail the comparison instead of reading from an empty
        // list.
        EXPECT_EQ(2, userLog.m_lines.empty() ? -1 : userLog.m_lines[0].first) << c.text;
        EXPECT_TRUE(filesIn(chosen()).empty()) << c.text;
        // The parent of the working directory is listed too, to catch a file that a value with
        // ".." might have put there.
        EXPECT_EQ(std::vector<wxString>{"cwd"}, filesIn(work.path())) << c.text;
        EXPECT_TRUE(filesIn(wxGetCwd()).empty()) << c.text;
        list(c.id)->SetValue(before);
    }
    // The cut list still reaches the generator, and the folder is still told.
    list(136)->SetValue("");
    LogCapture log;
    press(SoundPanel::ID_GENERATE_FILE);
    wxLog::FlushActive();
    EXPECT_TRUE(log.contains("File generated in " + chosen()));
}

TEST_F(SoundPanelTest, PlayPlaysTestWavOnceEvenAfterAToneAndStopKeepsTheSound)
{
    LogCapture log;
    // The folder is still empty, so the failure is told in both logs and no stream is opened.
    press(SoundPanel::ID_PLAY);
    wxLog::FlushActive();
    EXPECT_TRUE(log.contains("PLAY"));
    EXPECT_TRUE(log.contains("cannot open file test.wav for reading, reverting to stdout"));
    EXPECT_EQ(1u, userLog.countContaining("Cannot open test.wav in " + chosen()));
    EXPECT_EQ(0u, opened());
    EXPECT_EQ(nullptr, panel->currentSound());

    slide(volume(), 400);
    ASSERT_NE(nullptr, panel->currentSound());
    writeBytes(chosen() + "/test.wav", monoFile({100, -100, 200, -200, 300}));
    press(SoundPanel::ID_PLAY);
    wxLog::FlushActive();
    EXPECT_TRUE(log.contains("reading from file: test.wav"));
    ASSERT_NE(nullptr, panel->currentSound());
    EXPECT_EQ(5u, panel->currentSound()->frames());
    EXPECT_EQ(8000, panel->currentSound()->sampleRate());
    ASSERT_EQ(2u, opened());
    EXPECT_EQ(8000, backend.state->opened[1].sampleRate);
    EXPECT_FALSE(panel->player().isLooping());
    // Each mono sample goes to both channels. The sixth frame lies past the end of the five, so it
    // is silence, and playback stops instead of looping.
    EXPECT_EQ((std::vector<int16_t>{100, 100, -100, -100, 200, 200, -200, -200, 300, 300, 0, 0}), backend.pull(6));
    EXPECT_FALSE(panel->player().isPlaying());

    // Stop ends playback and keeps the current sound.
    slide(volume(), 450);
    // The pointer is kept so that the later comparisons ask for the same object, not just an equal
    // sound.
    const std::shared_ptr<const WavImage> tone = panel->currentSound();
    EXPECT_TRUE(panel->player().isPlaying());
    LogCapture stopLog;
    press(SoundPanel::ID_STOP);
    wxLog::FlushActive();
    EXPECT_TRUE(stopLog.contains("STOP"));
    EXPECT_FALSE(panel->player().isPlaying());
    EXPECT_FALSE(backend.state->open);
    EXPECT_EQ(tone, panel->currentSound());

    // A file that is no playable sound is told and changes nothing.
    TempDir::writeText(chosen() + "/test.wav", "RIFF....WAVEnothing here");
    userLog.clear();
    press(SoundPanel::ID_PLAY);
    EXPECT_EQ(1u, userLog.countContaining("test.wav cannot be played: "));
    EXPECT_EQ(tone, panel->currentSound());
    // The three streams are the first tone, test.wav and the second tone; the rejected file added
    // none.
    EXPECT_EQ(3u, opened());
}

TEST_F(SoundPanelTest, TheLivePlaybackListDrivesTheToneAndTheFileListDoesNot)
{
    LogCapture log;
    select(134, "m582");
    wxLog::FlushActive();
    // The two threes are the index in the event and the selection in the control.
    EXPECT_TRUE(log.contains("EVT_COMBOBOX: item 3/3 (event/control), string \"m582\"/\"m582\""));
    EXPECT_EQ(0u, opened());

    select(140, "m582");
    ASSERT_EQ(1u, opened());
    ASSERT_NE(nullptr, panel->currentSound());
    std::vector<uint8_t> expected(153644);
    SignalGen generator;
    char position[] = "15-30";
    char level[] = "500";
    generator.generate_trigger_cycle(expected.data(), 38400, 600, "m582", position, level);
    EXPECT_TRUE(expected == panel->currentSound()->bytes());

    // A typed code that is none leaves the tone playing and is told.
    list(140)->SetValue("x/1");
    // Changing the text alone starts nothing; the slider move makes the panel read its lists
    // again. The check comes before the old stream is touched, so the tone plays on.
    slide(volume(), 300);
    EXPECT_EQ(1u, opened());
    EXPECT_TRUE(panel->player().isPlaying());
    EXPECT_EQ(1u, userLog.countContaining(StringHelper::escapeHtml("No tone: the trigger type \"x/1\"")));
    list(140)->SetValue("c008");
    list(137)->SetValue("15-");
    // The trigger type is valid again, so this move gets as far as the position, whose second
    // number is absent.
    slide(volume(), 300);
    EXPECT_EQ(1u, opened());
    EXPECT_EQ(1u, userLog.countContaining(StringHelper::escapeHtml("No tone: the second trigger position \"15-\"")));
}
