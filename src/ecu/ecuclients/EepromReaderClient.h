#pragma once

#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/buffer.h>
#include <wx/dynarray.h>
#include <wx/file.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class CommunicationBase;
class CommunicationClientEventHandler;
class DeviceModeSelector;
class wxEvtHandler;

// Reads the ECU's 4096-byte EEPROM in 18 blocks ("mcR" and the block's address byte, each
// answered by one escaped CRC frame), switching the ECU into Man mode first when it is not
// there. A block whose CRC fails is asked again, five times in all. Every good block posts an
// "EEPROM_DL_PROGRESS" GeneralEvent; the end posts one EepromRawDataEvent whose size is 4096
// for a whole image and anything else (0 after a time-out or a failed block) for a failure.
// With the dump on, the image also goes to a .raweeprom hex dump in the ECU's files folder.
//
// Runs on the exchange driver's worker thread; events reach the target by AddPendingEvent.
class EepromReaderClient : public CommunicationControllerClient,
                           public DeviceModeSelectorListener,
                           public TimeoutListener
{
public:
    enum State
    {
        STATE_START_MODE_SWITCH = 0,
        STATE_MODE_SWITCH = 1,
        STATE_SEND_COMMAND = 2,
        STATE_WAIT_ANSWER = 3,
        STATE_FINISHED = 4,
        STATE_TIMEOUT = 5,
        STATE_BLOCK_FAILED = 6
    };

    static constexpr int kImageSize = 4096;
    static constexpr int kAddressStep = 15;
    static constexpr int kLastAddress = 255;
    static constexpr int kTriesPerBlock = 5;
    // Reads without a byte after a command before the ECU counts as silent.
    static constexpr int kEmptyReadLimit = 1000;
    static constexpr int kEmptyReadSleepMs = 2;
    // An answer frame as received (escaped, end byte included) and one block's payload.
    static constexpr int kMaxFrameLength = 524;
    static constexpr int kMaxPayloadLength = 266;

    // Neither the handler, the target nor the port is owned; handler and target may be null.
    // A mode other than Man makes a mode switch to Man the first step.
    EepromReaderClient(CommunicationClientEventHandler* handler, wxEvtHandler* target,
                       CommunicationBase* port, const wxArrayInt& baudRates,
                       ECUInfo::EcuMode currentMode);
    ~EepromReaderClient() override;

    // During the mode switch the selector's own passes go through these.
    bool prepare() override;
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    // Tells the handler code 10 on every call.
    bool isFinished() override;
    // Tells the handler code 9.
    void finish() override;

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnTimeout() override;

    // Off unless set; set it before the exchange starts.
    void setDumpEnabled(bool enabled) { m_dumpEnabled = enabled; }
    bool isDumpEnabled() const { return m_dumpEnabled; }
    int getState() const { return m_state; }
    // The address byte of the next command.
    int getBlockAddress() const { return m_blockAddress; }
    // Null when the ECU was already in Man mode.
    DeviceModeSelector* getModeSelector() const { return m_modeSelector; }
    // The path of the dump file once one has been created, else empty.
    const wxString& getDumpPath() const { return m_dumpPath; }

    // The dump's name prefix for a serial number: only [A-Za-z0-9._-] of it, then "-";
    // "unknown-" when nothing is left.
    static wxString dumpNamePrefix(const wxString& serialNumber);

private:
    void sendCommand(uint8_t* buffer, int& length);
    void waitData(uint8_t* data, int length);
    // Finds the payload of the frame in m_frame; false when neither reading of it has a
    // matching CRC (the two values are then the computed and the received CRC).
    bool decodeFrame(uint8_t* payload, int& payloadLength, unsigned& computed, unsigned& received);
    void blockReceived(const uint8_t* payload, int length);
    void blockFailed();
    void endDownload();
    void postResult(size_t size);
    void writeToFile(const uint8_t* payload, size_t length);
    bool openDumpFile();
    void writeDumpLine(const uint8_t* bytes, size_t count);
    void closeDumpFile();

    bool m_dumpEnabled;
    CommunicationClientEventHandler* m_handler;
    wxEvtHandler* m_target;
    int m_state;
    int m_frameLength;
    int m_emptyReads;
    uint8_t m_frame[kMaxFrameLength];
    // Set when an answer outgrew m_frame: its bytes are dropped up to its end byte.
    bool m_frameOverflow;
    ECUInfo::EcuMode m_currentMode;
    DeviceModeSelector* m_modeSelector;
    int m_blockAddress;
    wxFile m_dumpFile;
    wxString m_dumpPath;
    // Image bytes already handed to the dump.
    size_t m_dumpCount;
    // The start of a dump line that the next block completes.
    uint8_t m_dumpPending[16];
    size_t m_dumpPendingCount;
    // Room for the whole image from the start, so it never grows during the download.
    wxMemoryBuffer m_image;
    uint8_t m_retryCount;
};
