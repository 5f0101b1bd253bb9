#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class FirmwareInfo;
class FirmwareInfoFetcherListener;
class ResponseRecognizer;
class TimeoutListener;

// Reads the ECU's firmware identity with text commands, one after the other: "Man" enters Man
// mode, "mdv", "mdV" and "mci" ask for compilation time, version and serial number, "bye"
// leaves again, "Q" and "S" ask for signature and compile options. The version is asked twice
// and must read alike: its answer carries no CRC, and one digit changed on a noisy line would
// name a firmware the ECU does not run. Each command goes out only after a pass in which the
// line stayed quiet. Reports the identity (FirmwareInfoFetcherListener) or a failure
// (TimeoutListener) from finish.
class K5FirmwareInfoFetcher : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_WAIT_QUIET = 0,
        STATE_SEND = 1,
        STATE_WAIT_ANSWER = 2,
        STATE_DONE = 3,
        STATE_FAILED = 4
    };

    enum Command
    {
        CMD_MAN = 0,
        CMD_COMPILATION_TIME = 1,
        CMD_VERSION = 2,
        CMD_VERSION_AGAIN = 3,
        CMD_SERIAL = 4,
        CMD_BYE = 5,
        CMD_SIGNATURE = 6,
        CMD_OPTIONS = 7,
        COMMAND_COUNT = 8
    };

    // The ECU needs a moment after each answer before it takes the next command.
    static constexpr unsigned kAfterAnswerMs = 10;
    // Bytes dropped while waiting for a quiet line before the fetch gives up: the answers are
    // at most 26 bytes, so a line this busy is a device that never stops sending.
    static constexpr int kBusyLineLimit = 1024;

    // Neither listener is owned.
    K5FirmwareInfoFetcher(FirmwareInfoFetcherListener* listener, TimeoutListener* timeoutListener);
    ~K5FirmwareInfoFetcher() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getState() const { return m_state; }
    int getCommandIndex() const { return m_commandIndex; }
    const FirmwareInfo& getFirmwareInfo() const { return *m_info; }
    static const char* commandText(int index);

private:
    void answerStep(uint8_t byte);
    void emptyReadStep();
    // Stores what the current command's recogniser holds; false when too little came, when
    // the compilation time or the signature holds a byte that is no printable text, or when the
    // version read again differs.
    bool storeAnswer();
    void nextCommand();

    int m_commandIndex;
    int m_state;
    std::vector<std::unique_ptr<ResponseRecognizer>> m_commands;
    std::unique_ptr<FirmwareInfo> m_info;
    FirmwareInfoFetcherListener* m_listener;
    TimeoutListener* m_timeoutListener;
    int m_busyBytes;
    wxString m_firstVersion;
};
