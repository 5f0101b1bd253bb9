#include "tuning/sparktest/WavImage.h"

#include <cstring>

namespace
{
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kPcm = 1;
// The stream is opened at the image's rate; beyond these no card plays it.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 384000;
}

bool WavImage::load(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return load(std::vector<uint8_t>(bytes, bytes + (bytes != nullptr ? size : 0)));
}

bool WavImage::load(std::vector<uint8_t> bytes)
{
    m_bytes = std::move(bytes);
    m_dataOffset = 0;
    m_frames = 0;
    m_sampleRate = 0;
    m_channels = 0;
    m_error.clear();
    const size_t size = m_bytes.size();
    const uint8_t* p = m_bytes.data();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size)
    {
        const uint32_t length = le32(p + at + 4);
        const size_t body = at + 8;
        const size_t available = size - body;
        if (std::memcmp(p + at, "fmt ", 4) == 0)
        {
            if (length < 16 || available < 16)
                return fail("format chunk too short");
            const uint16_t format = le16(p + body);
            const uint16_t channels = le16(p + body + 2);
            const uint32_t rate = le32(p + body + 4);
            const uint16_t bits = le16(p + body + 14);
            if (format != kPcm || bits != 16)
                return fail("not 16-bit PCM");
            if (channels != 1 && channels != 2)
                return fail("neither mono nor stereo");
            if (rate < kLowestRate || rate > kHighestRate)
                return fail("sample rate out of range");
            m_channels = channels;
            m_sampleRate = int(rate);
            haveFormat = true;
        }
        else if (std::memcmp(p + at, "data", 4) == 0)
        {
            if (!haveFormat)
                return fail("data before the format");
            // A writer that stopped early leaves a length past the end: play what is there.
            const size_t taken = length < available ? length : available;
            const size_t frames = taken / (2 * size_t(m_channels));
            if (frames == 0)
                return fail("no samples");
            m_dataOffset = body;
            m_frames = frames;
            return true;
        }
        if (length > available)
            break;
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

bool WavImage::fail(const char* reason)
{
    m_error = reason;
    m_frames = 0;
    m_channels = 0;
    m_sampleRate = 0;
    m_bytes.clear();
    return false;
}

int16_t WavImage::sample(size_t frame, int channel) const
{
    const int index = m_channels == 1 ? 0 : channel;
    const uint8_t* p = m_bytes.data() + m_dataOffset + (frame * size_t(m_channels) + size_t(index)) * 2;
    return int16_t(le16(p));
}

void WavImage::copyStereo(size_t frame, size_t count, int16_t* out) const
{
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = sample(frame + i, 0);
        out[2 * i + 1] = sample(frame + i, 1);
    }
}
