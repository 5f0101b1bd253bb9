#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A sound held in memory as a WAV file image: 16-bit PCM, one or two channels. The bytes are
// kept as given, so a generated tone is not copied a second time into samples.
class WavImage
{
public:
    WavImage() = default;

    // False, with the reason in error(), for bytes that are not such an image; the image is
    // then empty.
    bool load(std::vector<uint8_t> bytes);
    bool load(const void* data, size_t size);

    bool isOk() const { return m_frames > 0; }
    const std::string& error() const { return m_error; }
    // The whole image as loaded.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    size_t frames() const { return m_frames; }
    // Sample of a channel (0 left, 1 right; a mono image gives its one channel to both).
    int16_t sample(size_t frame, int channel) const;
    // Copies count stereo frames from the frame given into out; the caller keeps in range.
    void copyStereo(size_t frame, size_t count, int16_t* out) const;

private:
    bool fail(const char* reason);

    std::vector<uint8_t> m_bytes;
    size_t m_dataOffset = 0;
    size_t m_frames = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::string m_error;
};
