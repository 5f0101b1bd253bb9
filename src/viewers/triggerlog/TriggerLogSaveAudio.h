#pragma once

#include "foundation/common/DoubleArray.h"
#include "foundation/common/Observable.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class wxFile;

// Two trigger channels as a stereo 16-bit signal at 44100 samples per second: each event
// starts a short triangle pulse on its channel, which rests at zero between pulses. Written
// as a WAV file or as bare sample frames. Observers hear the progress in percent while the
// samples are written, and 100 when the export ends, however it ends.
//
// One export per object, on the caller's thread; the lists must not change meanwhile.
class TriggerLogSaveAudio : public Observable
{
public:
    static constexpr int kPulseLength = 40;
    // The size fields of a WAV header end here.
    static constexpr int64_t kMaxSampleCount = int64_t(1) << 27;

    // Times in milliseconds, ascending; not copied until an export runs.
    TriggerLogSaveAudio(const DoubleArray& primaryTimes, const DoubleArray& secondaryTimes);
    ~TriggerLogSaveAudio() override;
    TriggerLogSaveAudio(const TriggerLogSaveAudio&) = delete;
    TriggerLogSaveAudio& operator=(const TriggerLogSaveAudio&) = delete;

    // Replace the file (written beside it, then renamed over it, so a failed export leaves
    // what was there). False, with getError set, when the log is too long for a WAV header or
    // the file could not be created or written.
    bool saveWav(const wxString& path);
    bool saveRaw(const wxString& path);

    // Where a name chosen by the user is written and how: an extension raw (any case) gives
    // raw frames, wav (any case) a WAV file under that name, anything else a WAV file with
    // ".WAV" appended.
    static wxString targetPath(const wxString& chosen, bool& raw);
    // The export under that rule; the path written is returned through written.
    bool save(const wxString& chosen, wxString* written = nullptr);

    // One cycle of the triangle that an event starts.
    static std::array<int16_t, kPulseLength> makePulse(int16_t high, int16_t low);

    // The number of sample frames the export writes.
    int64_t getSampleCount() const { return m_sampleCount; }
    // Why the last export failed, for the user.
    const wxString& getError() const { return m_error; }

private:
    bool save(const wxString& path, bool withHeader);
    // The export goes to a new file beside the target, renamed over it once complete.
    bool writeBeside(const wxString& target, bool withHeader);
    bool writeHeader();
    bool writeSamples();
    bool write(const void* data, size_t size);
    bool flush();

    std::unique_ptr<wxFile> m_file;
    const DoubleArray& m_primaryTimes;
    const DoubleArray& m_secondaryTimes;
    const uint32_t m_sampleRate = 44100;
    const int16_t m_highLevel = 32767;
    const int16_t m_lowLevel = -32768;
    const int16_t m_restLevel = 0;
    const double m_samplePeriod = 1000.0 / 44100.0;
    int64_t m_sampleCount = 1;
    double m_maxTime = 0;
    std::vector<uint8_t> m_buffer;
    wxString m_error;
};
