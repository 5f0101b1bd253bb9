#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/config/FirmwareInfo.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class MTConfigData;
class STDataModelSerial;
class VORUFileLogger;

// Turns the bytes of one log downloaded from the SD card into the program's log files: a
// packet log "-SDCard.quorlog" and, for framed recordings, a trigger log "-SDCard.triggerlog"
// beside it with the raw bytes. Both land in the ECU's files folder (DirHelper id 1).
class SDCardLogFileWriter
{
public:
    static constexpr size_t kBlockSize = SDFileEntry::kBlockSize;
    static constexpr int kFramedFormat = 2;
    static constexpr unsigned kGpsRecordSize = 18;
    // The frame bytes a GPS record is built from.
    static constexpr unsigned kGpsSourceSize = 17;

    // Image and description may be null: the logs then start without configuration pages.
    SDCardLogFileWriter(const FirmwareInfo& info, STDataModelSerial* image, const MTConfigData* description);

    // The file's place in the card's list, from 0; its names carry position + 1.
    void setFilePosition(int position) { m_position = position; }
    // When the file's download began, for the elapsed time in the user log.
    void setFileStartTime(const wxDateTime& start) { m_fileStart = start; }

    // True only when every file of the recording was written whole. No data, nothing to
    // convert or a failed write is logged for the user and gives false.
    bool saveBlockLog(const uint8_t* data, size_t length);
    bool saveFramedLog(const uint8_t* data, size_t length);
    bool saveTriggerLog(const uint8_t* data, size_t length);

    // Switches the logger on with its header and file name; returns the full path.
    wxString prepareLogFile(VORUFileLogger& logger);

    // Builds the 18-byte GPS record from a decoded GPS frame; false when the frame holds
    // fewer than kGpsSourceSize data bytes.
    static bool convertGpsRecord(const uint8_t* frame, size_t frameLength, uint8_t* record);

    // Paths of the last save; empty for a file that was not written.
    const wxString& getLogPath() const { return m_logPath; }
    const wxString& getTriggerLogPath() const { return m_triggerLogPath; }
    // Why the last save failed; empty after a success.
    const wxString& getError() const { return m_error; }

private:
    wxString baseName() const;
    wxString pathFor(const wxString& suffix, const wxString& siblingSuffix) const;
    bool writeTriggerLog(const wxString& path, const uint8_t* data, size_t length);
    // The common start of a card log of packets: no data, or no folder for the file, fails
    // the save; otherwise the logger is on and path is where it writes.
    bool beginPacketLog(const uint8_t* data, size_t length, VORUFileLogger& logger, bool framed, wxString& path);
    bool finishLog(VORUFileLogger& logger, size_t packets);
    bool fail(const wxString& reason);
    // A save starts with nothing saved and no error.
    void startSave();
    // Tells the user where the log went and how long the card took.
    void tellSaved(const wxString& path) const;

    FirmwareInfo m_info;
    STDataModelSerial* m_image;
    const MTConfigData* m_description;
    int m_position = 0;
    // Set while a framed recording picks its name: the trigger log's name must be free too.
    bool m_framed = false;
    wxDateTime m_fileStart;
    wxString m_logPath;
    wxString m_triggerLogPath;
    wxString m_error;
};
