#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <map>
#include <string>

// How a device answers the firmware identity commands: one reply per command text, sent as
// soon as the command's last byte came. The ECU's commands are "Man", "mdv", "mdV", "mci",
// "bye", "Q" and "S"; the Orbel display's "bye", "S.", "Man.", "mci." and the two bytes
// 80 2E. The ECU announces its menu as it enters it: "Man" from inside the menu (the trigger
// log's restart "Manmde40", the link check "Manmxc") gets no answer, so nothing lands in
// front of the trigger frames or the check's answer. Installed on a simulator its handlers
// replace any of the same texts, so a test gives each persona a simulator of its own.
class FirmwareIdentityPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    // The ECU's answers, each of its full length.
    static constexpr const char* kEcuCompilationTime = "2026-12-19 09:42";
    static constexpr const char* kEcuVersion = "1.2.34";
    static constexpr const char* kEcuSerial = "v2.1_u012345";
    static constexpr const char* kEcuSignature = "K5 ECU firmware signature";
    // The compile options the "S" answer carries in its last two bytes.
    static constexpr int kEcuOptions = 0x1234;
    static FirmwareIdentityPersona ecu();

    // The newer Orbel display's serial command: 0x80, ".".
    static std::string orbelNewSerialCommand() { return std::string("\x80.", 2); }
    // A display whose "S." answer ends in "v" and the version; its serial answer holds the
    // text, zero bytes, and the unit number (plus 0x01010100) in the last four bytes.
    static FirmwareIdentityPersona orbel(const std::string& version, const std::string& serialText,
                                         uint32_t unitNumber);
    static Bytes orbelSignature(const std::string& version);
    static Bytes orbelSerial(const std::string& serialText, uint32_t unitNumber);

    // An empty reply leaves the command unanswered.
    void setReply(const std::string& command, const Bytes& reply);
    // The reply is given only while the device is outside the mode.
    void setEntryReply(const std::string& command, const Bytes& reply, int mode);
    const Bytes& reply(const std::string& command) const;
    void install(EcuSimulator& ecu) const;

    static Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

private:
    std::map<std::string, Bytes> m_replies;
    // The mode whose entry a command's reply announces; none for most commands.
    std::map<std::string, int> m_entryModes;
};
