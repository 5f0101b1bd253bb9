#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The ECU's run-time and page protocol, installed on a simulator: the real-time polls, page
// reads, the page size and CRC request (the single byte 0xF8, answered with one escaped frame
// of type 0x78), byte writes and the burn command. It answers only in the Megatune mode.
//
// Commands are read byte by byte, as the firmware does: a poll or a write-command byte acts
// at once, a write then takes its offset and value (and "." on a dotted device) as
// arguments, and a page read or burn text acts on its last byte. Bytes that are none of
// these go on to the simulator's text handlers and frame reader. The description must keep
// its single-byte commands apart from each other and from the polls; the first page with a
// write-command byte takes the writes of that byte.
//
// Every answer can be silenced or corrupted for a number of requests, and the size answer
// can announce wrong sizes and CRCs, so the clients' error paths can be driven. The state
// lives as long as the simulator keeps the filter; every operation may come from any thread.
class MegatunePersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    enum Check
    {
        // An answer is its bytes.
        LENGTH = 0,
        // The bytes end with the CRC-16/MODBUS of those before, low byte first.
        CRC = 1
    };

    struct Page
    {
        int pageNo = 0;
        // "0x" and hexadecimal digits stand for one byte, any other text for its characters.
        std::string readCommand;
        // Its one byte: the hexadecimal form, or the first character.
        std::string writeCommand;
        // -1 for a page the size answer does not name.
        int ecuPageId = -1;
        // The page's bytes, without a CRC.
        size_t size = 0;
    };

    struct Description
    {
        std::vector<Page> pages;
        std::string burnCommand;
        // The Orbel-style device: page reads, burns and writes end with ".".
        bool dotted = false;
    };

    static constexpr uint8_t kSizeRequest = 0xF8;
    static constexpr uint8_t kSizeFrameType = 0x78;
    // For the counts of silence and corruption: every request from now on.
    static constexpr int kAlways = -1;

    struct Write
    {
        int pageNo;
        int offset;
        int value;
    };

    explicit MegatunePersona(const Description& description);

    // Takes the simulator's byte filter.
    void installOn(EcuSimulator& ecu);
    // That filter, for putting something in front of it (a password lock).
    EcuSimulator::ByteFilter byteFilter() const;

    // The real-time answer: length bytes, CRC included in the CRC check.
    void setRealtimeCheck(Check check);
    void setRealtimeLength(size_t length);
    // The poll texts "D", "A." and "A"; all answered at first.
    void answerPoll(const std::string& poll, bool answer);
    // The data bytes of the answers repeat this pattern (at first 0, 1, 2, ...); the first
    // two carry the answer's number, low byte first, so every answer differs from the last.
    void setRealtimeData(const Bytes& pattern);
    // The answer that goes out as the number-th (from 0).
    Bytes realtimeAnswer(uint32_t number) const;
    // Gives the data bytes of the number-th answer instead of the pattern (cut or padded to
    // the answer's data length, the answer's number not written in); empty: the pattern.
    using RealtimeSource = std::function<Bytes(uint32_t number)>;
    void setRealtimeSource(RealtimeSource source);
    // The same for answers that depend on the configuration: the page images as they are
    // now. Called under the persona's lock, so it must not call the persona back.
    using PagedRealtimeSource = std::function<Bytes(uint32_t number, const std::map<int, Bytes>& images)>;
    void setRealtimeSource(PagedRealtimeSource source);

    void setPageCheck(Check check);
    // Starts as byte i of page p = p * 16 + i * 7; resized to the page's size.
    void setPageImage(int pageNo, const Bytes& image);
    Bytes pageImage(int pageNo) const;
    // The page read's answer as it goes out uncorrupted.
    Bytes pageAnswer(int pageNo) const;

    // The size answer: for ECU page ids 0 to the highest, the CRCs, then the sizes (low 8
    // bits; 0 and 0 for an id without a page), then the type.
    Bytes sizeFramePayload() const;
    void announceSize(int ecuPageId, int size);
    void announceCrc(int ecuPageId, uint16_t crc);
    // Sent instead of the size answer's payload (another length or type); empty: the real one.
    void replaceSizeFrame(const Bytes& payload);

    // The next count requests go unanswered (kAlways: all; 0 ends it).
    void silencePolls(int count);
    void silencePage(int pageNo, int count);
    void silenceSizeRequests(int count);
    // The next count answers go out with one bit of their last byte flipped (the CRC's high
    // byte in the CRC check); for the size answer the frame's CRC is wrong.
    void corruptRealtime(int count);
    void corruptPage(int pageNo, int count);
    void corruptSizeFrames(int count);
    // The next read of the page is answered with only its first bytes, once: the link
    // breaking off in the middle of the answer.
    void cutPage(int pageNo, size_t bytes);
    // From now on the page's reads are answered whole, with a valid CRC in the CRC check, but
    // with this many bytes of its image (cut, or padded with zeros): a firmware whose page is
    // not the size its description and its size answer give. 0 answers the page's own size.
    void answerPageWithSize(int pageNo, size_t bytes);

    // Requests heard, answered or not.
    int polls(const std::string& poll) const;
    int pageReads(int pageNo) const;
    int sizeRequests() const;
    // Real-time answers sent, corrupted ones among them.
    int realtimeAnswers() const;
    // Of those, the ones sent with a wrong last byte.
    int corruptedRealtimeAnswers() const;
    // Polls left unanswered because they were silenced.
    int silencedPolls() const;
    // Writes stored in a page image, in order; writes outside a page are refused and counted.
    std::vector<Write> writes() const;
    int refusedWrites() const;
    int burns() const;
    // A burn that another command asks for (the K5's stores into its tables): counted and
    // told to the burn listener as the burn command is.
    void burn();

    // Sees every write before it is stored; answering false loses it (still counted among
    // the writes), and it may change the value stored. Empty: every write as sent.
    using WriteFilter = std::function<bool(int pageNo, int offset, int& value)>;
    void setWriteFilter(WriteFilter filter);
    // Told of every burn with the page images as they are then, on the simulator's thread
    // and under the persona's lock: it must not call the persona back.
    using BurnListener = std::function<void(const std::map<int, Bytes>& images)>;
    void setBurnListener(BurnListener listener);

    // The bytes a command text stands for on this device ("." added for a dotted device).
    static Bytes commandBytes(const std::string& text, bool dotted);
    static uint16_t crc(const Bytes& bytes);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
