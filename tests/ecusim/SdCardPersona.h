#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The ECU's SD card, installed on an EcuSimulator as its byte filter: "mss" (status: '0'
// ready, '1' logging, 'u' busy), "msd" and "mse" (logging off and on), "msc" (erase),
// "msg" and "msG" with six hex digits in either case (one block or 60 blocks, each as 512
// data bytes and their CRC-16/XMODEM, high byte first), also joined in one write. The card
// is an image of 512-byte blocks; blocks beyond it read as the blank byte. It answers in Man
// mode only, as the firmware does.
class SdCardPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    struct Card
    {
        Bytes image;
        uint8_t blankByte = 0xFF;
        bool logging = false;
        bool anyMode = false;
        // Status answers given before the card's own ('1' while logging, else '0').
        std::string statusScript;
        // Sent whole in front of the answer to the next "mss", as a card that keeps
        // reporting busy on its own until it is ready.
        std::string statusBurst;
        // Status polls after an erase that answer 'u'.
        int eraseBusy = 0;
        // Erases that leave block 0 as it was.
        int failingErases = 0;
        // Block -> answers that go out with a wrong CRC.
        std::map<uint32_t, int> badBlocks;
        // Block -> requests that get no answer at all.
        std::map<uint32_t, int> silentBlocks;
        // Block -> answers cut off after this many bytes (once each).
        std::map<uint32_t, int> cutBlocks;

        // Every command as received ("mss", "msg0003e8", ...), and every block asked.
        std::vector<std::string> commands;
        std::vector<uint32_t> blockReads;
        int erases = 0;
        std::mutex lock;

        std::vector<std::string> takeCommands();
        std::vector<uint32_t> takeBlockReads();
    };

    static uint16_t crcOf(const uint8_t* data, size_t count);
    // 512 data bytes and their check bytes.
    static Bytes answerOf(const Bytes& block512, bool corrupt = false);
    // The block of the image (or blank beyond it).
    static Bytes blockOf(const Card& card, uint32_t block);

    // A card as a K5 of the version number (major * 10000 + minor * 100 + build) leaves it:
    // the directory in block 0 and the logs of sampleLogs(). A kind-1 log holds seven records of
    // 69 bytes a block, their length in the block's last byte (and in byte 510, where the list
    // reads it from the card's last block); a kind-2 log holds escaped CRC frames, six real-time
    // frames of the same 69 bytes and one GPS frame a block. The engine speed climbs through
    // each log.
    static Bytes sampleImage(int versionNumber);
    static constexpr size_t kSampleRecordLength = 69;
    static constexpr size_t kSampleFramesPerBlock = 6;
    struct SampleLog
    {
        uint32_t firstBlock;
        uint32_t lastBlock;
        uint8_t kind;
    };
    // The sample record of a log's step-th sample (counted from its first block): the seconds
    // counter (ten records a second) in byte 0, MAP x 4 in bytes 4-5, the engine speed in 14-15.
    static Bytes sampleRecord(uint32_t step);
    // The data bytes of the GPS frame in a kind-2 log's block-th block (from its first).
    static Bytes sampleGpsData(uint32_t block);
    static const std::vector<SampleLog>& sampleLogs();

    static std::shared_ptr<Card> install(EcuSimulator& ecu, std::shared_ptr<Card> card = std::make_shared<Card>());
    // On a device that has a byte filter of its own (the K5's): the card hears every byte and
    // then hands it on to that filter.
    static std::shared_ptr<Card> install(EcuSimulator& ecu, std::shared_ptr<Card> card, EcuSimulator::ByteFilter next);
};
