#pragma once

#include "ecu/eculink/CommunicationBase.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// A port in memory for the driver and client tests: the test plays the device by feeding
// bytes and reading what was sent, and can make the port fail the ways real ports fail.
// Everything is guarded, so the test thread may look while a worker thread drives it.
class MemoryPort : public CommunicationBase
{
public:
    using Bytes = std::vector<uint8_t>;
    // Given what one SendString sent; returns what the device answers at once.
    using Responder = std::function<Bytes(const Bytes& sent)>;

    MemoryPort() = default;

    // Bytes the device sends.
    void feed(const Bytes& bytes);
    void setResponder(Responder responder);

    // Faults.
    void setOpenFails(bool fails);
    // Every SendString throws SerialException with the code (0: none).
    void setSendThrows(int code);
    // readAvailable returns -1 from its count-th call on (0: never).
    void setReadErrorAt(int count);
    // close takes this long, as a pulled USB adapter's does.
    void setCloseDelay(int ms);
    // SendString takes at most this many bytes (-1: all).
    void setSendLimit(int bytes);

    Bytes written() const;
    std::vector<int> sendSizes() const;
    size_t pendingInput() const;
    int openCount() const;
    int closeCount() const;
    int readAvailableCount() const;
    int readCount() const;

    int SendString(const char* data, int length) override;
    int readAvailable(char* buffer, unsigned maxLength) override;
    int read(char* buffer, unsigned length) override;
    void setBaudRate(int baud) override;
    int getBaudRate() override;
    wxString getPortName() override { return "memory"; }
    int open() override;
    void close() override;
    int purge() override;
    bool isOpen() override;

private:
    int take(char* buffer, unsigned maxLength);

    mutable std::mutex m_mutex;
    std::deque<uint8_t> m_input;
    Bytes m_written;
    std::vector<int> m_sendSizes;
    Responder m_responder;
    bool m_open = false;
    bool m_openFails = false;
    int m_sendThrows = 0;
    int m_readErrorAt = 0;
    int m_closeDelay = 0;
    int m_sendLimit = -1;
    int m_baud = -1;
    int m_openCount = 0;
    int m_closeCount = 0;
    int m_readAvailableCount = 0;
    int m_readCount = 0;
};
