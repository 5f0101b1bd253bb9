#pragma once

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/event.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Card images for the SD-card tests. An image is written as a hex dump, one block a line,
// and turned into bytes by xxd, so the block layout the tests rely on is spelt out byte by
// byte rather than assembled by the code under test.
namespace SdCardTestSupport
{
using Bytes = std::vector<uint8_t>;

const size_t kBlock = 512;

inline std::string hexOf(const Bytes& bytes)
{
    std::string text;
    static const char* digits = "0123456789abcdef";
    for (uint8_t b : bytes)
    {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// Runs a shell command; its exit code.
inline int run(const std::string& command)
{
    return std::system(command.c_str());
}

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Block number -> its 512 bytes (shorter ones are padded with the fill byte); the image
// runs up to the highest block given, the gaps filled too.
class ImageBuilder
{
public:
    explicit ImageBuilder(uint8_t fill = 0xFF) : m_fill(fill) {}

    ImageBuilder& block(uint32_t number, const Bytes& bytes)
    {
        Bytes b = bytes;
        b.resize(kBlock, m_fill);
        m_blocks[number] = b;
        return *this;
    }
    // Blocks first..last with data (each different, none blank).
    ImageBuilder& data(uint32_t first, uint32_t last, uint8_t recordLength = 69)
    {
        for (uint32_t n = first; n <= last; ++n)
        {
            Bytes b(kBlock);
            for (size_t i = 0; i < kBlock; ++i)
                b[i] = static_cast<uint8_t>((n * 7 + i) & 0xFF);
            b[0] = 0x11;
            b[510] = recordLength;
            m_blocks[n] = b;
        }
        return *this;
    }

    // Through a hex dump and xxd; empty when xxd fails.
    Bytes build() const
    {
        TempDir dir;
        const std::string hex = std::string(dir.file("image.hex").utf8_str());
        const std::string bin = std::string(dir.file("image.bin").utf8_str());
        {
            std::ofstream out(hex);
            const uint32_t last = m_blocks.empty() ? 0 : m_blocks.rbegin()->first;
            for (uint32_t n = 0; n <= last; ++n)
            {
                auto it = m_blocks.find(n);
                out << hexOf(it != m_blocks.end() ? it->second : Bytes(kBlock, m_fill)) << "\n";
            }
        }
        if (run("xxd -r -p '" + hex + "' '" + bin + "'") != 0)
            return Bytes();
        return readFile(bin);
    }

private:
    uint8_t m_fill;
    std::map<uint32_t, Bytes> m_blocks;
};

// A directory block: marker, version number, entry format, entries.
inline Bytes directoryBlock(int versionNumber, uint8_t format, const std::vector<Bytes>& entries)
{
    Bytes b = {'Q', 'U', 'O', 'R', uint8_t(versionNumber >> 8), uint8_t(versionNumber & 0xFF), 0, format};
    for (const Bytes& e : entries)
        b.insert(b.end(), e.begin(), e.end());
    b.resize(kBlock, 0);
    return b;
}

// An entry for a log starting at the block (the card stores twice the block number).
inline Bytes entry(uint8_t format, uint32_t firstBlock, uint8_t kind = 1, int fwWord = 0, int serial = 0)
{
    const uint32_t start = firstBlock * 2;
    Bytes e = {uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start)};
    if (format >= 2)
        e.push_back(kind);
    if (format == 3)
    {
        e.push_back(uint8_t(fwWord >> 8));
        e.push_back(uint8_t(fwWord));
        e.push_back(uint8_t(serial >> 8));
        e.push_back(uint8_t(serial));
    }
    return e;
}

// The escaped CRC frame of a payload whose last byte is the type.
inline Bytes frame(const Bytes& payload)
{
    wxArrayInt wire;
    encodeFrame(wxArrayInt(payload.begin(), payload.end()), wire);
    return Bytes(wire.begin(), wire.end());
}

// A kind-2 engine frame (type 32).
inline Bytes engineFrame(int rpm, int mapTimes4, uint8_t flags)
{
    Bytes p(48, 0);
    p[4] = uint8_t(mapTimes4 >> 8);
    p[5] = uint8_t(mapTimes4);
    p[14] = uint8_t(rpm >> 8);
    p[15] = uint8_t(rpm);
    p[47] = flags;
    p.push_back(32);
    return frame(p);
}

// A kind-2 GPS frame (type 48).
inline Bytes gpsFrame(int dateWord, int timeWord)
{
    Bytes p(20, 0);
    p[13] = uint8_t(dateWord >> 8);
    p[14] = uint8_t(dateWord);
    p[15] = uint8_t(timeWord >> 8);
    p[16] = uint8_t(timeWord);
    p.push_back(48);
    return frame(p);
}

// A kind-1 block whose first record carries the values.
inline Bytes kind1Block(int rpm, int mapTimes4, uint8_t flags)
{
    Bytes b(kBlock, 0x22);
    b[4] = uint8_t(mapTimes4 >> 8);
    b[5] = uint8_t(mapTimes4);
    b[14] = uint8_t(rpm >> 8);
    b[15] = uint8_t(rpm);
    b[47] = flags;
    return b;
}

// Everything the clients post, as the GUI thread sees it.
class Target : public wxEvtHandler
{
public:
    Target()
    {
        Bind(wxEVT_SD_CARD, [this](SDCardEvent& e) { events.push_back(e); });
    }
    // Handles everything queued; one ProcessPendingEvents call handles one event only.
    void ProcessPendingEvents()
    {
        size_t before = 0;
        do
        {
            before = events.size();
            if (wxTheApp)
                wxTheApp->ProcessPendingEvents();
        } while (events.size() != before);
    }
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const SDCardEvent& e : events)
            c.push_back(e.getResult());
        return c;
    }
    // The codes without the progress ones.
    std::vector<int> codesWithout(int progress) const
    {
        std::vector<int> c;
        for (const SDCardEvent& e : events)
            if (e.getResult() != progress)
                c.push_back(e.getResult());
        return c;
    }
    int count(int code) const
    {
        int n = 0;
        for (const SDCardEvent& e : events)
            n += e.getResult() == code ? 1 : 0;
        return n;
    }
    const SDCardEvent* last(int code) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->getResult() == code)
                return &*it;
        return nullptr;
    }
    std::vector<SDCardEvent> events;
};

// Runs a client pass by pass against a simulator in memory, as the exchange driver does but
// without port and thread: what the client writes goes to the device, and each pass reads
// one byte of the device's answer, or none.
class MemoryLink
{
public:
    explicit MemoryLink(EcuSimulator& ecu) : m_ecu(ecu) {}

    // Until the client is finished or the time is up; whether it finished.
    bool run(CommunicationControllerClient& client, int maxMs = 60000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (std::chrono::steady_clock::now() < end)
        {
            client.prepare();
            uint8_t buffer[256] = {};
            int length = 0;
            client.write(buffer, length);
            if (length > 0)
            {
                writes.emplace_back(reinterpret_cast<char*>(buffer), size_t(length));
                m_ecu.receive(buffer, size_t(length));
            }
            const Bytes out = m_ecu.takeOutput();
            m_queue.insert(m_queue.end(), out.begin(), out.end());
            uint8_t in = 0;
            int got = 0;
            if (!m_queue.empty())
            {
                in = m_queue.front();
                m_queue.pop_front();
                got = 1;
            }
            client.read(&in, got);
            if (client.isFinished())
            {
                client.finish();
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> writes;

private:
    EcuSimulator& m_ecu;
    std::deque<uint8_t> m_queue;
};
}
