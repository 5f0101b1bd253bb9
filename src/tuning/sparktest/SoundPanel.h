#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class AudioBackend;
class MyComboBox;
class WavImage;
class WavPlayer;
class wxComboBox;
class wxImageList;
class wxMouseEvent;
class wxNotebook;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;

// A self-contained panel for trigger-signal sounds: "SignalGen" writes a generator WAV file
// into the current working directory, "Live Playback" loops a tone made in memory at the RPM
// slider's speed and plays "test.wav", "Audio I/O" lists the sound devices. It plays through
// its own player on the system's default output and shares nothing with the audio panel.
class SoundPanel : public wxPanel
{
public:
    enum
    {
        ID_TRIGGER_TYPE = 134,
        ID_RPM_RANGE = 135,
        ID_SECONDS = 136,
        ID_SEC_TRIGGER_POS = 137,
        ID_AMPLITUDE = 138,
        ID_NORMAL_TOOTH = 139,
        ID_LIVE_TRIGGER_TYPE = 140,
        ID_GENERATE_FILE = 143,
        ID_PLAY = 144,
        ID_STOP = 145,
        ID_RPM_SLIDER = 181,
        ID_VOLUME_SLIDER = 183,
        ID_MIN_RPM = 186,
        ID_MAX_RPM = 187,
        ID_NOTEBOOK = 1000
    };

    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and must outlive the panel.
    SoundPanel(wxWindow* parent, int x, int y, int width, int height, AudioBackend* backend = nullptr);
    ~SoundPanel() override;

    // Builds the looping tone from the controls and starts it.
    void playGeneratedTone();
    // The tone's length: 240 periods of 96000 frames per rpm, rpm 0 counting as 1.
    static uint32_t toneFrames(int rpm);

    // The sound made last, a tone or "test.wav"; null before the first.
    const std::shared_ptr<const WavImage>& currentSound() const { return m_sound; }
    WavPlayer& player() const { return *m_player; }
    wxNotebook* notebook() const { return m_notebook; }
    // The device index behind each item of the playback list.
    const std::vector<int>& getOutputDeviceIds() const { return m_outputDeviceIds; }

private:
    wxWindow* createSignalGenPage();
    wxWindow* createLivePlaybackPage();
    wxWindow* createAudioIoPage();
    void loadPageImages();
    MyComboBox* listOf(int id) const;

    void generateFile();
    void playTestFile();

    void OnComboSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnSliderUpdated(wxCommandEvent& event);
    void OnSpinChanged(wxSpinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    MyComboBox* m_triggerTypeCombo = nullptr;
    MyComboBox* m_rpmRangeCombo = nullptr;
    MyComboBox* m_secondsCombo = nullptr;
    MyComboBox* m_secTriggerPosCombo = nullptr;
    MyComboBox* m_amplitudeCombo = nullptr;
    MyComboBox* m_normalToothCombo = nullptr;
    wxSlider* m_rpmSlider = nullptr;
    wxSlider* m_volumeSlider = nullptr;
    wxSpinCtrl* m_minRpmSpin = nullptr;
    wxSpinCtrl* m_maxRpmSpin = nullptr;
    wxSpinCtrl* m_rpmRateSpin = nullptr;
    wxNotebook* m_notebook = nullptr;
    MyComboBox* m_liveTriggerTypeCombo = nullptr;
    wxComboBox* m_outputDeviceCombo = nullptr;
    wxComboBox* m_inputDeviceCombo = nullptr;
    std::unique_ptr<wxImageList> m_imageList;
    std::unique_ptr<WavPlayer> m_player;
    std::shared_ptr<const WavImage> m_sound;
    std::vector<int> m_outputDeviceIds;
};
