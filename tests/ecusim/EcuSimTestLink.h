/*
 * Gives tests the host's half of the link: encodeFrame turns payloads into wire bytes, and a
 * TriggerFrameFSMCRC fed byte by byte turns wire bytes back into payloads. One part works on bytes
 * in memory, the other on a descriptor.
 */
#pragma once

#include "ecusim/EcuSimulator.h"

#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <vector>

// The host's side of a simulator link in the tests: encode, send, read back frames.
namespace EcuSimTestLink
{
using Bytes = EcuSimulator::Bytes;

inline Bytes encode(const Bytes& payload)
{
    wxArrayInt wire;
    encodeFrame(wxArrayInt(payload.begin(), payload.end()), wire);
    return Bytes(wire.begin(), wire.end());
}

// The payloads of the good frames in the bytes.
inline std::vector<Bytes> decode(const Bytes& bytes)
{
    TriggerFrameFSMCRC reader;
    std::vector<Bytes> frames;
    for (uint8_t b : bytes)
    {
        // A finished frame still ends in its two CRC bytes, which are cut off.
        if (reader.putByte(b))
            frames.emplace_back(reader.getFrame().begin(), reader.getFrame().end() - 2);
    }
    return frames;
}

inline bool writeAll(int fd, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // write may take just a part, so the next round goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until count frames came or the time is up; the frames that came.
inline std::vector<Bytes> readFrames(int fd, size_t count, int timeoutMs = 5000)
{
    // The reader lives for one call: a frame cut off at the end is lost with it. One chunk may
    // finish more than count frames, and all of them are returned.
    TriggerFrameFSMCRC reader;
    std::vector<Bytes> frames;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (frames.size() < count)
    {
        // Recomputed in each round, so a trickle of bytes cannot stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            continue;
        uint8_t buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        // 0 means the far end closed.
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
        {
            if (reader.putByte(buffer[i]))
                frames.emplace_back(reader.getFrame().begin(), reader.getFrame().end() - 2);
        }
    }
    return frames;
}
}
