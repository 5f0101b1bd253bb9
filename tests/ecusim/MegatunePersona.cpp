/*
 * Plays the ECU's side of the protocol one byte at a time. The filter passes each byte to
 * State::handle, which keeps the parse position between calls, recognises a command, changes the
 * page images or counters and sends the answer through the simulator. The public methods set or
 * read the same State under its mutex, so a change takes effect from the next byte handled. The
 * lookup tables for commands are built once from the description, while images, fault counts and
 * callbacks may change at any time.
 */
#include "ecusim/MegatunePersona.h"

#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/dynarray.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace
{
using Bytes = MegatunePersona::Bytes;

// The one byte of a "0x" text; false for another text or bad digits.
bool hexByte(const std::string& text, uint8_t& byte)
{
    // A bare "0x" has no digits and is refused here.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    for (size_t i = 2; i < text.size(); ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    // Longer numbers keep their low eight bits: "0x1F8" gives 0xF8.
    byte = static_cast<uint8_t>(std::strtoul(text.c_str() + 2, nullptr, 16) & 0xFF);
    return true;
}

// A text that starts with "0x" but has bad digits fails instead of falling back to its first
// character. "W" and "0x57" both give 0x57.
bool writeByte(const std::string& text, uint8_t& byte)
{
    if (text.empty())
        return false;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return hexByte(text, byte);
    byte = static_cast<uint8_t>(text[0]);
    return true;
}

bool endsWith(const Bytes& tail, const Bytes& sequence)
{
    // An empty sequence would match after every byte, so it matches never.
    return !sequence.empty() && tail.size() >= sequence.size() &&
           std::equal(sequence.begin(), sequence.end(), tail.end() - static_cast<long>(sequence.size()));
}

// Whether this request is one of those to be left out, counting it off.
bool takeOne(int& count)
{
    // Tested before the check below, since kAlways is itself negative and must not be counted
    // down.
    if (count == MegatunePersona::kAlways)
        return true;
    if (count <= 0)
        return false;
    --count;
    return true;
}

void appendCrc(Bytes& bytes, uint16_t crc)
{
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
}
}

// Owned jointly by the persona and the filters it hands out. The mutex is not recursive, so only
// handle and the persona's public methods lock it; the other methods here expect it to be held
// already.
struct MegatunePersona::State
{
    // A page read (pageNo) or the burn (-1) by the bytes that end it.
    struct Sequence
    {
        Bytes bytes;
        int pageNo;
    };

    enum Parse
    {
        COMMAND,
        WRITE_OFFSET,
        WRITE_VALUE,
        WRITE_DOT
    };

    // Gives each page its starting image and builds the tables that handle searches. A page whose
    // read or write command yields no byte is still kept, but cannot be reached by that command.
    explicit State(const Description& described) : description(described)
    {
        for (const Page& page : description.pages)
        {
            Bytes image(page.size);
            for (size_t i = 0; i < image.size(); ++i)
                image[i] = static_cast<uint8_t>(page.pageNo * 16 + i * 7);
            images[page.pageNo] = image;
            const Bytes read = commandBytes(page.readCommand, description.dotted);
            if (!read.empty())
                sequences.push_back({read, page.pageNo});
            uint8_t byte = 0;
            if (writeByte(page.writeCommand, byte) && writePages.count(byte) == 0)
                writePages[byte] = page.pageNo;
        }
        const Bytes burn = commandBytes(description.burnCommand, description.dotted);
        if (!burn.empty())
            sequences.push_back({burn, -1});
        // Longest first, so that a command which is the ending of a longer one does not win over
        // it. The stable sort keeps the description's order among equal lengths, so of two pages
        // with the same read command the first answers.
        std::stable_sort(sequences.begin(), sequences.end(),
                         [](const Sequence& a, const Sequence& b) { return a.bytes.size() > b.bytes.size(); });
        for (const Sequence& sequence : sequences)
            longest = std::max(longest, sequence.bytes.size());
    }

    const Page* page(int pageNo) const
    {
        for (const Page& candidate : description.pages)
        {
            if (candidate.pageNo == pageNo)
                return &candidate;
        }
        return nullptr;
    }

    // Builds one answer without sending it or counting it. With the CRC check and a length of 100,
    // 98 data bytes are followed by two of CRC.
    Bytes realtimeAnswer(uint32_t number) const
    {
        const size_t dataLength = realtimeCheck == CRC ? (realtimeLength >= 2 ? realtimeLength - 2 : 0) : realtimeLength;
        Bytes answer(dataLength);
        if (pagedRealtimeSource || realtimeSource)
        {
            answer = pagedRealtimeSource ? pagedRealtimeSource(number, images) : realtimeSource(number);
            // A source may return too few or too many bytes; the length on the line stays the one
            // set.
            answer.resize(dataLength);
        }
        else
        {
            for (size_t i = 0; i < dataLength; ++i)
                answer[i] = pattern.empty() ? static_cast<uint8_t>(i) : pattern[i % pattern.size()];
            // Answer 258 starts with 02 01. The number written here wraps after 65536 answers.
            if (dataLength > 0)
                answer[0] = static_cast<uint8_t>(number & 0xFF);
            if (dataLength > 1)
                answer[1] = static_cast<uint8_t>((number >> 8) & 0xFF);
        }
        if (realtimeCheck == CRC)
        {
            appendCrc(answer, crc(answer));
            // Changes something only for a length below two, where the CRC alone is already longer
            // than the answer.
            answer.resize(realtimeLength);
        }
        return answer;
    }

    Bytes pageAnswer(int pageNo) const
    {
        const auto it = images.find(pageNo);
        Bytes answer = it == images.end() ? Bytes() : it->second;
        // Resized before the CRC is added, so the CRC matches the bytes sent and only the length
        // is unexpected.
        const auto size = pageAnswerSizes.find(pageNo);
        if (size != pageAnswerSizes.end())
            answer.resize(size->second);
        if (pageCheck == CRC)
            appendCrc(answer, crc(answer));
        return answer;
    }

    Bytes sizeFramePayload() const
    {
        // The replacement is the whole payload, its type byte included; nothing is added to it.
        if (!sizeFrame.empty())
            return sizeFrame;
        // One more than the highest ECU page id. With ids 0 and 2 the count is 3, and the payload
        // has six CRC bytes, three sizes and the type, ten bytes in all. Pages with id -1 add
        // nothing.
        int count = 0;
        for (const Page& page : description.pages)
            count = std::max(count, page.ecuPageId + 1);
        Bytes crcs;
        Bytes sizes;
        for (int id = 0; id < count; ++id)
        {
            uint16_t pageCrc = 0;
            int size = 0;
            for (const Page& page : description.pages)
            {
                if (page.ecuPageId != id)
                    continue;
                // Taken from the image as it is now, so a stored write changes the CRC announced
                // next.
                pageCrc = crc(images.at(page.pageNo));
                size = static_cast<int>(page.size);
                break;
            }
            // Announced values replace the real ones only for ids below the count; a higher id
            // does not lengthen the answer.
            if (announcedCrcs.count(id))
                pageCrc = announcedCrcs.at(id);
            if (announcedSizes.count(id))
                size = announcedSizes.at(id);
            appendCrc(crcs, pageCrc);
            // One byte per page is all the answer has room for.
            sizes.push_back(static_cast<uint8_t>(size & 0xFF));
        }
        Bytes payload = crcs;
        payload.insert(payload.end(), sizes.begin(), sizes.end());
        payload.push_back(kSizeFrameType);
        return payload;
    }

    // Takes the byte when it belongs to a command of the protocol.
    bool handle(EcuSimulator& ecu, uint8_t byte)
    {
        // Held for the whole byte, including the simulator calls and the callbacks made on the
        // way.
        std::lock_guard<std::mutex> lock(mutex);
        if (ecu.mode() != EcuSimulator::MODE_MEGATUNE)
        {
            // Leaving the mode drops a half-read command, so its remaining arguments are not
            // expected when the mode comes back.
            parse = COMMAND;
            pendingA = false;
            tail.clear();
            return false;
        }
        // Arguments come before any command check, because an offset or value may equal a command
        // byte: a 0x44 here is data, not the poll "D".
        switch (parse)
        {
        case WRITE_OFFSET:
            writeOffset = byte;
            parse = WRITE_VALUE;
            return true;
        case WRITE_VALUE:
            writeValue = byte;
            // A dotted device stores only when the "." has come; the others store on the value
            // byte.
            parse = description.dotted ? WRITE_DOT : COMMAND;
            if (!description.dotted)
                store(ecu);
            return true;
        case WRITE_DOT:
            parse = COMMAND;
            if (byte == '.')
            {
                store(ecu);
                return true;
            }
            // An unterminated write is dropped; the byte starts the next command.
            ++refused;
            // Leaves the switch without returning, so the byte goes through the command checks
            // below.
            break;
        case COMMAND:
            break;
        }
        // The "A" was counted and perhaps answered when it came. A "." now moves that count to
        // "A." and is answered only if the "A" was not, so the two bytes never get two answers.
        // Any other byte leaves the "A" as it was and is read as a command.
        if (pendingA)
        {
            pendingA = false;
            if (byte == '.')
            {
                --pollCounts["A"];
                ++pollCounts["A."];
                if (!answeredA)
                    answerPoll(ecu, "A.");
                return true;
            }
        }
        // A sliding window over the latest bytes, just long enough for the longest command. Bytes
        // in front of a command therefore do not hide it.
        tail.push_back(byte);
        if (tail.size() > longest)
            tail.erase(tail.begin(), tail.end() - static_cast<long>(longest));
        for (const Sequence& sequence : sequences)
        {
            if (!endsWith(tail, sequence.bytes))
                continue;
            // Bytes of a finished command must not count towards the next one.
            tail.clear();
            if (sequence.pageNo < 0)
            {
                ecu.commandArrived("burn");
                ++burnCount;
                // The images are reported as they stand; a burn neither changes them nor sends an
                // answer.
                if (burnListener)
                    burnListener(images);
                ecu.commandDone("burn");
            }
            else
            {
                const std::string name = "read page " + std::to_string(sequence.pageNo);
                ecu.commandArrived(name);
                answerPage(ecu, sequence.pageNo);
                ecu.commandDone(name);
            }
            return true;
        }
        if (byte == kSizeRequest)
        {
            tail.clear();
            ecu.commandArrived("sizes");
            answerSizes(ecu);
            ecu.commandDone("sizes");
            return true;
        }
        if (byte == 'D')
        {
            tail.clear();
            ++pollCounts["D"];
            answerPoll(ecu, "D");
            return true;
        }
        if (byte == 'A')
        {
            // "A" acts on its byte, as the firmware does; a "." right after it makes it "A.".
            tail.clear();
            ++pollCounts["A"];
            pendingA = true;
            answeredA = answerPoll(ecu, "A");
            return true;
        }
        // Looked up last, so a write byte equal to a poll, to the size request or to a complete
        // read or burn command would not be reached.
        const auto write = writePages.find(byte);
        if (write != writePages.end())
        {
            tail.clear();
            writePage = write->second;
            parse = WRITE_OFFSET;
            return true;
        }
        // The byte stays in the tail although it is passed on. The first bytes of a longer command
        // thus also reach the simulator, and only its last byte is taken here.
        return false;
    }

    // Returns whether an answer went out, which the "A" handling relies on. A poll that is
    // switched off does not use up a silence count.
    bool answerPoll(EcuSimulator& ecu, const std::string& poll)
    {
        if (!answered[poll])
            return false;
        if (takeOne(silentPolls))
        {
            ++silencedPollCount;
            return false;
        }
        // Only an answer that is sent takes a number, so silenced polls leave no gap in the
        // numbering.
        Bytes answer = realtimeAnswer(realtimeSent++);
        if (takeOne(corruptRt) && !answer.empty())
        {
            answer.back() ^= 0x01;
            ++corruptedSent;
        }
        ecu.sendBytes(answer);
        return true;
    }

    // The faults apply in a fixed order: silence, corruption, cut. A silenced read returns early
    // and leaves the other two for a later read.
    void answerPage(EcuSimulator& ecu, int pageNo)
    {
        ++pageReadCounts[pageNo];
        if (takeOne(silentPages[pageNo]))
            return;
        Bytes answer = pageAnswer(pageNo);
        if (takeOne(corruptPages[pageNo]) && !answer.empty())
            answer.back() ^= 0x01;
        const auto cut = cutPages.find(pageNo);
        if (cut != cutPages.end())
        {
            // The cut comes after the corruption, so it can remove the flipped byte. A limit above
            // the answer's length changes nothing, yet is used up too.
            answer.resize(std::min(answer.size(), cut->second));
            cutPages.erase(cut);
        }
        ecu.sendBytes(answer);
    }

    void answerSizes(EcuSimulator& ecu)
    {
        ++sizeRequestCount;
        if (takeOne(silentSizes))
            return;
        const Bytes payload = sizeFramePayload();
        if (!takeOne(corruptSizes))
        {
            ecu.sendFrame(payload);
            return;
        }
        // The frame with a wrong CRC is put together here: payload and CRC are escaped, low CRC
        // byte first, and the end byte is added unescaped so that it still closes the frame.
        wxArrayInt wire;
        for (uint8_t b : payload)
            appendEscaped(b, wire);
        // Flips one bit in the high byte: a CRC of 0x1234 goes out as 34 13.
        const uint16_t wrong = static_cast<uint16_t>(crc(payload) ^ 0x0100);
        appendEscaped(wrong & 0xFF, wire);
        appendEscaped(wrong >> 8, wire);
        wire.push_back(EscapedCrcFrame::kEnd);
        ecu.sendBytes(Bytes(wire.begin(), wire.end()));
    }

    void store(EcuSimulator& ecu)
    {
        // The fixed text takes 26 characters, the page at most 11, offset and value three each;
        // with the final zero that is 44.
        char name[48];
        std::snprintf(name, sizeof name, "write page %d offset %d value %d", writePage, writeOffset, writeValue);
        ecu.commandArrived(name);
        keep();
        ecu.commandDone(name);
    }

    void keep()
    {
        Bytes& image = images[writePage];
        // The offset is one byte, so a write reaches 0 to 255 at most; in a page of 128 bytes, 128
        // and above are refused.
        if (writeOffset >= static_cast<int>(image.size()))
        {
            ++refused;
            return;
        }
        // Recorded before the filter runs, so the list shows the value as sent even if the filter
        // changes or loses it.
        writes.push_back({writePage, writeOffset, writeValue});
        int value = writeValue;
        if (writeFilter && !writeFilter(writePage, writeOffset, value))
            return;
        image[static_cast<size_t>(writeOffset)] = static_cast<uint8_t>(value);
    }

    // These four callbacks run with the mutex held. Calling a locking method of the persona from
    // one of them would lock the same mutex twice.
    WriteFilter writeFilter;
    BurnListener burnListener;
    RealtimeSource realtimeSource;
    PagedRealtimeSource pagedRealtimeSource;

    std::mutex mutex;
    const Description description;
    std::vector<Sequence> sequences;
    std::map<uint8_t, int> writePages;
    size_t longest = 1;

    Check realtimeCheck = LENGTH;
    size_t realtimeLength = 100;
    Bytes pattern;
    std::map<std::string, bool> answered{{"D", true}, {"A.", true}, {"A", true}};
    Check pageCheck = LENGTH;
    std::map<int, Bytes> images;
    std::map<int, int> announcedSizes;
    std::map<int, uint16_t> announcedCrcs;
    Bytes sizeFrame;

    int silentPolls = 0;
    int silentSizes = 0;
    int corruptRt = 0;
    int corruptSizes = 0;
    std::map<int, int> silentPages;
    std::map<int, int> corruptPages;
    // Page number to the bytes its next answer keeps.
    std::map<int, size_t> cutPages;
    // Page number to the size its answers have instead of its own.
    std::map<int, size_t> pageAnswerSizes;

    std::map<std::string, int> pollCounts;
    std::map<int, int> pageReadCounts;
    int sizeRequestCount = 0;
    // Both the count of answers sent and the number of the next one.
    uint32_t realtimeSent = 0;
    int corruptedSent = 0;
    int silencedPollCount = 0;
    std::vector<Write> writes;
    // Counts writes outside their page and, on a dotted device, those without the closing ".".
    int refused = 0;
    int burnCount = 0;

    Bytes tail;
    Parse parse = COMMAND;
    int writePage = 0;
    int writeOffset = 0;
    int writeValue = 0;
    // An "A" was heard last: a "." may make it "A.".
    bool pendingA = false;
    // Whether the last "A" got its answer; read only while pendingA is set.
    bool answeredA = false;
};

MegatunePersona::MegatunePersona(const Description& description) : m_state(std::make_shared<State>(description)) {}

void MegatunePersona::installOn(EcuSimulator& ecu)
{
    ecu.setByteFilter(byteFilter());
}

EcuSimulator::ByteFilter MegatunePersona::byteFilter() const
{
    // The copied pointer keeps the State alive even after the persona object is gone.
    return [state = m_state](EcuSimulator& device, uint8_t byte) { return state->handle(device, byte); };
}

void MegatunePersona::setRealtimeCheck(Check check)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->realtimeCheck = check;
}

void MegatunePersona::setRealtimeLength(size_t length)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->realtimeLength = length;
}

void MegatunePersona::answerPoll(const std::string& poll, bool answer)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->answered[poll] = answer;
}

void MegatunePersona::setRealtimeData(const Bytes& pattern)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->pattern = pattern;
}

// A preview that leaves the numbering and the fault counts alone. A source that is set gets called
// for it too, so a source with its own counter sees an extra call.
MegatunePersona::Bytes MegatunePersona::realtimeAnswer(uint32_t number) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->realtimeAnswer(number);
}

void MegatunePersona::setRealtimeSource(RealtimeSource source)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->realtimeSource = std::move(source);
    // Only one kind of source is kept; a paged one left in place would win over this one.
    m_state->pagedRealtimeSource = nullptr;
}

void MegatunePersona::setRealtimeSource(PagedRealtimeSource source)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->pagedRealtimeSource = std::move(source);
    m_state->realtimeSource = nullptr;
}

void MegatunePersona::setBurnListener(BurnListener listener)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->burnListener = std::move(listener);
}

void MegatunePersona::setPageCheck(Check check)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->pageCheck = check;
}

void MegatunePersona::setWriteFilter(WriteFilter filter)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->writeFilter = std::move(filter);
}

void MegatunePersona::setPageImage(int pageNo, const Bytes& image)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const Page* page = m_state->page(pageNo);
    // A page number that is not in the description is ignored, so no image appears for a page
    // without a size.
    if (page == nullptr)
        return;
    Bytes resized = image;
    resized.resize(page->size);
    m_state->images[pageNo] = resized;
}

MegatunePersona::Bytes MegatunePersona::pageImage(int pageNo) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->images.find(pageNo);
    return it == m_state->images.end() ? Bytes() : it->second;
}

MegatunePersona::Bytes MegatunePersona::pageAnswer(int pageNo) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->pageAnswer(pageNo);
}

MegatunePersona::Bytes MegatunePersona::sizeFramePayload() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->sizeFramePayload();
}

void MegatunePersona::announceSize(int ecuPageId, int size)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->announcedSizes[ecuPageId] = size;
}

void MegatunePersona::announceCrc(int ecuPageId, uint16_t crc)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->announcedCrcs[ecuPageId] = crc;
}

void MegatunePersona::replaceSizeFrame(const Bytes& payload)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->sizeFrame = payload;
}

// One count is shared by all the poll texts.
void MegatunePersona::silencePolls(int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->silentPolls = count;
}

void MegatunePersona::silencePage(int pageNo, int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->silentPages[pageNo] = count;
}

void MegatunePersona::silenceSizeRequests(int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->silentSizes = count;
}

// Only answers that go out use up the count; unanswered polls do not.
void MegatunePersona::corruptRealtime(int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->corruptRt = count;
}

void MegatunePersona::corruptPage(int pageNo, int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->corruptPages[pageNo] = count;
}

void MegatunePersona::corruptSizeFrames(int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->corruptSizes = count;
}

// A second call before the read replaces the first. Zero bytes is a valid cut and leaves the
// answer empty.
void MegatunePersona::cutPage(int pageNo, size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->cutPages[pageNo] = bytes;
}

void MegatunePersona::answerPageWithSize(int pageNo, size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (bytes == 0)
        m_state->pageAnswerSizes.erase(pageNo);
    else
        m_state->pageAnswerSizes[pageNo] = bytes;
}

// Between an "A" and its ".", the count for "A" is one higher than it will be once the "." has
// moved it to "A.".
int MegatunePersona::polls(const std::string& poll) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->pollCounts.find(poll);
    return it == m_state->pollCounts.end() ? 0 : it->second;
}

int MegatunePersona::pageReads(int pageNo) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->pageReadCounts.find(pageNo);
    return it == m_state->pageReadCounts.end() ? 0 : it->second;
}

int MegatunePersona::sizeRequests() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->sizeRequestCount;
}

int MegatunePersona::realtimeAnswers() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return static_cast<int>(m_state->realtimeSent);
}

int MegatunePersona::corruptedRealtimeAnswers() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->corruptedSent;
}

int MegatunePersona::silencedPolls() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->silencedPollCount;
}

// Returns a copy made under the lock, so the caller can go through it while more writes arrive.
std::vector<MegatunePersona::Write> MegatunePersona::writes() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->writes;
}

int MegatunePersona::refusedWrites() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->refused;
}

int MegatunePersona::burns() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->burnCount;
}

// Takes the lock itself, so it must not be called from inside one of the persona's callbacks.
void MegatunePersona::burn()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ++m_state->burnCount;
    if (m_state->burnListener)
        m_state->burnListener(m_state->images);
}

// On a dotted device "R1" becomes 52 31 2E and "0xF1" becomes F1 2E. Bad hexadecimal digits or an
// empty text give no bytes, not even the ".", and the constructor then registers no command.
MegatunePersona::Bytes MegatunePersona::commandBytes(const std::string& text, bool dotted)
{
    Bytes bytes;
    uint8_t byte = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        if (!hexByte(text, byte))
            return bytes;
        bytes.push_back(byte);
    }
    else
    {
        bytes.assign(text.begin(), text.end());
    }
    if (dotted && !bytes.empty())
        bytes.push_back('.');
    return bytes;
}

uint16_t MegatunePersona::crc(const Bytes& bytes)
{
    return computeVoruCrc(bytes.data(), bytes.size());
}
