#pragma once

#include <cstdint>
#include <memory>

class CommunicationControllerClient;

// The client a connection-phase client runs inside itself, owned. The running client may be
// replaced from inside its own finishing notification, so the one replaced lives on until
// the owner's next pass instead of being destroyed under its own feet.
class SubClientSlot
{
public:
    SubClientSlot();
    ~SubClientSlot();

    SubClientSlot(const SubClientSlot&) = delete;
    SubClientSlot& operator=(const SubClientSlot&) = delete;

    CommunicationControllerClient* get() const { return m_current.get(); }
    CommunicationControllerClient* operator->() const { return m_current.get(); }
    void replace(CommunicationControllerClient* next);
    // At the start of every pass: the client replaced in the last one is done with.
    void dropReplaced();
    // Hands the byte (or none) to the client and lets it report once it is finished.
    void readAndFinish(uint8_t* data, int length);

private:
    std::unique_ptr<CommunicationControllerClient> m_current;
    std::unique_ptr<CommunicationControllerClient> m_replaced;
};
