#pragma once

#include <wx/event.h>

class AudioPanel;
class InputEvent;

// Receives pulse-train packets for the spark tester: each one goes to the audio panel, a
// ping is logged, anything else is let go. No link of its own: whoever reads pulse trains
// posts them here as input events.
class Main_Pulse_train : public wxEvtHandler
{
public:
    // The panel is not owned.
    explicit Main_Pulse_train(AudioPanel* panel);
    ~Main_Pulse_train() override = default;

    void OnInput(InputEvent& event);

private:
    AudioPanel* m_panel;
};
