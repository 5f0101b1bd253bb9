#pragma once

#include <wx/frame.h>

class AudioBackend;
class AudioPanel;

// The top-level window around the tester's audio panel, opened by the main window's Play
// Trigger command. Several may be open; each has its own panel and sound controller.
class SoundFrame : public wxFrame
{
public:
    static constexpr int ID_GET_PULSE_TRAIN = 5015;

    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and must outlive the frame. The caller shows the frame.
    SoundFrame(wxWindow* parent, const wxString& title, int x, int y, AudioBackend* backend = nullptr);

    AudioPanel* getAudioPanel() const { return m_audioPanel; }
    // The text of the About box.
    static wxString aboutText();

private:
    void OnGetPulseTrain(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    AudioPanel* m_audioPanel = nullptr;
};
