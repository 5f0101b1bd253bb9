#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The boot loader's page protocol, installed on an EcuSimulator as its byte filter: in Boot
// mode it takes 'e' (erase all, answered with CR), 'E' right after an erase (no answer),
// 'A' and a 16-bit address (CR), "Dkk" or "Dcc" with a page's bytes and its 4-byte checksum
// (CR, or 'N' when the checksum is wrong), "Dll" or "DCC" (the page's checksum, most
// significant byte first), and 'D' with the marker guard (the erase of the marker page 503,
// answered with 'n' as often as the script says, then CR), and the zero-page command "DzP"
// (answered as the script says; SessionPersona's "DzP" never sees it in Boot mode, since 'D'
// is taken here). Every other byte goes on to the
// simulator's text handlers ('S', "E.", "Smxc."), except that 'D' always belongs to this
// persona. The flash is kept by page number. An answered erase leaves the loader staying
// (the firmware is gone) until "E." starts the firmware; with the firmware's pages named, only
// once they are all written again.
class BootLoaderPagePersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    struct Script
    {
        // 1 K5 (256-byte pages, checksum seeded by the word address), 2 Orbel (128 bytes,
        // seed 0), 3 Brane (256 bytes, seeded by the page number).
        int deviceKind = 1;
        // "Dcc"/"DCC" address pages by number (the K5's CHEX loader); otherwise by word address.
        bool cryptoByPageNumber = true;
        // The 4 bytes the marker erase needs after 'D'.
        Bytes markerGuard;
        // 'n' answers to the marker erase before it is done.
        int markerRefusals = 0;
        // False: 'e' is never answered.
        bool answerErase = true;
        // The erase's CR comes this many milliseconds late, as a real flash takes its time.
        int eraseDelayMs = 0;
        // The checksum request ("Dll"/"DCC", counted from 1) left unanswered; 0 none.
        int silentChecksum = 0;
        // The page write (counted from 1) answered with 'N'; 0 none.
        int rejectWrite = 0;
        // Called on the simulator's thread with the page write's number (from 1) before it is
        // answered, so a test can hold the upload at a page of its choice.
        std::function<void(int)> beforeWriteAnswer;
        // The answer to the zero-page command "DzP"; empty sends nothing.
        Bytes zeroPageAnswer{0x0D};
        // Answers to 'A' of an address instead of CR.
        std::map<unsigned, Bytes> addressAnswers;
        // Answers to "Dll"/"DCC" at an address instead of the flash's checksum.
        std::map<unsigned, uint32_t> checksumAnswers;
        // The pages the firmware fills. After an erase the loader judges the firmware by its
        // marker word, which only an upload that got through to the end leaves behind, so "E."
        // starts it only once every one of these pages is in the flash; over a flash written
        // half-way the loader stays, silent. Empty: "E." always starts it.
        std::set<unsigned> firmwarePages;
        // Takes the bytes outside Boot mode (the run-time firmware's own filter), so the
        // device keeps answering as before it entered its boot loader.
        EcuSimulator::ByteFilter otherModes;
        // Told on the simulator's thread, with the state locked, after every change of the
        // flash or of whether the loader stays: an erase, a page kept, the marker erased, the
        // firmware started. With it set the persona answers "E." itself (out of Boot mode to
        // Megatune, as the mode commands do), so it learns when the firmware starts.
        std::function<void(const std::map<unsigned, Bytes>& flash, const std::map<unsigned, uint32_t>& checksums,
                           bool loaderStays)>
            flashChanged;
    };

    struct State
    {
        mutable std::mutex mutex;
        // Page number to its bytes and the checksum the device keeps for it.
        std::map<unsigned, Bytes> flash;
        std::map<unsigned, uint32_t> checksums;
        // The commands in order: "e", "E", "A0100", "Dkk", "Dcc", "Dll", "DCC", "Dguard",
        // "DzP", "Dbad" (a wrong guard).
        std::vector<std::string> commands;
        int pageWrites = 0;
        int checksumRequests = 0;
        int markerErases = 0;
        int erases = 0;
        // The flash was erased whole and the firmware not started since ("E."): a device that
        // starts again wakes in its boot loader.
        bool loaderStays = false;

        std::vector<std::string> commandList() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return commands;
        }
        std::map<unsigned, Bytes> flashPages() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return flash;
        }
    };

    // The page's checksum as the device computes it (sum << 16 | xor over little-endian
    // 16-bit words, both starting at the seed).
    static uint32_t checksumOf(const Bytes& page, uint16_t seed);
    static uint16_t seedOf(int deviceKind, unsigned page, unsigned pageSize);

    // Replaces the simulator's byte filter. The flash and whether the loader stays may be
    // preset through the state.
    static std::shared_ptr<State> install(EcuSimulator& ecu, const Script& script);
};
