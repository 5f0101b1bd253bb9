#pragma once

#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/TxData.h"
#include "ecu/eculink/WritePageCommand.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A command of the given kind that counts its destruction, so a test sees whether a receiver
// released it exactly once.
template <class Kind>
class Tracked : public Kind
{
public:
    template <class... Args>
    explicit Tracked(int& destroyed, Args&&... args) : Kind(std::forward<Args>(args)...), m_destroyed(destroyed)
    {
    }
    ~Tracked() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

struct CommandKind
{
    const char* name;
    // Null for the null command.
    std::function<QuorCommand*(int& destroyed)> make;
};

// Every kind a requester can hand over, with heap-holding fields where a kind has them.
inline std::vector<CommandKind> everyCommandKind()
{
    static const uint8_t bytes[] = {0xF7, 0x01, 0x2E};
    return {
        {"null", [](int&) -> QuorCommand* { return nullptr; }},
        {"ReadPageCommand", [](int& d) -> QuorCommand* { return new Tracked<ReadPageCommand>(d, 4); }},
        {"ReadAllPageCommand", [](int& d) -> QuorCommand* { return new Tracked<ReadAllPageCommand>(d); }},
        {"WritePageCommand",
         [](int& d) -> QuorCommand* { return new Tracked<WritePageCommand>(d, 2, 300, uint8_t{0x7F}); }},
        {"BurnCommand", [](int& d) -> QuorCommand* { return new Tracked<BurnCommand>(d); }},
        {"StringCommand",
         [](int& d) -> QuorCommand* {
             return new Tracked<StringCommand>(d, wxString('x', 200) + "mde40", 20, true);
         }},
        {"RawCommand", [](int& d) -> QuorCommand* { return new Tracked<RawCommand>(d, TxData(bytes, 3)); }},
    };
}

// A protocol client that takes no commands of its own, like every client but the run-time one.
class IdleClient : public CommunicationControllerClient
{
public:
    void write(uint8_t*, int&) override {}
    void read(uint8_t*, int) override {}
    bool isFinished() override { return true; }
    void finish() override {}
};
