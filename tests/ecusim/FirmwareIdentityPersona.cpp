/*
 * Builds tables of canned replies for two kinds of device and turns them into text handlers on a
 * simulator. A factory fills the table, tests may then change single replies, and install() copies
 * the result into the simulator, so later changes to the persona need another install(). A reply
 * may be tied to a mode, in which case it is held back while the device is already in that mode.
 */
#include "ecusim/FirmwareIdentityPersona.h"

#include <algorithm>

FirmwareIdentityPersona FirmwareIdentityPersona::ecu()
{
    FirmwareIdentityPersona persona;
    persona.setEntryReply("Man", bytes("Man mode"), EcuSimulator::MODE_MAN);
    persona.setReply("mdv", bytes(kEcuCompilationTime));
    persona.setReply("mdV", bytes(std::string("V") + kEcuVersion + "\r\n"));
    persona.setReply("mci", bytes(kEcuSerial));
    persona.setReply("bye", bytes("bye\r\n"));
    std::string signature(kEcuSignature);
    // Pads the 25-character text with one space to 26 bytes; a longer text would be cut.
    signature.resize(26, ' ');
    persona.setReply("Q", bytes(signature));
    Bytes options = bytes("K5 options 0123456789abc");
    // High byte first: 0x1234 goes out as 12 34 behind the 24 characters of text.
    options.push_back(static_cast<uint8_t>(kEcuOptions >> 8));
    options.push_back(static_cast<uint8_t>(kEcuOptions & 0xFF));
    persona.setReply("S", options);
    return persona;
}

FirmwareIdentityPersona::Bytes FirmwareIdentityPersona::orbelSignature(const std::string& version)
{
    // The fixed part has 15 characters, so a version "1.2" gets 4 spaces in front. A version of
    // more than 7 characters loses its end in the final resize.
    std::string text = "ORBEL display v" + version;
    // The display pads its 22-byte answer in front.
    if (text.size() < 22)
        text.insert(0, 22 - text.size(), ' ');
    text.resize(22);
    return bytes(text);
}

FirmwareIdentityPersona::Bytes FirmwareIdentityPersona::orbelSerial(const std::string& serialText, uint32_t unitNumber)
{
    Bytes serial(12, 0);
    std::copy_n(serialText.begin(), std::min<size_t>(serialText.size(), 8), serial.begin());
    // Unit number 5 gives 01 01 01 05 in bytes 8 to 11, high byte first. A serial text shorter
    // than 8 characters leaves zeros before them.
    const uint32_t raw = unitNumber + 0x01010100u;
    for (int i = 0; i < 4; ++i)
        serial[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(raw >> (24 - 8 * i));
    return serial;
}

FirmwareIdentityPersona FirmwareIdentityPersona::orbel(const std::string& version, const std::string& serialText,
                                                       uint32_t unitNumber)
{
    FirmwareIdentityPersona persona;
    persona.setReply("bye", bytes("bye\r\n"));
    persona.setReply("S.", orbelSignature(version));
    persona.setReply("Man.", bytes("Man mode"));
    persona.setReply("mci.", orbelSerial(serialText, unitNumber));
    persona.setReply(orbelNewSerialCommand(), orbelSerial(serialText, unitNumber));
    return persona;
}

void FirmwareIdentityPersona::setReply(const std::string& command, const Bytes& reply)
{
    m_replies[command] = reply;
    // Drops a mode set earlier by setEntryReply(), so the new reply is given in any mode.
    m_entryModes.erase(command);
}

void FirmwareIdentityPersona::setEntryReply(const std::string& command, const Bytes& reply, int mode)
{
    m_replies[command] = reply;
    m_entryModes[command] = mode;
}

const FirmwareIdentityPersona::Bytes& FirmwareIdentityPersona::reply(const std::string& command) const
{
    // Static, so the reference returned for an unknown command stays valid. The caller can't tell
    // it from a stored empty reply.
    static const Bytes none;
    const auto it = m_replies.find(command);
    return it == m_replies.end() ? none : it->second;
}

void FirmwareIdentityPersona::install(EcuSimulator& ecu) const
{
    for (const auto& [command, reply] : m_replies)
    {
        const auto entry = m_entryModes.find(command);
        const bool entryOnly = entry != m_entryModes.end();
        const int mode = entryOnly ? entry->second : 0;
        // The handler owns a copy of the reply, so the persona may be a temporary. The mode is
        // compared when the command arrives, not at install time. A command with an empty reply is
        // registered too and so replaces an earlier handler of its text.
        ecu.onText(command, [reply = reply, entryOnly, mode](EcuSimulator& device) {
            if (!reply.empty() && !(entryOnly && device.mode() == mode))
                device.sendBytes(reply);
        });
    }
}
