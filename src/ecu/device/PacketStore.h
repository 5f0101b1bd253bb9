#pragma once

#include "ecu/eculink/VORUPacket.h"
#include "foundation/platform/MappedFile.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The packets of a log, kept compactly: their bytes packed one after the other in large
// blocks, or left where they lie in a log file mapped into memory, so that a loaded log of any
// size costs a few bytes a packet; each frame's size is read from its length byte (the few of
// another size are noted). A log of fixed-size records holds no frames: its packets are made
// from the records where they lie whenever they are read. A packet object is made only when a
// caller asks for one by address, together with the others of its run of kRun packets, and
// keeps its address until it is popped, the store cleared or swapped away with its blocks.
// Readers that keep no packet read the bytes instead and leave no object behind.
class PacketStore
{
public:
    PacketStore() = default;
    ~PacketStore();
    PacketStore(const PacketStore&) = delete;
    PacketStore& operator=(const PacketStore&) = delete;

    // Stores a copy of the packet's bytes.
    void push(const VORUPacket& packet);
    // The packets of a data log mapped whole, whose blocks of `blockSize` bytes begin at
    // `firstBlock`: pushInPlace stores a packet as the file's own bytes. Kept until the store
    // is cleared or swapped away.
    void adoptFile(std::shared_ptr<const MappedFile> file, size_t firstBlock, size_t blockSize);
    // A log of fixed-size records mapped whole: blocks as above, each holding records of
    // `recordLength` bytes from its start and, for a log with fixes, a GPS fix at `gpsOffset`.
    void adoptRecordFile(std::shared_ptr<const MappedFile> file, size_t firstBlock, size_t blockSize,
                         size_t recordLength, size_t gpsOffset);
    // The packet's bytes are those at `offset` of the adopted file, or, with a record file,
    // those the record at `offset` gives (the packet of its block's fix where the packet is
    // one); the file's pages are not touched. False, and nothing stored, where they do not
    // lie within it.
    bool pushInPlace(const VORUPacket& packet, size_t offset);
    // Takes back the last packet pushed, its bytes too.
    void popBack();
    void clear();
    void swap(PacketStore& other) noexcept;
    // Gives back the room that growing left unused.
    void shrinkToFit();
    // The memory the packets hold: their blocks, runs and any packet objects made.
    size_t heldBytes() const;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Time stamp and time-out unset, as a copy has them. Safe to call from several readers at
    // once; not while a packet is pushed or popped.
    const VORUPacket& operator[](size_t index) const;
    // The packet's stored bytes and their count; null for a packet made from a record.
    const uint8_t* bytes(size_t index, size_t& size) const;
    // The packet over its stored bytes, or one of its own made from its record. Safe to call
    // from several readers at once, as operator[].
    void view(size_t index, std::optional<VORUPacket>& packet) const;

private:
    static constexpr size_t kBlockBytes = 1u << 20;
    static constexpr size_t kRun = 64;
    // The system maps a file's pages in windows of up to 64 KB around the one touched. Windows
    // read between two releases of the mapped file's pages: what a loaded log keeps resident
    // stays bounded however much of it is read, in whatever order.
    static constexpr unsigned kWindowShift = 16;
    static constexpr size_t kWindowsBetweenReleases = 256;

    struct Block
    {
        std::unique_ptr<uint8_t[]> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    // Where the bytes of a run go on in a later block, from its packet `from` on.
    struct Continuation
    {
        size_t from;
        const uint8_t* bytes;
    };
    struct Run
    {
        const uint8_t* first = nullptr;
        std::vector<Continuation> later;
        // Bit n: packet n of the run starts at the mapped log's next block start after the
        // end of the packet before it, the writer's filler between them.
        uint64_t toBlockStart = 0;
        // Bit n: packet n is the fix packet of a record file, made of the record that
        // follows it at the same place.
        uint64_t fix = 0;
        // Holds a packet whose size is not its length byte's frame.
        bool irregular = false;
        // Raw room for kRun packets, of which those stored are made, and with a record file
        // the bytes of kRun made packets behind them; null until asked for.
        mutable std::atomic<VORUPacket*> packets{nullptr};
    };

    uint8_t* reserve(size_t size);
    // Enters the packet whose bytes are at `at` (`content` holds the same bytes, to be read
    // instead of them), or, for a packet made from a record, the record it is made from; the
    // next packet that continues after it lies `footprint` bytes on.
    void append(const uint8_t* at, const uint8_t* content, size_t size, size_t footprint, bool fix);
    const uint8_t* nextBlockStart(const uint8_t* at) const;
    bool isRecord(const uint8_t* at) const { return m_recordLength != 0 && m_file->contains(at); }
    // The bytes the packet at `at` takes where it lies: a fix packet none, its record follows.
    size_t footprint(const Run& run, size_t index, const uint8_t* at) const;
    // Where the packet's bytes are (for one made from a record: the record), their count (of
    // the packet made) and whether it is a fix packet.
    const uint8_t* find(size_t index, size_t& size, bool& fix) const;
    const uint8_t* endOf(size_t index) const;
    void makeFromRecord(const uint8_t* at, bool fix, VORUPacket& packet) const;
    size_t recordPacketSize() const { return m_recordLength + VORUPacket::REALTIME_HEADER_SIZE + 6; }
    // The room operator[] makes for a run.
    size_t runRoomBytes() const;
    // Puts packet `place` of the run into the room made for it.
    void makeInRoom(VORUPacket* room, size_t place, const uint8_t* at, bool fix, size_t size) const;
    void noteMappedRead(const uint8_t* begin, const uint8_t* end) const;
    static void dropPackets(Run& run, size_t count);
    size_t countIn(size_t run) const;
    size_t sizeAt(const Run& run, size_t index, const uint8_t* bytes) const;

    std::deque<Run> m_runs;
    size_t m_count = 0;
    std::map<size_t, uint16_t> m_irregularSizes;
    std::vector<Block> m_blocks;
    // Where the last packet's bytes end: the next one continuing there needs no note.
    const uint8_t* m_end = nullptr;
    std::shared_ptr<const MappedFile> m_file;
    const uint8_t* m_firstBlock = nullptr;
    size_t m_logBlockSize = 0;
    // 0 unless a record file is adopted.
    size_t m_recordLength = 0;
    size_t m_gpsOffset = 0;
    mutable std::atomic<size_t> m_windowsRead{0};
    // Windows read lately, by their number's low bits: a run of reads within a few windows
    // (a record and the earlier ones it is decoded against) counts each of them once.
    static constexpr size_t kRecentWindows = 8;
    mutable std::array<std::atomic<size_t>, kRecentWindows> m_recentWindows{};
};
