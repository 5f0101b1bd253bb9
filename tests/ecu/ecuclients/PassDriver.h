#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <cstdint>
#include <vector>

// Drives a protocol client the way the exchange driver does, one pass per call, without a
// port or a thread: the test decides which byte (if any) the pass reads. What the client
// sends and the pause it asks for after each send are recorded.
class PassDriver
{
public:
    using Bytes = std::vector<uint8_t>;

    explicit PassDriver(CommunicationControllerClient& client) : m_client(client) {}

    // One pass; byte < 0 is a pass in which nothing came. False once the client is finished
    // (finish has then been called, as the driver does).
    bool pass(int byte = -1)
    {
        if (m_finished)
            return false;
        m_client.prepare();
        uint8_t buffer[256] = {};
        int length = 0;
        m_client.write(buffer, length);
        if (length > 0)
        {
            m_sent.insert(m_sent.end(), buffer, buffer + length);
            m_writes.emplace_back(buffer, buffer + length);
            m_sleepsAfterWrite.push_back(m_client.getInterWriteDelay());
        }
        uint8_t in = static_cast<uint8_t>(byte);
        m_client.read(&in, byte < 0 ? 0 : 1);
        if (m_client.isFinished())
        {
            m_finished = true;
            m_client.finish();
            return false;
        }
        return true;
    }

    // One pass per byte; stops early when the client finishes. How many passes ran.
    size_t feed(const Bytes& bytes)
    {
        size_t done = 0;
        for (uint8_t b : bytes)
        {
            ++done;
            if (!pass(b))
                break;
        }
        return done;
    }

    // Empty passes; stops early when the client finishes. How many passes ran.
    size_t idle(size_t count)
    {
        size_t done = 0;
        while (done < count)
        {
            ++done;
            if (!pass())
                break;
        }
        return done;
    }

    bool finished() const { return m_finished; }
    // Every byte sent, and the bytes of each send on their own.
    const Bytes& sent() const { return m_sent; }
    const std::vector<Bytes>& writes() const { return m_writes; }
    const std::vector<int>& sleepsAfterWrite() const { return m_sleepsAfterWrite; }
    void clearSent()
    {
        m_sent.clear();
        m_writes.clear();
        m_sleepsAfterWrite.clear();
    }

private:
    CommunicationControllerClient& m_client;
    bool m_finished = false;
    Bytes m_sent;
    std::vector<Bytes> m_writes;
    std::vector<int> m_sleepsAfterWrite;
};
