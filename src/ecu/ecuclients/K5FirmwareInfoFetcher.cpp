/*
 * Runs a fixed table of text commands through one small state machine, driven by alternating write
 * and read calls. An empty read moves it from waiting for quiet to sending, write sends the
 * current command once, and the following reads feed its recogniser until that is complete or too
 * many reads came back empty. storeAnswer then judges the answer and files it, and nextCommand
 * starts the cycle again for the next table entry. The command index ties everything together: it
 * selects the text, the recogniser and the place the answer is stored. The first failure ends the
 * run without a retry, and finish then calls one of the two listeners.
 */
#include "ecu/ecuclients/K5FirmwareInfoFetcher.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/ecuclients/FirmwareVersionRecognizer.h"
#include "ecu/eculink/LengthRecognizer.h"
#include "ecu/eculink/RangeRecognizer.h"
#include "ecu/eculink/ResponseRecognizer.h"
#include "ecu/eculink/SerialRecognizer.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/TxData.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <cstring>

namespace
{
// The order must match the Command enum, because answerRecognizer and storeAnswer interpret the
// same index through it. "mdV" stands twice so that its two answers can be compared.
const char* const kCommands[K5FirmwareInfoFetcher::COMMAND_COUNT] = {"Man", "mdv", "mdV", "mdV", "mci", "bye", "Q", "S"};

// Device answers are ISO-8859-1 text.
wxString answerText(const TxData* answer)
{
    if (!answer || !answer->data || answer->len <= 0)
        return wxString();
    return wxString(reinterpret_cast<const char*>(answer->data), wxConvISO8859_1, static_cast<size_t>(answer->len));
}

// The compilation time and the signature are text. A byte above ASCII or a control byte other
// than the blanks and NULs a firmware may pad its text with is the line's damage, which no CRC
// reports here; taken as the firmware's, it would make a new unit of the same ECU.
bool isPlainText(const TxData* answer)
{
    if (!answer || !answer->data)
        return false;
    // An answer of length zero passes this loop, so a caller that needs content has to test the
    // length itself.
    for (int i = 0; i < answer->len; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(answer->data[i]);
        const bool padding = byte == 0 || byte == '\t' || byte == '\r' || byte == '\n';
        // Accepted are 0x20 to 0x7E and the four padding values: 0x09 passes, while 0x1B, 0x7F and
        // 0xE9 are refused.
        if (byte > 0x7E || (byte < 0x20 && !padding))
            return false;
    }
    return true;
}

// The fixed lengths complete by count; the two ranges, for the signature and in the default case
// for the options, may also be ended by silence in emptyReadStep.
IRecognizer* answerRecognizer(int index)
{
    switch (index)
    {
    case K5FirmwareInfoFetcher::CMD_MAN:
        return new LengthRecognizer(8);
    case K5FirmwareInfoFetcher::CMD_COMPILATION_TIME:
        return new LengthRecognizer(16);
    case K5FirmwareInfoFetcher::CMD_VERSION:
    case K5FirmwareInfoFetcher::CMD_VERSION_AGAIN:
        return new FirmwareVersionRecognizer();
    case K5FirmwareInfoFetcher::CMD_SERIAL:
        return new SerialRecognizer(12);
    case K5FirmwareInfoFetcher::CMD_BYE:
        return new LengthRecognizer(5);
    case K5FirmwareInfoFetcher::CMD_SIGNATURE:
        return new RangeRecognizer(23, 26);
    default:
        return new RangeRecognizer(24, 26);
    }
}
}

const char* K5FirmwareInfoFetcher::commandText(int index)
{
    return index >= 0 && index < COMMAND_COUNT ? kCommands[index] : "";
}

K5FirmwareInfoFetcher::K5FirmwareInfoFetcher(FirmwareInfoFetcherListener* listener, TimeoutListener* timeoutListener)
    : m_commandIndex(0),
      m_state(STATE_WAIT_QUIET),
      m_info(std::make_unique<FirmwareInfo>()),
      m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_busyBytes(0)
{
    // Pushed in index order, so m_commandIndex addresses this vector directly. Each command has
    // its own recogniser, so no bytes carry over from one answer to the next.
    for (int i = 0; i < COMMAND_COUNT; ++i)
        m_commands.push_back(std::make_unique<ResponseRecognizer>(new TxData(wxString(kCommands[i])),
                                                                  answerRecognizer(i), kEmptyReadLimit));
    Logger::logMessage(0, "timeout: %d", kEmptyReadLimit);
}

K5FirmwareInfoFetcher::~K5FirmwareInfoFetcher() = default;

void K5FirmwareInfoFetcher::write(uint8_t* buffer, int& length)
{
    // Outside STATE_SEND the caller's length stays as it was passed in. The first write after
    // construction lands here too, since the line must first be seen quiet.
    if (m_state != STATE_SEND)
        return;
    const TxData* request = m_commands[static_cast<size_t>(m_commandIndex)]->getRequest();
    std::memcpy(buffer, request->data, static_cast<size_t>(request->len));
    length = request->len;
    // Leaving STATE_SEND at once keeps the next write from sending the same command again.
    m_state = STATE_WAIT_ANSWER;
}

void K5FirmwareInfoFetcher::read(uint8_t* data, int length)
{
    if (m_state == STATE_WAIT_QUIET)
    {
        // Bytes read in this state are dropped, so leftovers of an earlier answer cannot enter the
        // next one. With the limit at 1024, the 1025th read that brings data fails the fetch.
        if (length == 0)
        {
            m_state = STATE_SEND;
        }
        else if (++m_busyBytes > kBusyLineLimit)
        {
            Logger::logMessage(0, "%s in line:%d the line never goes quiet before \"%s\"", __PRETTY_FUNCTION__,
                               __LINE__, commandText(m_commandIndex));
            m_state = STATE_FAILED;
        }
    }
    else if (m_state == STATE_WAIT_ANSWER)
    {
        if (length > 0)
            answerStep(data[0]);
        else
            emptyReadStep();
    }
}

void K5FirmwareInfoFetcher::answerStep(uint8_t byte)
{
    if (!m_commands[static_cast<size_t>(m_commandIndex)]->push(static_cast<char>(byte)))
        return;
    if (!storeAnswer())
    {
        Logger::logMessage(0, "%s in line:%d the answer to \"%s\" cannot be the ECU's: the line damaged it",
                           __PRETTY_FUNCTION__, __LINE__, commandText(m_commandIndex));
        m_state = STATE_FAILED;
        return;
    }
    // The last command must stop here: nextCommand would move the index past the end of
    // m_commands.
    if (m_commandIndex == COMMAND_COUNT - 1)
    {
        m_state = STATE_DONE;
        return;
    }
    nextCommand();
    wxMilliSleep(kAfterAnswerMs);
}

void K5FirmwareInfoFetcher::emptyReadStep()
{
    wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
    ResponseRecognizer& command = *m_commands[static_cast<size_t>(m_commandIndex)];
    command.countEmptyPoll();
    if (command.getEmptyPolls() < kEmptyReadLimit)
        return;
    // What silence means depends on the command: it is accepted for "Man", it ends an answer of
    // variable length, and for the others it is a failure.
    switch (m_commandIndex)
    {
    case CMD_MAN:
        // Some firmware enters Man mode without a word.
        nextCommand();
        break;
    case CMD_SIGNATURE:
        if (storeAnswer())
            nextCommand();
        else
            m_state = STATE_FAILED;
        break;
    case CMD_OPTIONS:
        m_state = storeAnswer() ? STATE_DONE : STATE_FAILED;
        break;
    default:
        m_state = STATE_FAILED;
        break;
    }
    if (m_state == STATE_FAILED)
        Logger::logMessage(0, "%s in line:%d no answer to \"%s\"", __PRETTY_FUNCTION__, __LINE__,
                           commandText(m_commandIndex));
}

bool K5FirmwareInfoFetcher::storeAnswer()
{
    // getData hands over a new object, which is released here on every return path.
    const std::unique_ptr<TxData> answer(m_commands[static_cast<size_t>(m_commandIndex)]->getData());
    const wxString text = answerText(answer.get());
    // A range answer with fewer bytes than it needs comes out empty.
    const bool usable = answer && answer->len > 0;
    switch (m_commandIndex)
    {
    case CMD_COMPILATION_TIME:
        if (!isPlainText(answer.get()))
            return false;
        m_info->setCompilationTime(text);
        break;
    case CMD_VERSION:
        m_firstVersion = text;
        break;
    case CMD_VERSION_AGAIN:
        // For example, "1.2.34" followed by "1.2.84" fails the fetch, and m_info never receives a
        // version.
        if (text != m_firstVersion)
        {
            Logger::logMessage(0, "%s the version read \"%s\", then \"%s\": the line damaged one", __PRETTY_FUNCTION__,
                               static_cast<const char*>(m_firstVersion.utf8_str()), static_cast<const char*>(text.utf8_str()));
            return false;
        }
        m_info->setVersionString(text);
        break;
    case CMD_SERIAL:
        m_info->setSerialNumber(text);
        break;
    case CMD_SIGNATURE:
        // The length test is needed besides isPlainText, which lets an empty answer through.
        if (!usable || !isPlainText(answer.get()))
            return false;
        m_info->setSignature(text);
        break;
    case CMD_OPTIONS:
        // Unlike the signature, the options are not checked for plain text; bytes above 0x7E are
        // stored as their ISO-8859-1 characters.
        if (!usable)
            return false;
        Logger::logMessage(0, "response->size: %d", answer->len);
        m_info->setFirmwareOptions(text);
        break;
    // The answers to "Man" and "bye" carry nothing to keep, so any content counts as success.
    default:
        break;
    }
    return true;
}

// Going back to waiting for quiet, not straight to sending, lets the rest of the previous answer
// drain first. The busy count starts afresh for each command.
void K5FirmwareInfoFetcher::nextCommand()
{
    ++m_commandIndex;
    m_busyBytes = 0;
    m_state = STATE_WAIT_QUIET;
}

bool K5FirmwareInfoFetcher::isFinished()
{
    return m_state == STATE_DONE || m_state == STATE_FAILED;
}

// Called before the end is reached, this reports nothing. After a failure m_info may hold the
// fields read so far, but the listener is not given them.
void K5FirmwareInfoFetcher::finish()
{
    if (m_state == STATE_DONE && m_listener)
        m_listener->OnFirmwareInfoFetched(*m_info);
    else if (m_state == STATE_FAILED && m_timeoutListener)
        m_timeoutListener->OnTimeout();
}
