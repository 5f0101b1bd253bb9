#pragma once

#include <wx/object.h>

// The sound card settings of the signal generator and spark tester ("/audio").
class AudioConfig : public wxObject
{
public:
    int inputDevice = 0;
    int outputDevice = 0;
    int sampleRate = 44100;

private:
    wxDECLARE_DYNAMIC_CLASS(AudioConfig);
};
