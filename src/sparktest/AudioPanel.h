#pragma once

#include <wx/panel.h>
#include <wx/string.h>

class AudioController;
class RpmFromFile;
class wxNotebook;
class wxSlider;

// The control panel of the sound-card trigger-signal generator. It owns the generator's
// controller and the player of a data log's speeds.
class AudioPanel : public wxPanel
{
public:
    explicit AudioPanel(wxWindow* parent);
    ~AudioPanel() override;

    // Never null.
    AudioController* getAudioController() const { return m_audioController; }

    // The data log "Play from .csv file" plays; while it is empty the first press asks for one.
    void setPlaybackFile(const wxString& path) { m_playbackFile = path; }
    const wxString& getPlaybackFile() const { return m_playbackFile; }

private:
    // The player moves the RPM slider.
    friend class RpmFromFile;

    void createSignalgenPanel();

    void OnFilePlayButton(wxCommandEvent& event);

    RpmFromFile* m_rpmFromFile;
    AudioController* m_audioController;
    wxNotebook* m_notebook;
    wxSlider* m_rpmSlider;
    wxString m_playbackFile;

    wxDECLARE_EVENT_TABLE();
};
