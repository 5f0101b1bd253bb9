/*
 * Converts a downloaded card log, held in memory, into log files. saveBlockLog and saveFramedLog
 * share one path: beginPacketLog resets the results, picks a name and starts the logger, the loop
 * turns blocks into realtime packets, and finishLog stops the logger and judges the result. A
 * framed save then writes the untouched bytes beside the packet log, while saveTriggerLog writes
 * just those bytes. Failures pass through fail, which sets m_error, so a later failure replaces an
 * earlier reason unless the caller keeps it.
 */
#include "ecudata/staticdata/SDCardLogFileWriter.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DeviceFileName.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/logConfigPages.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Three page bytes in front must still fit the one-byte payload length.
constexpr size_t kCardMaxRecordLength = VORUPacket::MAX_PAYLOAD - VORUPacket::REALTIME_HEADER_SIZE;
// A GPS packet carries one byte more than its frame, besides the page bytes.
constexpr size_t kCardMaxGpsFrameLength = kCardMaxRecordLength - 1;
// Data bytes, type byte and two CRC bytes.
constexpr size_t kCardFrameTrailer = 3;
// The part before the dot belongs to the file name, the part after it is the extension;
// cardLogExtension relies on there being a dot.
const char* const kCardLogSuffix = "-SDCard.quorlog";
const char* const kCardTriggerLogSuffix = "-SDCard.triggerlog";

// Writes the highest of the chosen bytes first: 0x010203 in 3 bytes gives 01 02 03. bytes may be 4
// at most, and higher parts of a value that does not fit are dropped.
void putCardBigEndian(uint8_t* out, uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// High byte first: 0x12 0x34 gives 18 * 256 + 52 = 4660.
unsigned cardWord(const uint8_t* bytes)
{
    return bytes[0] * 256u + bytes[1];
}

// Strips the extension but keeps the folder, so that another extension can be put on the same
// name. A path without a folder gets no leading separator.
wxString cardLogStem(const wxString& path)
{
    wxString dir, name, ext;
    wxFileName::SplitPath(path, &dir, &name, &ext);
    return dir.empty() ? name : dir + wxFileName::GetPathSeparator() + name;
}

wxString cardLogExtension(const wxString& suffix)
{
    return suffix.AfterLast('.');
}
}

SDCardLogFileWriter::SDCardLogFileWriter(const FirmwareInfo& info, STDataModelSerial* image,
                                         const MTConfigData* description)
    : m_info(info), m_image(image), m_description(description)
{
}

wxString SDCardLogFileWriter::baseName() const
{
    // An ECU's serial text is not trusted as part of a path.
    const wxString serial = m_info.getSerialNumber().empty() ? wxString() : DeviceFileName::checked(m_info.getSerialNumber());
    // The list position starts at 0 and the name at 1, so the first file ends in -001. Without a
    // serial number the name starts with the dash.
    return serial + wxString::Format("-%03d", m_position + 1);
}

wxString SDCardLogFileWriter::pathFor(const wxString& suffix, const wxString& siblingSuffix) const
{
    const wxString directory = DirHelper::getEcuSaveDir(true);
    if (directory.empty())
        return wxString();
    wxString path = DirHelper::makeDatedFileName(baseName() + suffix, directory, true, true);
    if (siblingSuffix.empty())
        return path;
    // Both files of one recording share the name up to the extension.
    const wxString stem = cardLogStem(path);
    const wxString ext = "." + cardLogExtension(suffix);
    const wxString siblingExt = "." + cardLogExtension(siblingSuffix);
    wxString candidate = stem;
    // A candidate must be free under both extensions, or one recording would overwrite or split
    // from another's pair. The names tried are the stem, then stem-0, stem-1 and so on.
    for (int counter = 0; wxFileExists(candidate + ext) || wxFileExists(candidate + siblingExt); ++counter)
        candidate = stem + wxString::Format("-%i", counter);
    return candidate + ext;
}

wxString SDCardLogFileWriter::prepareLogFile(VORUFileLogger& logger)
{
    logger.setLogging(true);
    logger.setHeaderText(RawLogHelper::getAsFileString(m_info, 2, false));
    // Naming the trigger suffix as sibling reserves a name that saveFramedLog can later reuse for
    // the raw bytes.
    const wxString path = pathFor(kCardLogSuffix, m_framed ? wxString(kCardTriggerLogSuffix) : wxString());
    logger.setFileName(path);
    if (m_image != nullptr && m_description != nullptr)
        logConfigPages(*m_image, logger, m_description->m_voruDescriptor);
    else
        Logger::logMessage(0, "Either STDataModelSerial or MTConfigData is NULL!");
    return path;
}

bool SDCardLogFileWriter::convertGpsRecord(const uint8_t* frame, size_t frameLength, uint8_t* record)
{
    // At least 17 source bytes plus the 3 trailing ones are needed, so frames under 20 bytes are
    // refused and the record is left untouched.
    if (frame == nullptr || frameLength < kGpsSourceSize + kCardFrameTrailer)
        return false;
    const uint8_t* f = frame;
    // Joins two words as decimal groups of four digits: 5130 and 1234 give 51301234. The largest
    // possible sum, 655415535, fits the 4 bytes.
    putCardBigEndian(record, cardWord(f) * 10000u + cardWord(f + 2), 4);
    putCardBigEndian(record + 4, cardWord(f + 4) * 10000u + cardWord(f + 6), 4);
    // Integer division drops the last digit: a word of 123 and a byte of 45 give 12345 / 10 +
    // 10000 = 11234. Even the largest input gives 665375, which fits 3 bytes.
    putCardBigEndian(record + 8, (cardWord(f + 8) * 100u + f[10]) / 10u + 10000u, 3);
    putCardBigEndian(record + 11, f[11] * 10u + f[12], 2);
    record[13] = 0xFF;
    // Takes source bytes 13 to 16, the last of the 17, to fill record bytes 14 to 17, the last of
    // the 18.
    std::memcpy(record + 14, f + 13, 4);
    return true;
}

// The constant false lets callers report and leave in one statement.
bool SDCardLogFileWriter::fail(const wxString& reason)
{
    m_error = reason;
    Logger::logMessage(0, "SDCardLogFileWriter - %s", reason);
    UserLog::log(UserLog::KIND_ERROR, "SDCard log could not be saved: " + reason);
    return false;
}

bool SDCardLogFileWriter::finishLog(VORUFileLogger& logger, size_t packets)
{
    // Logging is switched off before the error flag is read, so the verdict comes after the last
    // packet was handed over.
    logger.setLogging(false);
    if (logger.hasWriteError())
        return fail("cannot write " + m_logPath);
    if (packets == 0 || !wxFileExists(m_logPath))
    {
        // Configuration pages alone are no log of the card.
        if (wxFileExists(m_logPath))
            wxRemoveFile(m_logPath);
        // Cleared so that getLogPath does not name a file that has just been removed.
        m_logPath.clear();
        return fail("the card log holds no log records");
    }
    return true;
}

void SDCardLogFileWriter::startSave()
{
    m_logPath.clear();
    m_triggerLogPath.clear();
    m_error.clear();
}

void SDCardLogFileWriter::tellSaved(const wxString& path) const
{
    // Without a valid start time the elapsed time is shown as zero.
    UserLog::log(UserLog::KIND_SUCCESS, "SDCard log has been saved to: " + path + "\nElapsed time: " +
                        (m_fileStart.IsValid() ? wxDateTime::Now() - m_fileStart : wxTimeSpan()).Format("%H:%M:%S"));
}

bool SDCardLogFileWriter::beginPacketLog(const uint8_t* data, size_t length, VORUFileLogger& logger, bool framed,
                                         wxString& path)
{
    startSave();
    // One whole block is the minimum, since the loops of both callers pass over an incomplete
    // block at the end.
    if (data == nullptr || length < kBlockSize)
        return fail("the card log holds no data");
    // Raised just for the choice of name, because prepareLogFile is public and otherwise looks for
    // a name free for the packet log alone.
    m_framed = framed;
    path = prepareLogFile(logger);
    m_framed = false;
    if (path.empty())
        return fail("no folder for the ECU's files");
    m_logPath = path;
    return true;
}

bool SDCardLogFileWriter::saveBlockLog(const uint8_t* data, size_t length)
{
    VORUFileLogger logger(VORUFileLogger::kDefaultBlockSize);
    wxString path;
    if (!beginPacketLog(data, length, logger, false, path))
        return false;

    // One running number across all blocks; as a single byte it goes from 255 back to 0.
    uint8_t address = 0;
    size_t packets = 0;
    size_t skipped = 0;
    for (size_t block = 0; block + kBlockSize <= length; block += kBlockSize)
    {
        const uint8_t* bytes = data + block;
        // The last byte of a block tells the length of its records. Zero marks a block without
        // records, and testing it first also keeps the division below from dividing by zero.
        const size_t recordLength = bytes[kBlockSize - 1];
        if (recordLength == 0)
            continue;
        if (recordLength > kCardMaxRecordLength)
        {
            ++skipped;
            Logger::logMessage(0, "SDCardLogFileWriter::saveBlockLog() - block at %lu skipped, record length %lu",
                               static_cast<unsigned long>(block), static_cast<unsigned long>(recordLength));
            continue;
        }
        // Only whole records count, and the length byte is not part of them. If a block had 512
        // bytes, records of 100 would give 511 / 100 = 5, with 11 bytes left over.
        const size_t count = (kBlockSize - 1) / recordLength;
        for (size_t i = 0; i < count; ++i)
        {
            logger.addPacket(VORUPacket(address++, Voru::REALTIME, Voru::OUTPUT_CHANNEL_PAGE,
                                        static_cast<uint8_t>(recordLength), bytes + i * recordLength));
            ++packets;
        }
    }
    if (skipped != 0)
        UserLog::log(UserLog::KIND_WARNING, wxString::Format("SDCard log: %lu blocks with a record length above %lu skipped",
                                          static_cast<unsigned long>(skipped), static_cast<unsigned long>(kCardMaxRecordLength)));
    if (!finishLog(logger, packets))
        return false;
    tellSaved(path);
    return true;
}

bool SDCardLogFileWriter::saveFramedLog(const uint8_t* data, size_t length)
{
    VORUFileLogger logger(VORUFileLogger::kDefaultBlockSize);
    wxString path;
    if (!beginPacketLog(data, length, logger, true, path))
        return false;

    uint8_t address = 0;
    size_t packets = 0;
    size_t skipped = 0;
    std::vector<uint8_t> frame(kBlockSize);
    uint8_t payload[VORUPacket::MAX_PAYLOAD];
    for (size_t block = 0; block + kBlockSize <= length; block += kBlockSize)
    {
        // A new reader for every block means that a frame cut off at a block's end is dropped and
        // cannot swallow the start of the next block.
        TriggerFrameFSMCRC reader;
        for (size_t i = 0; i < kBlockSize; ++i)
        {
            if (!reader.putByte(data[block + i]))
                continue;
            const int type = reader.getFrameType();
            if (type != SDFileEntry::kRealtimeFrame && type != SDFileEntry::kGpsFrame)
                continue;
            const size_t frameLength = reader.getFrame().size();
            // The buffer holds a whole block, and the reader has been fed no more than one block's
            // bytes.
            reader.copyFrame(frame.data());
            if (type == SDFileEntry::kRealtimeFrame)
            {
                if (frameLength > kCardMaxRecordLength)
                    continue;
                logger.addPacket(VORUPacket(address++, Voru::REALTIME, Voru::OUTPUT_CHANNEL_PAGE,
                                            static_cast<uint8_t>(frameLength), frame.data()));
                ++packets;
                continue;
            }
            // A GPS frame of 20 bytes gives 20 + 3 + 1 = 24 payload bytes: three page bytes, the
            // 18-byte record and three zeros.
            const size_t payloadLength = frameLength + VORUPacket::REALTIME_HEADER_SIZE + 1;
            if (frameLength > kCardMaxGpsFrameLength || frameLength < kGpsSourceSize + kCardFrameTrailer)
            {
                ++skipped;
                Logger::logMessage(0, "SDCardLogFileWriter::saveFramedLog() - GPS frame of %lu bytes skipped",
                                   static_cast<unsigned long>(frameLength));
                continue;
            }
            // Clears what the previous GPS frame left, since the record does not fill the payload
            // to its end. The first two page bytes also stay zero this way.
            std::memset(payload, 0, sizeof payload);
            payload[2] = Voru::GPS_PAGE;
            convertGpsRecord(frame.data(), frameLength, payload + VORUPacket::REALTIME_HEADER_SIZE);
            logger.addPacket(VORUPacket(address++, Voru::REALTIME, static_cast<uint8_t>(payloadLength), payload));
            ++packets;
        }
    }
    if (skipped != 0)
        UserLog::log(UserLog::KIND_WARNING, wxString::Format("SDCard log: %lu GPS frames of a wrong length skipped",
                                          static_cast<unsigned long>(skipped)));
    const bool logWritten = finishLog(logger, packets);
    // writeTriggerLog may fail too and overwrite m_error, so the reason from the packet log is
    // kept and put back below.
    const wxString logError = m_error;

    // The raw bytes are kept even when they gave no packets.
    const wxString triggerPath = cardLogStem(path) + "." + cardLogExtension(kCardTriggerLogSuffix);
    const bool triggerWritten = writeTriggerLog(triggerPath, data, length);
    if (!logWritten)
    {
        m_error = logError;
        return false;
    }
    if (!triggerWritten)
        return false;
    tellSaved(path);
    return true;
}

bool SDCardLogFileWriter::saveTriggerLog(const uint8_t* data, size_t length)
{
    startSave();
    // The bytes are not taken apart here, so a length below one block is accepted.
    if (data == nullptr || length == 0)
        return fail("the card log holds no data");
    const wxString path = pathFor(kCardTriggerLogSuffix, wxString());
    if (path.empty())
        return fail("no folder for the ECU's files");
    return writeTriggerLog(path, data, length);
}

bool SDCardLogFileWriter::writeTriggerLog(const wxString& path, const uint8_t* data, size_t length)
{
    const std::string header = RawLogHelper::getHeaderBlock(m_info, 3, true);
    // Header and data go into one buffer so that a single atomic write covers both.
    std::vector<uint8_t> bytes;
    bytes.reserve(header.size() + length);
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), data, data + length);
    wxString reason;
    if (!FileHelper::writeAtomically(path, bytes.data(), bytes.size(), &reason))
        return fail("cannot write " + path + ": " + reason);
    // Set after the write has succeeded, so a failed one leaves the path empty.
    m_triggerLogPath = path;
    return true;
}
