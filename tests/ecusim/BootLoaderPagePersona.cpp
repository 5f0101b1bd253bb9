#include "ecusim/BootLoaderPagePersona.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
const uint8_t kCr = 0x0D;
const unsigned kMarkerPage = 503;

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// The byte-wise reader of the page protocol; one per installation.
class Machine
{
public:
    using Bytes = BootLoaderPagePersona::Bytes;

    Machine(const BootLoaderPagePersona::Script& script, std::shared_ptr<BootLoaderPagePersona::State> state)
        : m_script(script), m_state(std::move(state)), m_pageSize(script.deviceKind == 2 ? 128u : 256u)
    {
    }

    bool take(EcuSimulator& ecu, uint8_t byte)
    {
        if (ecu.mode() != EcuSimulator::MODE_BOOT)
            return m_script.otherModes ? m_script.otherModes(ecu, byte) : false;
        // Outside the lock, so that the test can read the state meanwhile.
        if (m_phase == IDLE && byte == 'e' && m_script.eraseDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_script.eraseDelayMs));
        std::lock_guard<std::mutex> lock(m_state->mutex);
        switch (m_phase)
        {
        case IDLE:
            return idle(ecu, byte);
        case ADDRESS_HIGH:
            m_address = static_cast<unsigned>(byte) << 8;
            m_phase = ADDRESS_LOW;
            return true;
        case ADDRESS_LOW:
        {
            m_address |= byte;
            m_phase = IDLE;
            const std::string command = "A" + hex4(m_address);
            ecu.commandArrived(command);
            m_state->commands.push_back(command);
            answerAddress(ecu);
            ecu.commandDone(command);
            return true;
        }
        case D_FIRST:
            dFirst(ecu, byte);
            return true;
        case D_SECOND:
            dSecond(ecu, byte);
            return true;
        case D_ZERO:
            zeroPage(ecu, byte);
            return true;
        case GUARD:
            m_collected.push_back(byte);
            if (m_collected.size() == m_script.markerGuard.size())
                markerErase(ecu);
            return true;
        case PAGE_DATA:
            m_collected.push_back(byte);
            if (m_collected.size() == m_pageSize + 4)
                pageWritten(ecu);
            return true;
        }
        return false;
    }

private:
    enum Phase
    {
        IDLE,
        ADDRESS_HIGH,
        ADDRESS_LOW,
        D_FIRST,
        D_SECOND,
        D_ZERO,
        GUARD,
        PAGE_DATA
    };

    bool idle(EcuSimulator& ecu, uint8_t byte)
    {
        const bool afterErase = m_justErased;
        m_justErased = false;
        switch (byte)
        {
        case 'e':
            ecu.commandArrived("e");
            m_state->commands.push_back("e");
            ++m_state->erases;
            if (m_script.answerErase)
            {
                m_state->flash.clear();
                m_state->checksums.clear();
                m_state->loaderStays = true;
                m_justErased = true;
                changed();
                ecu.sendBytes({kCr});
            }
            ecu.commandDone("e");
            return true;
        case 'E':
            // Only the second erase command is ours; otherwise it starts "E." out of the loader.
            if (!afterErase)
                return false;
            ecu.commandArrived("E");
            m_state->commands.push_back("E");
            ecu.commandDone("E");
            return true;
        case 'A':
            m_phase = ADDRESS_HIGH;
            return true;
        case 'D':
            m_phase = D_FIRST;
            return true;
        default:
            return false;
        }
    }

    void answerAddress(EcuSimulator& ecu)
    {
        const auto answer = m_script.addressAnswers.find(m_address);
        if (answer != m_script.addressAnswers.end())
            ecu.sendBytes(answer->second);
        else
            ecu.sendBytes({kCr});
    }

    void dFirst(EcuSimulator& ecu, uint8_t byte)
    {
        if (byte == 'k' || byte == 'c' || byte == 'l' || byte == 'C')
        {
            m_letter = byte;
            m_phase = D_SECOND;
            return;
        }
        if (byte == 'z')
        {
            m_phase = D_ZERO;
            return;
        }
        if (!m_script.markerGuard.empty() && byte == m_script.markerGuard[0])
        {
            m_collected.assign(1, byte);
            m_phase = GUARD;
            if (m_collected.size() == m_script.markerGuard.size())
                markerErase(ecu);
            return;
        }
        m_state->commands.push_back("Dbad");
        m_phase = IDLE;
    }

    void dSecond(EcuSimulator& ecu, uint8_t byte)
    {
        m_phase = IDLE;
        if (byte != m_letter)
        {
            m_state->commands.push_back("Dbad");
            return;
        }
        const std::string command = std::string("D") + static_cast<char>(m_letter) + static_cast<char>(m_letter);
        m_state->commands.push_back(command);
        m_crypto = m_letter == 'c' || m_letter == 'C';
        if (m_letter == 'k' || m_letter == 'c')
        {
            m_collected.clear();
            m_phase = PAGE_DATA;
            return;
        }
        // A page write is one command once its bytes are in; a checksum request now.
        ecu.commandArrived(command + " " + hex4(m_address));
        answerChecksum(ecu);
        ecu.commandDone(command + " " + hex4(m_address));
    }

    void zeroPage(EcuSimulator& ecu, uint8_t byte)
    {
        m_phase = IDLE;
        if (byte != 'P')
        {
            m_state->commands.push_back("Dbad");
            return;
        }
        ecu.commandArrived("DzP");
        m_state->commands.push_back("DzP");
        if (!m_script.zeroPageAnswer.empty())
            ecu.sendBytes(m_script.zeroPageAnswer);
        ecu.commandDone("DzP");
    }

    unsigned pageOfAddress() const
    {
        if (m_crypto && m_script.cryptoByPageNumber)
            return m_address;
        return m_address * 2 / m_pageSize;
    }

    uint32_t flashChecksum(unsigned page) const
    {
        const auto kept = m_state->checksums.find(page);
        if (kept != m_state->checksums.end())
            return kept->second;
        const auto bytes = m_state->flash.find(page);
        const Bytes erased(m_pageSize, 0xFF);
        return BootLoaderPagePersona::checksumOf(bytes == m_state->flash.end() ? erased : bytes->second,
                                                 BootLoaderPagePersona::seedOf(m_script.deviceKind, page, m_pageSize));
    }

    void answerChecksum(EcuSimulator& ecu)
    {
        if (++m_state->checksumRequests == m_script.silentChecksum)
            return;
        const auto scripted = m_script.checksumAnswers.find(m_address);
        const uint32_t sum = scripted != m_script.checksumAnswers.end() ? scripted->second : flashChecksum(pageOfAddress());
        ecu.sendBytes({static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16), static_cast<uint8_t>(sum >> 8),
                       static_cast<uint8_t>(sum)});
    }

    void pageWritten(EcuSimulator& ecu)
    {
        m_phase = IDLE;
        const unsigned page = pageOfAddress();
        const Bytes data(m_collected.begin(), m_collected.begin() + m_pageSize);
        const uint32_t sent = (static_cast<uint32_t>(m_collected[m_pageSize]) << 24) |
                              (static_cast<uint32_t>(m_collected[m_pageSize + 1]) << 16) |
                              (static_cast<uint32_t>(m_collected[m_pageSize + 2]) << 8) | m_collected[m_pageSize + 3];
        const int write = ++m_state->pageWrites;
        const std::string command = std::string(m_crypto ? "Dcc" : "Dkk") + " page " + std::to_string(page);
        ecu.commandArrived(command);
        // A crypted page cannot be checked here: its checksum is taken as it came.
        const bool good =
            m_crypto || sent == BootLoaderPagePersona::checksumOf(
                                    data, BootLoaderPagePersona::seedOf(m_script.deviceKind, page, m_pageSize));
        if (m_script.beforeWriteAnswer)
            m_script.beforeWriteAnswer(write);
        if (!good || write == m_script.rejectWrite)
        {
            ecu.commandDone(command);
            ecu.sendBytes({'N'});
            return;
        }
        m_state->flash[page] = data;
        if (m_crypto)
            m_state->checksums[page] = sent;
        else
            m_state->checksums.erase(page);
        changed();
        ecu.commandDone(command);
        ecu.sendBytes({kCr});
    }

    void markerErase(EcuSimulator& ecu)
    {
        m_phase = IDLE;
        if (m_collected != m_script.markerGuard)
        {
            m_state->commands.push_back("Dbad");
            return;
        }
        ecu.commandArrived("Dguard");
        m_state->commands.push_back("Dguard");
        ++m_state->markerErases;
        if (m_state->markerErases <= m_script.markerRefusals)
        {
            ecu.commandDone("Dguard");
            ecu.sendBytes({'n'});
            return;
        }
        m_state->flash.erase(kMarkerPage);
        m_state->checksums.erase(kMarkerPage);
        changed();
        ecu.commandDone("Dguard");
        ecu.sendBytes({kCr});
    }

public:
    // "E.": the loader starts the firmware.
    void startFirmware(EcuSimulator& ecu)
    {
        if (ecu.mode() != EcuSimulator::MODE_BOOT)
            return;
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->loaderStays && !firmwareWhole())
            return;
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        m_phase = IDLE;
        m_justErased = false;
        if (!m_state->loaderStays)
            return;
        m_state->loaderStays = false;
        changed();
    }

private:
    bool firmwareWhole() const
    {
        for (const unsigned page : m_script.firmwarePages)
            if (m_state->flash.count(page) == 0)
                return false;
        return true;
    }

    // Before the answer goes out, so that what the host hears of is kept first.
    void changed()
    {
        if (m_script.flashChanged)
            m_script.flashChanged(m_state->flash, m_state->checksums, m_state->loaderStays);
    }

    const BootLoaderPagePersona::Script m_script;
    std::shared_ptr<BootLoaderPagePersona::State> m_state;
    const unsigned m_pageSize;
    Phase m_phase = IDLE;
    unsigned m_address = 0;
    uint8_t m_letter = 0;
    bool m_crypto = false;
    bool m_justErased = false;
    Bytes m_collected;
};
} // namespace

uint16_t BootLoaderPagePersona::seedOf(int deviceKind, unsigned page, unsigned pageSize)
{
    if (deviceKind == 1)
        return static_cast<uint16_t>(page * pageSize / 2);
    if (deviceKind == 3)
        return static_cast<uint16_t>(page);
    return 0;
}

uint32_t BootLoaderPagePersona::checksumOf(const Bytes& page, uint16_t seed)
{
    uint16_t sum = seed;
    uint16_t xorValue = seed;
    for (size_t i = 0; i + 1 < page.size(); i += 2)
    {
        const uint16_t word = static_cast<uint16_t>(page[i] | (page[i + 1] << 8));
        sum = static_cast<uint16_t>(sum + word);
        xorValue = static_cast<uint16_t>(xorValue ^ word);
    }
    return (static_cast<uint32_t>(sum) << 16) | xorValue;
}

std::shared_ptr<BootLoaderPagePersona::State> BootLoaderPagePersona::install(EcuSimulator& ecu, const Script& script)
{
    auto state = std::make_shared<State>();
    auto machine = std::make_shared<Machine>(script, state);
    ecu.setByteFilter([machine](EcuSimulator& device, uint8_t byte) { return machine->take(device, byte); });
    if (script.flashChanged || !script.firmwarePages.empty())
        ecu.onText("E.", [machine](EcuSimulator& device) { machine->startFirmware(device); });
    return state;
}
