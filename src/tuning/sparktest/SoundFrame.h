#pragma once

#include <wx/frame.h>

#include <memory>

class AudioBackend;
class AudioPanel;
class SparkTesterWidgetFactory;

// The top-level window around the tester's audio panel, opened by the main window's Play
// Trigger command. Several may be open; each has its own panel and sound controller. The
// console build adds a menu of signal viewers fed by the panel's live-data manager.
class SoundFrame : public wxFrame
{
public:
    static constexpr int ID_GET_PULSE_TRAIN = 5015;

    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and must outlive the frame. The caller shows the frame.
    SoundFrame(wxWindow* parent, const wxString& title, int x, int y, AudioBackend* backend = nullptr);
    ~SoundFrame() override;

    // The viewer menu's ids, in its order: Grid Widget, 2D Hist Widget, Spark RPM Ploter,
    // Grid By Time, QuorGauge, Write In File.
    static const int kViewerIds[6];
    // The viewer kind of a viewer menu id; -1 for any other id.
    static int viewerKind(int id);

    AudioPanel* getAudioPanel() const { return m_audioPanel; }
    // The text of the About box.
    static wxString aboutText();

private:
    void OnGetPulseTrain(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnAddSignalViewer(wxCommandEvent& event);

    AudioPanel* m_audioPanel = nullptr;
    std::unique_ptr<SparkTesterWidgetFactory> m_widgetFactory;
};
