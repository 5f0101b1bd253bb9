/*
 * Plays an SD card behind an EcuSimulator: bytes arriving at the device are gathered into
 * commands, run against a shared Card, and answered through the device. The filter that install
 * sets hands each finished command to a switch, which uses statusOf for status and answerBlock for
 * reads; answerBlock takes its data from blockOf and its check bytes from answerOf. Card state
 * that commands and tests share is guarded by the card's lock, which statusOf and answerBlock
 * expect to be held already. sampleImage builds a card image from the sample logs, with records
 * and GPS data computed from step and block numbers, so a test can work out the expected values
 * itself.
 */
#include "ecusim/SdCardPersona.h"

#include "ecu/eculink/EscapedCrcFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{
const size_t kBlock = 512;
const uint32_t kGroup = 60;

bool isHexChar(char c)
{
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for bytes from 0x80 up.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// What the card says to "mss"; the card's lock is held.
char statusOf(SdCardPersona::Card& card)
{
    // The script goes first and leaves eraseBusy untouched: with script "1" and eraseBusy 2, the
    // next polls give '1', 'u', 'u', and then the logging state.
    if (!card.statusScript.empty())
    {
        const char c = card.statusScript.front();
        card.statusScript.erase(card.statusScript.begin());
        return c;
    }
    if (card.eraseBusy > 0)
    {
        --card.eraseBusy;
        return 'u';
    }
    return card.logging ? '1' : '0';
}

// One block answer or nothing (silent); the card's lock is held.
bool answerBlock(SdCardPersona::Card& card, uint32_t block, SdCardPersona::Bytes& out)
{
    // Noted before any fault is applied, so a request that stays silent still shows up in
    // takeBlockReads.
    card.blockReads.push_back(block);
    auto silent = card.silentBlocks.find(block);
    // Checked before badBlocks and cutBlocks, so a silent request does not use up a fault of the
    // other kinds planned for the same block.
    if (silent != card.silentBlocks.end() && silent->second > 0)
    {
        --silent->second;
        return false;
    }
    bool corrupt = false;
    auto bad = card.badBlocks.find(block);
    if (bad != card.badBlocks.end() && bad->second > 0)
    {
        --bad->second;
        corrupt = true;
    }
    SdCardPersona::Bytes answer = SdCardPersona::answerOf(SdCardPersona::blockOf(card, block), corrupt);
    auto cut = card.cutBlocks.find(block);
    if (cut != card.cutBlocks.end() && cut->second >= 0)
    {
        // A full answer is 514 bytes, so a cut at 513 loses just the low CRC byte and a cut at 0
        // sends nothing. The false result also ends a group read here, as the blocks after a break
        // are not sent.
        answer.resize(std::min(answer.size(), size_t(cut->second)));
        card.cutBlocks.erase(cut);
        out.insert(out.end(), answer.begin(), answer.end());
        return false;
    }
    out.insert(out.end(), answer.begin(), answer.end());
    return true;
}
}

std::vector<std::string> SdCardPersona::Card::takeCommands()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> taken;
    // Swapping empties the card's list under the lock, so each call returns just the commands that
    // came in since the last one.
    taken.swap(commands);
    return taken;
}

std::vector<uint32_t> SdCardPersona::Card::takeBlockReads()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<uint32_t> taken;
    taken.swap(blockReads);
    return taken;
}

// Bitwise CRC with polynomial 0x1021, start value 0 and the high bit first. The text "123456789"
// gives 0x31C3, a handy check after a change here.
uint16_t SdCardPersona::crcOf(const uint8_t* data, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i)
    {
        crc = static_cast<uint16_t>(crc ^ (data[i] << 8));
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

SdCardPersona::Bytes SdCardPersona::answerOf(const Bytes& block512, bool corrupt)
{
    Bytes answer = block512;
    // A shorter block is filled up with zeros and a longer one cut, so the CRC below can read 512
    // bytes whatever the caller passed.
    answer.resize(kBlock, 0);
    uint16_t crc = crcOf(answer.data(), kBlock);
    // XOR with a non-zero constant changes any CRC, so a corrupt answer cannot match by chance;
    // its data and its length stay right.
    if (corrupt)
        crc = static_cast<uint16_t>(crc ^ 0x5A5A);
    answer.push_back(static_cast<uint8_t>(crc >> 8));
    answer.push_back(static_cast<uint8_t>(crc & 0xFF));
    return answer;
}

SdCardPersona::Bytes SdCardPersona::blockOf(const Card& card, uint32_t block)
{
    // Widened before multiplying, so that a high block number does not wrap at 32 bits where
    // size_t is larger.
    const size_t start = size_t(block) * kBlock;
    if (start + kBlock <= card.image.size())
        return Bytes(card.image.begin() + long(start), card.image.begin() + long(start + kBlock));
    // Reached for a block partly or wholly beyond the image. With an image of 700 bytes, block 1
    // gets 188 bytes from it and 324 blank ones.
    Bytes bytes(kBlock, card.blankByte);
    if (start < card.image.size())
        std::copy(card.image.begin() + long(start), card.image.end(), bytes.begin());
    return bytes;
}

const std::vector<SdCardPersona::SampleLog>& SdCardPersona::sampleLogs()
{
    // A log ends where the next begins; the last at the card's last written block.
    static const std::vector<SampleLog> logs = {{256, 299, 1}, {300, 359, 1}, {360, 419, 2}};
    return logs;
}

SdCardPersona::Bytes SdCardPersona::sampleRecord(uint32_t step)
{
    // Step 25 gives second 2, MAP 60 stored as 240, and 1475 rpm stored as 0x05 0xC3. MAP runs
    // from 35 to 94 and starts again every 60 steps; times four it reaches 376, hence two bytes.
    Bytes record(kSampleRecordLength, 0);
    const uint32_t rpm = 900 + step * 23;
    const uint32_t mapTimes4 = (35 + step % 60) * 4;
    // The ECU's seconds counter, ten records a second: a block starts with the same second as
    // the one before it or the next.
    record[0] = static_cast<uint8_t>(step / 10);
    record[4] = static_cast<uint8_t>(mapTimes4 >> 8);
    record[5] = static_cast<uint8_t>(mapTimes4);
    record[14] = static_cast<uint8_t>(rpm >> 8);
    record[15] = static_cast<uint8_t>(rpm);
    return record;
}

SdCardPersona::Bytes SdCardPersona::sampleGpsData(uint32_t block)
{
    // 48 deg 07.0380' N, 11 deg 31.0000' E, on 2 January 2027 from 14:30:00, a block a second;
    // the time word keeps tens of seconds.
    const uint32_t seconds = 14 * 3600 + 30 * 60 + block;
    // Day, month and two-digit year share one word: 4096 + 128 + 27 = 4251.
    const uint32_t date = (2u << 11) | (1u << 7) | 27u;
    // Hours, minutes and tens of seconds as decimal digits: block 0 gives 14300, and block 25, at
    // 14:30:25, gives 14302.
    const uint32_t time = seconds / 3600 * 1000 + seconds / 60 % 60 * 10 + seconds % 60 / 10;
    Bytes data = {0x12, 0xC7, 0x01, 0x7C, 0x04, 0x6B, 0x00, 0x00, 0x02, 0x08, 5, 12, 3,
                  static_cast<uint8_t>(date >> 8), static_cast<uint8_t>(date), static_cast<uint8_t>(time >> 8),
                  static_cast<uint8_t>(time)};
    data.resize(20, 0);
    return data;
}

namespace
{
const uint8_t kRealtimeFrame = 0x20;
const uint8_t kGpsFrame = 0x30;

// The frame of the data and type as the logger writes it: escaped, CRC, end byte.
SdCardPersona::Bytes cardFrame(SdCardPersona::Bytes data, uint8_t type)
{
    // The type is appended before encoding, so encodeFrame treats it as the last byte of the
    // content.
    data.push_back(type);
    wxArrayInt in(data.begin(), data.end());
    wxArrayInt wire;
    encodeFrame(in, wire);
    return SdCardPersona::Bytes(wire.begin(), wire.end());
}
}

SdCardPersona::Bytes SdCardPersona::sampleImage(int versionNumber)
{
    const std::vector<SampleLog>& logs = sampleLogs();
    // Sized by the last entry, so the logs must stay in rising block order or the writes below
    // would leave the image. Here that is 420 blocks; blocks 1 to 255 keep the 0xFF fill.
    Bytes image((logs.back().lastBlock + 1) * kBlock, 0xFF);
    // Directory: marker, version, entry format 2 (start value = twice the first block, kind).
    uint8_t* dir = image.data();
    std::fill(dir, dir + kBlock, 0);
    const std::string marker = "QUOR";
    std::copy(marker.begin(), marker.end(), dir);
    dir[4] = static_cast<uint8_t>(versionNumber >> 8);
    dir[5] = static_cast<uint8_t>(versionNumber);
    dir[7] = 2;
    size_t at = 8;
    for (const SampleLog& log : logs)
    {
        // Three bytes, high first: block 300 is stored as 600, that is 00 02 58, followed by the
        // kind.
        const uint32_t start = log.firstBlock * 2;
        dir[at++] = static_cast<uint8_t>(start >> 16);
        dir[at++] = static_cast<uint8_t>(start >> 8);
        dir[at++] = static_cast<uint8_t>(start);
        dir[at++] = log.kind;
    }
    // 511 / 69 gives 7 records, which end at byte 483, clear of the length bytes at 510 and 511.
    const size_t recordsPerBlock = (kBlock - 1) / kSampleRecordLength;
    for (const SampleLog& log : logs)
    {
        for (uint32_t block = log.firstBlock; block <= log.lastBlock; ++block)
        {
            uint8_t* b = image.data() + size_t(block) * kBlock;
            std::fill(b, b + kBlock, 0);
            // Steps count on across the blocks of a log: its second block starts at step 7 for
            // records and at step 6 for frames.
            const uint32_t nth = block - log.firstBlock;
            if (log.kind != 2)
            {
                for (size_t r = 0; r < recordsPerBlock; ++r)
                {
                    const Bytes record = sampleRecord(nth * uint32_t(recordsPerBlock) + uint32_t(r));
                    std::copy(record.begin(), record.end(), b + r * kSampleRecordLength);
                }
                b[510] = static_cast<uint8_t>(kSampleRecordLength);
                b[511] = static_cast<uint8_t>(kSampleRecordLength);
                continue;
            }
            // Seven frames fit a block with room to spare: none runs on into the next block.
            Bytes frames;
            for (size_t f = 0; f < kSampleFramesPerBlock; ++f)
            {
                const Bytes frame = cardFrame(sampleRecord(nth * uint32_t(kSampleFramesPerBlock) + uint32_t(f)),
                                              kRealtimeFrame);
                frames.insert(frames.end(), frame.begin(), frame.end());
            }
            const Bytes gps = cardFrame(sampleGpsData(nth), kGpsFrame);
            frames.insert(frames.end(), gps.begin(), gps.end());
            std::copy(frames.begin(), frames.begin() + long(std::min(frames.size(), kBlock)), b);
        }
    }
    return image;
}

std::shared_ptr<SdCardPersona::Card> SdCardPersona::install(EcuSimulator& ecu, std::shared_ptr<Card> card)
{
    return install(ecu, std::move(card), EcuSimulator::ByteFilter());
}

std::shared_ptr<SdCardPersona::Card> SdCardPersona::install(EcuSimulator& ecu, std::shared_ptr<Card> card,
                                                            EcuSimulator::ByteFilter next)
{
    // Held by shared pointer because the filter is copied; all copies must add to the same partly
    // received command.
    auto pending = std::make_shared<std::string>();
    const EcuSimulator::ByteFilter own = [card, pending](EcuSimulator& device, uint8_t byte) {
        std::string& cmd = *pending;
        cmd.push_back(static_cast<char>(byte));
        // Resynchronise on anything that cannot continue a command.
        if ((cmd.size() == 1 && cmd[0] != 'm') || (cmd.size() == 2 && cmd[1] != 's'))
        {
            // The offending byte may itself start a command: "mmss" drops the first 'm' and still
            // yields "mss".
            cmd = byte == 'm' ? "m" : "";
            return false;
        }
        if (cmd.size() < 3)
            return false;
        const char c = cmd[2];
        if (c == 'g' || c == 'G')
        {
            if (cmd.size() > 3 && !isHexChar(cmd.back()))
            {
                cmd = byte == 'm' ? "m" : "";
                return false;
            }
            // Three letters and six digits make a read command complete; other commands are
            // complete at the third character.
            if (cmd.size() < 9)
                return false;
        }
        // Copied and cleared before the mode check, so a command ignored outside Man mode leaves
        // nothing behind to spoil the next one.
        const std::string command = cmd;
        cmd.clear();
        if (!card->anyMode && device.mode() != EcuSimulator::MODE_MAN)
            return false;

        device.commandArrived(command);
        Bytes out;
        {
            // Held for the card's state only; the block ends before commandDone and sendBytes call
            // into the device.
            std::lock_guard<std::mutex> guard(card->lock);
            card->commands.push_back(command);
            switch (c)
            {
            case 's':
                out.insert(out.end(), card->statusBurst.begin(), card->statusBurst.end());
                card->statusBurst.clear();
                out.push_back(static_cast<uint8_t>(statusOf(*card)));
                break;
            case 'd':
                card->logging = false;
                break;
            case 'e':
                card->logging = true;
                break;
            case 'c':
                ++card->erases;
                // A failing erase is still counted in erases. A working one keeps the image's size
                // and blanks all of it, the directory included.
                if (card->failingErases > 0)
                    --card->failingErases;
                else
                    card->image.assign(card->image.size(), card->blankByte);
                break;
            case 'g':
            case 'G':
            {
                // "msG000100" reads from block 256 to 315, at most 60 * 514 = 30840 bytes in one
                // answer.
                const uint32_t first = static_cast<uint32_t>(std::strtoul(command.substr(3).c_str(), nullptr, 16));
                const uint32_t count = c == 'g' ? 1 : kGroup;
                for (uint32_t i = 0; i < count; ++i)
                    if (!answerBlock(*card, first + i, out))
                        break;
                break;
            }
            default:
                break;
            }
        }
        device.commandDone(command);
        if (!out.empty())
            device.sendBytes(out);
        return false;
    };
    // The card only listens; every byte also reaches the filter of the device around it.
    ecu.setByteFilter([own, next](EcuSimulator& device, uint8_t byte) {
        // The card's part returns false on every path, so next sees the byte even when it
        // completed a card command. Without a next filter the result is false.
        const bool taken = own(device, byte);
        return taken || (next && next(device, byte));
    });
    return card;
}
