#pragma once

#include "foundation/common/Observable.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"

#include <wx/ffile.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

// Reads a data log ("*.quorlog"): a 512-byte text header of key=value lines, then blocks of
// "BlockSize" bytes. Versions 2 and 3 hold VORU frames packed from each block start; version
// 1 holds fixed-size records and, optionally, a GPS fix at the end of each block. Every call
// of getNext hands out one packet. Observers hear the file position after each block read.
// In a framed log, blocks that lie wholly in a hole of the file (space never written) hold no
// frame and are passed over unread. No lock: one thread at a time.
class QuorLogReader : public Observable
{
public:
    // getNext and ParseHeader results; callers test for a negative value.
    enum Result
    {
        OK = 0,
        NO_FILE_OR_HEADER = -1,
        END_OF_DATA = -2,
        NO_BLOCK_SIZE = -10,
        NO_DATA_LENGTH = -11,
        DATA_LENGTH_TOO_SMALL = -12,
        // The reading loop would make no progress.
        BLOCK_SIZE_TOO_SMALL = -13,
        // R + 3 would not fit the packet's length byte.
        DATA_LENGTH_TOO_BIG = -14,
        // Not even one record fits a block beside the GPS area.
        NO_ROOM_FOR_RECORD = -15,
        // The packet's declared payload would not cover the 14 GPS bytes.
        RECORD_SHORTER_THAN_GPS = -16,
        GPS_LENGTH_NEGATIVE = -17,
        // Far beyond any block a recorder writes: a damaged header, read as no data at all.
        BLOCK_SIZE_TOO_LARGE = -18,
        // stopReading was called, by an observer told of a block or by the reader's user.
        STOPPED = -3
    };

    static constexpr int kHeaderSize = 512;
    // The recorders write 512; a framed block must hold at least the smallest packet.
    static constexpr int kMaxBlockSize = 1 << 20;
    static constexpr int kMinFramedBlockSize = 6;
    static constexpr int kGpsFixSize = 14;
    static constexpr uint8_t kRealtimePage = 1;

    QuorLogReader();
    ~QuorLogReader() override;
    QuorLogReader(const QuorLogReader&) = delete;
    QuorLogReader& operator=(const QuorLogReader&) = delete;

    // Forgets the reading state and keeps the name; the file is opened by ParseHeader.
    bool open(const wxString& fileName);
    int ParseHeader();

    wxString getHeaderValue(const wxString& key) const;
    wxStringToStringHashMap getHeader() const { return m_header; }
    // 1, 2 or 3 once a header is parsed.
    int getVersion() const { return m_version; }

    // The next packet is the first one of the first data block.
    void seekToData();
    int getNext(VORUPacket& packet);
    // Where the bytes of the packet the last getNext gave lie in the file as they are (a
    // whole sound frame of a data block); -1 for a packet made from them.
    wxFileOffset getPacketOffset() const { return m_packetOffset; }
    // Version 1: the file offset of the fixed-size record that the last getNext made its
    // packet of (a fix packet is made of the record it comes before); -1 otherwise.
    wxFileOffset getRecordOffset() const { return m_recordOffset; }
    // The header's BlockSize once it is parsed.
    int getBlockSize() const { return m_blockSize; }
    // Version 1 once the header is parsed: DataLength, and where in each block the GPS fix
    // lies (0 when the log has none).
    int getRecordLength() const { return m_recordLength; }
    int getGpsOffset() const { return m_gpsDataLength == kGpsFixSize ? m_gpsOffset : 0; }
    // Data block floor(x * N) of the N whole data blocks, at the next block read; x is held
    // to 0..1, so the header is never read as data.
    void seekToFraction(double x);
    // The first data block, at the next block read.
    void restart();
    // The packets of the whole log, estimated from those of up to `samples` data blocks spread
    // evenly over the blocks that hold data, each read once as getNext reads it; the reading
    // starts again at the first data block afterwards. -1 without a parsed header.
    int64_t estimatePacketCount(int samples);
    // Every later block read answers STOPPED; meant for an observer that hears a block read.
    void stopReading() { m_stopped = true; }

    // The packet a version-1 record of `recordLength` bytes gives: the real-time page packet
    // of its bytes, or, with the 14 bytes of its block's GPS fix, the fix packet that comes
    // before it and keeps the record's length.
    static void makeRecordPacket(const uint8_t* record, int recordLength, const uint8_t* gpsFix, VORUPacket& packet);

    // The next 512 bytes of the file parsed as a header; empty when fewer could be read.
    static wxStringToStringHashMap readHeaderBlock(wxFFile& file);
    static wxStringToStringHashMap parseHeaderBytes(const uint8_t* bytes, size_t count);
    // The decimal number at the start of a value: leading blanks and a sign allowed, held to
    // the int range; 0 without digits.
    static int toNumber(const wxString& value);
    // What a ParseHeader result below 0 means, for the user; empty for another result.
    static wxString describeRefusal(int result);
    // After ParseHeader: for a log that ends inside a block (cut while it was written or
    // copied), where it ends and what of it is not read, for the user; empty for whole blocks.
    wxString describePartialEnd() const;
    // For a file that ends inside its header: where, for the user; empty otherwise.
    static wxString describeCutHeader(const wxString& fileName);

private:
    // Data blocks first .. first + count - 1 (0 is the block at byte 512) hold data.
    struct BlockRun
    {
        int64_t first = 0;
        int64_t count = 0;
    };

    void resetReadingState();
    void findDataBlocks();
    int64_t wholeBlocks() const;
    // The first block at or after `block` that holds data; wholeBlocks() when none does.
    int64_t nextBlockWithData(int64_t block) const;
    int readBlock();
    int getNextVersion1(VORUPacket& packet);
    int getNextVersion2(VORUPacket& packet);
    int getNextVersion3(VORUPacket& packet);
    int getNextFramed(VORUPacket& packet, const wchar_t* crcMessage);
    // A sound frame at or after the block position taken at once; false leaves the position
    // on the next start byte (or at the block end) for the framer.
    bool takeWholeFrame(VORUPacket& packet);
    void notifyProgress(wxFileOffset position, wxFileOffset length);

    wxStringToStringHashMap m_header;
    wxFFile m_file;
    wxString m_fileName;
    wxFileOffset m_fileLength = 0;
    wxFileOffset m_filePos = 0;
    // The file offset of the block in m_block.
    wxFileOffset m_blockOffset = 0;
    wxFileOffset m_packetOffset = -1;
    wxFileOffset m_recordOffset = -1;
    std::vector<uint8_t> m_block;
    int m_gpsDataLength = 0;
    int m_gpsOffset = 0;
    int m_recordLength = 0;
    int m_blockSize = 0;
    int m_blockPos = 0;
    bool m_gpsPending = false;
    VORUPacket m_currentPacket;
    bool m_headerParsed = false;
    // A data block index (0 is the block at byte 512), 64-bit so that no log wraps it.
    int64_t m_blockIdx = 0;
    bool m_seekPending = false;
    int m_version = 1;
    // Idle between calls: every packet ends in a verdict, and every block start resets it.
    VORUPacketFramer m_framer;
    std::vector<BlockRun> m_dataRuns;
    // While the estimate counts one block's packets, the reading goes no further.
    bool m_holdBlock = false;
    bool m_stopped = false;
};
