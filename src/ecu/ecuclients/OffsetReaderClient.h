#pragma once

#include "foundation/common/Interruptable.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CommunicationBase;
class DeviceModeSelector;
class wxEvtHandler;

// Polls rows of the ECU's memory in Man mode ("mdx" and the row's two hex digits, answered by
// 32 bytes, or 34 with a CRC-16/MODBUS), again and again until it is stopped, then brings the
// ECU back to the mode it found it in. Each poll goes out, by output mode, as an
// OffsetReaderEvent with the chosen byte, a line of an "offset-" CSV file in the ECU's files
// folder, or VORU packets (type 149 at each wrap, 65 for each record) processed by the target.
//
// Everything runs on the exchange driver's worker thread but interrupt, which may come from
// any thread.
class OffsetReaderClient : public CommunicationControllerClient,
                           public CommunicationClientEventHandler,
                           public Interruptable,
                           public DeviceModeSelectorListener,
                           public TimeoutListener
{
public:
    enum State
    {
        STATE_START_MAN = 0,
        STATE_SWITCHING_MAN = 1,
        STATE_SEND = 2,
        STATE_COLLECT = 3,
        STATE_CSV = 4,
        STATE_EVENT = 5,
        STATE_PACKETS = 6,
        STATE_START_BACK = 7,
        STATE_SWITCHING_BACK = 8,
        STATE_STOP = 9,
        STATE_TIMEOUT = 10,
        STATE_DONE = 11
    };
    enum OutputMode
    {
        OUTPUT_CSV = 0,
        OUTPUT_EVENT = 1,
        OUTPUT_PACKETS = 2
    };

    static constexpr int kRecordSize = 32;
    static constexpr int kCrcRecordSize = 34;
    static constexpr int kEmptyReadLimit = 1500;
    static constexpr uint8_t kWrapPacketType = 149;
    static constexpr uint8_t kRecordPacketType = 65;

    // The first entry of the map names the value; its specification is three hex digits, the
    // row code and the byte index ("1A3": row 1A, byte 3). Port and rates are for the mode
    // switches (the device controller's own); the target is not owned and may be null.
    OffsetReaderClient(ECUInfo::EcuMode currentMode, const wxStringToStringHashMap& symbols, wxEvtHandler* target,
                       bool crcFlag, CommunicationBase* port = nullptr, const wxArrayInt& baudRates = wxArrayInt());
    // Rows given as two-digit hex codes, polled in turn.
    OffsetReaderClient(CommunicationBase* port, const wxArrayInt& baudRates, ECUInfo::EcuMode currentMode,
                       const wxArrayString& rows, bool crcFlag);
    OffsetReaderClient(ECUInfo::EcuMode currentMode, const wxArrayString& rows, int unused, bool crcFlag);
    ~OffsetReaderClient() override;

    bool prepare() override;
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    // 7 ends a mode switch, 9 ends the client as timed out.
    void onClientEvent(int code) override;
    // The stop request: polling stops at once and the ECU is switched back.
    void interrupt() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnTimeout() override;

    // Set before the exchange starts; the constructors choose OUTPUT_EVENT.
    void setOutputMode(int mode) { m_outputMode = mode; }
    int getOutputMode() const { return m_outputMode; }
    int getState() const { return m_state.load(); }
    int getByteIndex() const { return m_byteIndex; }
    const wxArrayString& getRows() const { return m_rows; }
    int getRecordSize() const { return m_crcFlag ? kCrcRecordSize : kRecordSize; }
    // Set once the CSV file has been written.
    const wxString& getCsvPath() const { return m_csvPath; }
    DeviceModeSelector* getModeSelector() const { return m_modeSelector; }
    // Whether the last answer stayed away: the end is then reported as a time-out.
    bool hasTimedOut() const { return m_answerTimedOut; }

    // "offset-" + the time as "%Y.%m.%d-%H.%M.%S" + ".csv".
    static wxString csvFileName(const wxDateTime& time);

private:
    void init(const wxArrayString& rows);
    void goMan(uint8_t* buffer, int& length);
    void resetDevMode(uint8_t* buffer, int& length);
    void sendCommand(uint8_t* buffer, int& length);
    void getResponse(uint8_t* data, int length);
    void writeToCsv();
    void flushCsv();
    void postEvent();
    void sendPackets();
    void clearRecords();
    bool recordCrcMatches(int offset) const;
    // The state after a finished step: STATE_STOP once a stop was asked for.
    int nextOr(int state) const { return isInterrupted() ? STATE_STOP : state; }
    void runSelector(uint8_t* buffer, int& length);
    int rowValue(size_t index) const;

    bool m_crcFlag;
    int m_outputMode;
    std::atomic<int> m_state;
    ECUInfo::EcuMode m_startMode;
    DeviceModeSelector* m_modeSelector;
    wxEvtHandler* m_target;
    wxStringToStringHashMap m_symbols;
    wxString m_symbolName;
    int m_byteIndex;
    wxArrayString m_rows;
    size_t m_rowIndex;
    std::vector<uint8_t> m_records;
    int m_received;
    int m_totalLength;
    int m_emptyReads;
    bool m_csvOpen;
    std::string m_csvText;
    wxString m_csvPath;
    CommunicationBase* m_port;
    wxArrayInt m_baudRates;
    bool m_answerTimedOut;
};
