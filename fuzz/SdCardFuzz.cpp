// The SD-card clients against arbitrary card contents and answers. The first byte chooses:
// 0 the input is the card's directory (block 0 on) behind a small card that answers the
// file search; 1 the input is a block of kind-2 frames for the summary statistics; 2 to 5
// the input is played as the ECU's answers to the search, the downloader, the summary and
// the logger, as the exchange driver would, a 0xFF pair standing for a run of passes without
// a byte. Every client must stay in its buffers, send only card commands and, where it
// counts silence in passes, end once the card goes quiet.
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardFileSearch.h"
#include "ecu/cardclients/SDCardFileSummary.h"
#include "ecu/cardclients/SDCardK5Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/wxVariantHash.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

bool isCardCommand(const uint8_t* buffer, int length)
{
    if (length < 3 || length > 12)
        return false;
    return buffer[0] == 'm' && buffer[1] == 's';
}

Bytes blockAnswer(const Bytes& image, uint32_t block)
{
    Bytes answer(512, 0xFF);
    const size_t start = size_t(block) * 512;
    for (size_t i = 0; i < 512 && start + i < image.size(); ++i)
        answer[i] = image[start + i];
    if (block == 256)
        std::memset(answer.data(), 0x11, 512);
    uint16_t crc = 0;
    for (uint8_t b : answer)
        crc = Math::crc16XmodemUpdate(crc, b);
    answer.push_back(uint8_t(crc >> 8));
    answer.push_back(uint8_t(crc));
    return answer;
}

// A card whose directory is the input; block 256 holds data, everything above is blank.
void directory(const uint8_t* data, size_t size)
{
    SDCardFileDownloader::resetListCache();
    const Bytes image(data, data + size);
    SDCardFileSearch search(nullptr);
    std::deque<uint8_t> answers;
    std::string pending;
    for (int pass = 0; pass < 200000 && !search.isFinished(); ++pass)
    {
        uint8_t buffer[256];
        int length = 0;
        search.write(buffer, length);
        fuzzCheck(length >= 0 && length <= 256);
        if (length > 0)
        {
            fuzzCheck(isCardCommand(buffer, length));
            const std::string command(reinterpret_cast<char*>(buffer), size_t(length));
            if (command.size() >= 3 && command.compare(command.size() - 3, 3, "mss") == 0)
                answers.push_back('0');
            else if (command.size() == 9 && command[2] == 'g')
            {
                const Bytes answer = blockAnswer(image, uint32_t(std::stoul(command.substr(3), nullptr, 16)));
                answers.insert(answers.end(), answer.begin(), answer.end());
            }
        }
        uint8_t in = 0;
        const int got = answers.empty() ? 0 : 1;
        if (got)
        {
            in = answers.front();
            answers.pop_front();
        }
        search.read(&in, got);
    }
    fuzzCheck(search.isFinished());
    search.finish();
    const int result = search.getResult();
    fuzzCheck(result == 0 || result == -1 || result == -2);
    const SDFileEntryArray list = SDCardFileDownloader::getCachedList();
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        fuzzCheck(list[i].m_firstBlock < list[i].m_lastBlock);
        fuzzCheck(list[i].m_recordLength >= 64 && list[i].m_recordLength <= 75);
        fuzzCheck(list[i].m_duration >= 0);
    }
}

void summary(const uint8_t* data, size_t size)
{
    wxVariantHash stats;
    SDCardFileDownloader::addSummary(data, unsigned(size), stats);
    SDCardFileDownloader::addSummary(data, unsigned(size), stats);
    fuzzCheck(stats["samples"].GetLong() >= 0);
    fuzzCheck(stats["maxrpm"].GetLong() <= 65535);
    fuzzCheck(stats["maxmap"].GetLong() <= 16383);
    fuzzCheck(stats["launchon"].GetLong() <= stats["samples"].GetLong());
    fuzzCheck(stats["alson"].GetLong() <= stats["samples"].GetLong());
    if (stats["hasvalidGPS"].GetBool())
        fuzzCheck(stats["gpsdatetime"].GetString().length() == 19);
    // The statistics keep their own frame reader; it must agree with the link's.
    TriggerFrameFSMCRC reference;
    long engineFrames = 0;
    for (size_t i = 0; i < size; ++i)
        if (reference.putByte(data[i]) && reference.getFrameType() == 32 && reference.getFrame().size() > 50)
            ++engineFrames;
    fuzzCheck(stats["samples"].GetLong() == 2 * engineFrames);
}

// Plays the input to the client; with silence after it, true when the client must end.
void answers(CommunicationControllerClient& client, const uint8_t* data, size_t size, int quietRun, bool mustEnd)
{
    uint8_t buffer[256];
    size_t next = 0;
    auto pass = [&](const uint8_t* byte) {
        int length = 0;
        client.write(buffer, length);
        fuzzCheck(length >= 0 && length <= 256);
        if (length > 0)
            fuzzCheck(isCardCommand(buffer, length));
        uint8_t in = byte ? *byte : 0;
        client.read(&in, byte ? 1 : 0);
    };
    while (!client.isFinished() && next < size)
    {
        if (data[next] == 0xFF && next + 1 < size && data[next + 1] == 0xFF)
        {
            for (int i = 0; i < quietRun && !client.isFinished(); ++i)
                pass(nullptr);
            next += 2;
            continue;
        }
        pass(data + next);
        ++next;
    }
    if (!mustEnd)
        return;
    for (int i = 0; i < 20 * quietRun && !client.isFinished(); ++i)
        pass(nullptr);
    fuzzCheck(client.isFinished());
    client.finish();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 6;
    ++data;
    --size;
    MMCFilesDesc file;
    file.m_firstBlock = 300;
    file.m_lastBlock = 310;
    file.m_cardLastBlock = 320;
    file.m_kind = size > 0 && (data[0] & 1) ? 2 : 1;
    file.m_summarySamples = 5;
    switch (mode)
    {
    case 0:
        directory(data, size);
        break;
    case 1:
        summary(data, size);
        break;
    case 2:
    {
        SDCardFileDownloader::resetListCache();
        SDCardFileSearch search(nullptr);
        answers(search, data, size, 401, true);
        break;
    }
    case 3:
    {
        SDCardFileDownloader downloader(file, nullptr, size > 0 && (data[0] & 2) ? 60 : 1);
        answers(downloader, data, size, 151, true);
        break;
    }
    case 4:
    {
        SDCardFileSummary client(file, nullptr);
        answers(client, data, size, 4, false);
        break;
    }
    default:
    {
        SDCardK5Logger logger(static_cast<SDLogCommand>(size > 0 ? data[0] % 5 : 0), nullptr);
        logger.setEraseWaitMs(0);
        answers(logger, data, size, 4, false);
        break;
    }
    }
    return 0;
}
