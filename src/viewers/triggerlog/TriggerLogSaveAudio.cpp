/*
 * Turns two lists of event times into stereo sample frames and replaces a file with them. The
 * constructor fixes the number of frames; each public way to export ends in the private save,
 * which turns down overlong logs and has writeBeside fill a temporary file and rename it. There
 * writeHeader and writeSamples pass their bytes through write and flush, which gather them in
 * m_buffer and need the m_file that exists only while writeBeside runs. Failures come back as
 * false, with the reason in m_error.
 */
#include "viewers/triggerlog/TriggerLogSaveAudio.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t kAudioBufferSize = 256 * 1024;

std::vector<double> audioTimesCopy(const DoubleArray& times)
{
    std::vector<double> out(times.size());
    for (size_t i = 0; i < times.size(); ++i)
        out[i] = times[i];
    return out;
}

double lastAudioTime(const DoubleArray& times)
{
    return times.size() == 0 ? 0.0 : times[times.size() - 1];
}

void putAudio16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Low byte first whatever the machine's own order: 44100, which is 0xAC44, becomes 44 AC 00 00.
void putAudio32(uint8_t* at, uint32_t value)
{
    putAudio16(at, static_cast<uint16_t>(value & 0xFFFF));
    putAudio16(at + 2, static_cast<uint16_t>(value >> 16));
}

// One channel: its next event and what is left of the pulse it plays.
struct AudioChannel
{
    const std::vector<double>& times;
    size_t next = 0;
    int pulseAt = TriggerLogSaveAudio::kPulseLength;

    // Has to be called once per frame with rising t. An event starts at the first sample not
    // before it and cuts off a running pulse: with events at 0 and 0.5 ms, the first plays 23
    // samples and the second starts at sample 23.
    int16_t sampleAt(double t, const std::array<int16_t, TriggerLogSaveAudio::kPulseLength>& pulse, int16_t rest)
    {
        // At most one event a sample: events closer than that start on the following samples.
        if (next < times.size() && times[next] <= t)
        {
            pulseAt = 0;
            ++next;
        }
        return pulseAt < TriggerLogSaveAudio::kPulseLength ? pulse[static_cast<size_t>(pulseAt++)] : rest;
    }
};
}

TriggerLogSaveAudio::TriggerLogSaveAudio(const DoubleArray& primaryTimes, const DoubleArray& secondaryTimes)
    : m_primaryTimes(primaryTimes), m_secondaryTimes(secondaryTimes)
{
    m_maxTime = std::max(lastAudioTime(primaryTimes), lastAudioTime(secondaryTimes));
    // A last event at 1 ms gives trunc(44.1) + 1 = 45 frames, and two empty lists give 1.
    const double frames = std::trunc(m_maxTime / m_samplePeriod) + 1;
    // Written as a negation so that a NaN also lands on the limit, which save turns down, and no
    // oversized value reaches the cast.
    if (!(frames < static_cast<double>(kMaxSampleCount)))
        m_sampleCount = kMaxSampleCount;
    else
        m_sampleCount = std::max<int64_t>(1, static_cast<int64_t>(frames));
}

TriggerLogSaveAudio::~TriggerLogSaveAudio() = default;

std::array<int16_t, TriggerLogSaveAudio::kPulseLength> TriggerLogSaveAudio::makePulse(int16_t high, int16_t low)
{
    std::array<int16_t, kPulseLength> pulse{};
    const int h = high;
    const int l = low;
    // Four runs of ten samples: up to high, back to 0, down to low, back up. With 32767 and -32768
    // the first step is 3276, the peak is at index 9, and the last sample is -1, since the steps
    // are taken from high only.
    for (int k = 1; k <= 10; ++k)
    {
        const int step = h * k / 10;
        pulse[static_cast<size_t>(k - 1)] = static_cast<int16_t>(std::min(h, step));
        pulse[static_cast<size_t>(k + 9)] = static_cast<int16_t>(h - step);
        pulse[static_cast<size_t>(k + 19)] = static_cast<int16_t>(std::max(l, -step));
        pulse[static_cast<size_t>(k + 29)] = static_cast<int16_t>(l + step);
    }
    return pulse;
}

wxString TriggerLogSaveAudio::targetPath(const wxString& chosen, bool& raw)
{
    const wxString extension = wxFileName(chosen).GetExt().Upper();
    raw = extension == "RAW";
    if (raw || extension == "WAV")
        return chosen;
    return chosen + ".WAV";
}

bool TriggerLogSaveAudio::save(const wxString& chosen, wxString* written)
{
    bool raw = false;
    const wxString path = targetPath(chosen, raw);
    if (written)
        *written = path;
    return raw ? saveRaw(path) : saveWav(path);
}

bool TriggerLogSaveAudio::saveWav(const wxString& path)
{
    return save(path, true);
}

bool TriggerLogSaveAudio::saveRaw(const wxString& path)
{
    return save(path, false);
}

bool TriggerLogSaveAudio::save(const wxString& path, bool withHeader)
{
    m_error.clear();
    m_buffer.clear();
    bool done = false;
    // The constructor caps the count, so reaching the cap means too long: 2^27 frames at 44100 a
    // second are about 3043 seconds. Raw files keep the same limit.
    if (m_sampleCount >= kMaxSampleCount)
    {
        m_error = "The trigger log is too long for an audio file: at most 50 minutes fit.";
    }
    else
    {
        // The file a link names is replaced, not the link.
        const wxString target = FileHelper::followLinks(path);
        wxLogNull quiet;
        if (target.empty())
            m_error = "Could not create the file " + path;
        else
            done = writeBeside(target, withHeader);
    }
    if (!done)
        Logger::logMessage(0, "TriggerLogSaveAudio::save() " + m_error);
    notifyObservers(100);
    return done;
}

bool TriggerLogSaveAudio::writeBeside(const wxString& target, bool withHeader)
{
    m_file = std::make_unique<wxFile>();
    // Made in the target's folder, so the rename below stays within one file system and replaces
    // the target in one step.
    const wxString temporary = wxFileName::CreateTempFileName(target, m_file.get());
    if (temporary.empty())
    {
        m_error = "Could not create the file " + target;
        m_file.reset();
        return false;
    }
    // A new file as any other of ours: 0666 less the umask; a replaced one keeps its mode.
    struct stat old{};
    mode_t mode = 0;
    if (::stat(target.fn_str(), &old) == 0)
    {
        mode = old.st_mode & 07777;
    }
    else
    {
        // The umask can only be read by setting it, so it is put back at once. fchmod does not
        // apply it, hence the sum by hand: 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // writeSamples ends with a flush, so fsync sees the whole content before the rename.
    bool written = ::fchmod(m_file->fd(), mode) == 0 && (!withHeader || writeHeader()) && writeSamples() &&
                   ::fsync(m_file->fd()) == 0;
    // Close comes first in the expression so that the file is closed after a failure too.
    written = m_file->Close() && written;
    m_file.reset();
    if (written && wxRename(temporary, target) == 0)
        return true;
    wxRemoveFile(temporary);
    m_error = "Could not write the file " + target;
    return false;
}

bool TriggerLogSaveAudio::write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return m_buffer.size() < kAudioBufferSize || flush();
}

bool TriggerLogSaveAudio::flush()
{
    if (m_buffer.empty())
        return true;
    const bool written = m_file->Write(m_buffer.data(), m_buffer.size()) == m_buffer.size();
    m_buffer.clear();
    return written;
}

bool TriggerLogSaveAudio::writeHeader()
{
    const uint32_t dataSize = static_cast<uint32_t>(4 * m_sampleCount);
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    // Counts the bytes after this field: 45 frames are 180 data bytes, so 216 here in a file of
    // 224.
    putAudio32(header + 4, dataSize + 36);
    std::memcpy(header + 8, "WAVE", 4);
    std::memcpy(header + 12, "fmt ", 4);
    putAudio32(header + 16, 16);
    putAudio16(header + 20, 1);
    putAudio16(header + 22, 2);
    putAudio32(header + 24, m_sampleRate);
    putAudio32(header + 28, m_sampleRate * 4);
    putAudio16(header + 32, 4);
    putAudio16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    putAudio32(header + 40, dataSize);
    return write(header, sizeof(header));
}

bool TriggerLogSaveAudio::writeSamples()
{
    const std::array<int16_t, kPulseLength> pulse = makePulse(m_highLevel, m_lowLevel);
    const std::vector<double> primary = audioTimesCopy(m_primaryTimes);
    const std::vector<double> secondary = audioTimesCopy(m_secondaryTimes);
    AudioChannel first{primary};
    AudioChannel second{secondary};
    m_buffer.reserve(kAudioBufferSize + 4);
    int counted = 0;
    for (int64_t i = 0; i < m_sampleCount; ++i)
    {
        // Computed from the index, so rounding errors do not add up over a long log.
        const double t = static_cast<double>(i) * m_samplePeriod;
        uint8_t frame[4];
        putAudio16(frame, static_cast<uint16_t>(first.sampleAt(t, pulse, m_restLevel)));
        putAudio16(frame + 2, static_cast<uint16_t>(second.sampleAt(t, pulse, m_restLevel)));
        if (!write(frame, sizeof(frame)))
            return false;
        if (++counted == 1001)
        {
            counted = 0;
            notifyObservers(m_maxTime > 0 ? static_cast<int>(t * 100 / m_maxTime) : 0);
        }
    }
    return flush();
}
