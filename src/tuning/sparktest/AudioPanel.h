#pragma once

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include <vector>

class AudioBackend;
class AudioController;
class Main_Pulse_train;
class RpmFromFile;
class VORUPacket;
class wxComboBox;
class wxNotebook;
class wxSlider;
class wxStaticText;
class wxToggleButton;

// The control panel of the sound-card trigger-signal generator: a "Live Playback" page with
// the generator's controls and an "Audio I/O" page with the devices and the sample rate. It
// owns the generator's controller, the player of a data log's speeds and the pulse-train
// receiver.
class AudioPanel : public wxPanel
{
public:
    enum
    {
        ID_TRIGGER_TYPE = 1000,
        ID_RPM_SLIDER = 1001,
        ID_VOLUME_SLIDER = 1002,
        ID_RPM_MAX_CLIMB_SLIDER = 1003,
        ID_SEC_TRIGGER_POS_SLIDER = 1004,
        ID_PLAY_BUTTON = 1005,
        ID_FILE_PLAY_BUTTON = 1006,
        ID_PULSE_TRAIN_BUTTON = 1007,
        ID_STOP_BUTTON = 1008,
        ID_OUTPUT_DEVICE = 1009,
        ID_INPUT_DEVICE = 1010,
        ID_SAMPLE_RATE = 1011,
        ID_MUTE_PRIMARY = 1012,
        ID_MUTE_SECONDARY = 1013,
        ID_FLUCTUATING_SLIDER = 1014
    };

    // Without a backend the sound card is used through PortAudio; a given one is not owned.
    explicit AudioPanel(wxWindow* parent, AudioBackend* backend = nullptr);
    ~AudioPanel() override;

    // Never null.
    AudioController* getAudioController() const { return m_audioController; }
    // What the playback page says when Play plays nothing.
    // The reason as it was given, whatever lines the window wraps it over.
    wxString getPlayError() const { return m_playErrorText; }
    // From the pulse-train receiver: on to the signal analysis.
    void onPulseTrainPacket(const VORUPacket& packet);

    // The data log "Play from .csv file" plays; while it is empty the first press asks for one.
    void setPlaybackFile(const wxString& path) { m_playbackFile = path; }
    const wxString& getPlaybackFile() const { return m_playbackFile; }

    Main_Pulse_train* getPulseTrain() const { return m_pulseTrain; }
    RpmFromFile* getRpmFromFile() const { return m_rpmFromFile; }
    // The device index behind each item of the two lists.
    const std::vector<int>& getOutputDeviceIds() const { return m_outputDeviceIds; }
    const std::vector<int>& getInputDeviceIds() const { return m_inputDeviceIds; }

private:
    // The player moves the RPM slider.
    friend class RpmFromFile;

    void createSignalgenPanel();
    void createAuidoIOPanel(AudioBackend* backend);
    // The box's code at the sliders' rpm and volume; a text that is no code is refused in
    // the hint beside the box.
    bool rebuildSignal();
    void setPlaying(bool playing);

    void OnTriggerTypeSelected(wxCommandEvent& event);
    void OnPlayButton(wxCommandEvent& event);
    void OnStopButton(wxCommandEvent& event);
    void OnRpmScroll(wxScrollEvent& event);
    void OnVolumeScroll(wxScrollEvent& event);
    void OnRpmMaxClimbScroll(wxScrollEvent& event);
    void OnSecTriggerPosScroll(wxScrollEvent& event);
    void OnFluctuatingScroll(wxScrollEvent& event);
    void OnMuteToggle(wxCommandEvent& event);
    void OnSampleRateSelected(wxCommandEvent& event);
    void OnAudioOutputSelected(wxCommandEvent& event);
    void OnAudioInputSelected(wxCommandEvent& event);
    void OnPulseTrainButton(wxCommandEvent& event);
    void OnFilePlayButton(wxCommandEvent& event);

    RpmFromFile* m_rpmFromFile;
    AudioController* m_audioController;
    wxNotebook* m_notebook;
    wxComboBox* m_triggerTypeCombo;
    wxComboBox* m_inputDeviceCombo;
    wxComboBox* m_outputDeviceCombo;
    wxToggleButton* m_mutePrimaryButton;
    wxToggleButton* m_muteSecondaryButton;
    wxSlider* m_volumeSlider;
    wxSlider* m_rpmSlider;
    wxSlider* m_rpmMaxClimbSlider;
    wxSlider* m_secTriggerPosSlider;
    wxSlider* m_fluctuatingSlider;
    wxComboBox* m_sampleRateCombo;
    Main_Pulse_train* m_pulseTrain;
    wxStaticText* m_typeHint;
    // Why Play plays nothing, on the playback page.
    wxStaticText* m_playError = nullptr;
    wxString m_playErrorText;
    std::vector<int> m_outputDeviceIds;
    std::vector<int> m_inputDeviceIds;
    wxString m_playbackFile;

    wxDECLARE_EVENT_TABLE();
};
