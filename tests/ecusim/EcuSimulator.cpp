/*
 * Plays the device's end of a serial line. receive takes the host's bytes one at a time and offers
 * each to a pending EEPROM request, the byte filter, the text matcher and the frame reader, in
 * that order. Handlers run right there and queue their answers, which wait in m_output until
 * takeOutput collects them. The mode decides which of the built-in commands act, and the baud rate
 * whether the host is understood. One mutex guards this state; it is recursive because handlers
 * call locking methods while receive holds it.
 */
#include "ecusim/EcuSimulator.h"

#include "foundation/common/Math.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerFrameFSM.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{
const int kLineFeed = 0x0A;
// A Man-mode command: "mc" and its letters.
const std::string kManCommand = "mc";

// Cuts off the two CRC bytes and leaves the type as the last byte. The frame must hold at least
// those two.
EcuSimulator::Bytes payloadOf(const wxArrayInt& frame)
{
    return EcuSimulator::Bytes(frame.begin(), frame.end() - 2);
}

// The host ends a text line with CR LF before a frame; the frame proper starts after it.
bool frameAfterLineEnd(const wxArrayInt& frame, wxArrayInt& rest)
{
    // Walks back from the end, so start lands just behind the last line feed, or at 0 when there
    // is none. For "E.", CR, LF and a frame it is 4.
    size_t start = frame.size();
    while (start > 0 && frame[start - 1] != kLineFeed)
        --start;
    if (start == 0)
        return false;
    rest.assign(frame.begin() + static_cast<long>(start), frame.end());
    // The shortest frame is a type byte and two CRC bytes. The CRC is checked again because the
    // earlier check ran over the text as well.
    return rest.size() >= 3 && TriggerFrameFSM::checkCRC(rest);
}
}

EcuSimulator::EcuSimulator()
    : m_frameReader(new TriggerFrameFSMCRC),
      m_baudRate(0),
      m_mode(MODE_MEGATUNE),
      m_goodFrames(0),
      m_badFrames(0),
      m_eeprom(kEepromSize),
      m_eepromFraming(EEPROM_ESCAPE_ALL),
      m_eepromAddressNext(false)
{
    // Gives each cell the low byte of its own address, so cell 0x123 holds 0x23.
    for (size_t i = 0; i < m_eeprom.size(); ++i)
        m_eeprom[i] = static_cast<uint8_t>(i);
    // The byte after this command is an address and may have any value, so a flag tells receive to
    // keep it from the text and frame readers.
    onText("mcR", [](EcuSimulator& ecu) {
        if (ecu.m_mode == MODE_MAN)
            ecu.m_eepromAddressNext = true;
    });
    // Just the bare type byte counts; a longer payload of this type is ignored.
    onFrame(kLeaveGpsCommand, [](EcuSimulator& ecu, const Bytes& payload) {
        if (payload.size() == 1 && ecu.mode() == MODE_GPS)
            ecu.setMode(MODE_MEGATUNE);
    });
}

EcuSimulator::~EcuSimulator()
{
    delete m_frameReader;
}

void EcuSimulator::receive(const uint8_t* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (size_t i = 0; i < length; ++i)
    {
        // Recorded ahead of the rate check, so receivedBytes also shows what the device could not
        // understand.
        m_receivedBytes.push_back(data[i]);
        // Asked for each byte, not once per call: a command inside this block may change the rate,
        // and the bytes behind it are then judged by the new one.
        if (!understandsHost())
            continue;
        if (m_eepromAddressNext)
        {
            // Cleared first, so exactly one byte is taken as an address.
            m_eepromAddressNext = false;
            answerEeprom(data[i]);
            continue;
        }
        // A filter that returns true has consumed the byte, and neither text nor frame reader sees
        // it.
        if (m_byteFilter && m_byteFilter(*this, data[i]))
            continue;
        // The same byte goes to the text matcher and the frame reader, as the host may be sending
        // either.
        receiveText(static_cast<char>(data[i]));
        if (m_frameReader->putByte(data[i]))
        {
            handleFrame(payloadOf(m_frameReader->getFrame()));
            continue;
        }
        if (m_frameReader->m_status != TriggerFrameFSMCRC::STATUS_BAD_FRAME)
            continue;
        wxArrayInt rest;
        // Text sent ahead of a frame is collected with it and spoils its CRC, so the part behind
        // the last line feed gets a second chance before the frame counts as bad. An empty frame
        // is not counted.
        if (frameAfterLineEnd(m_frameReader->getFrame(), rest))
            handleFrame(payloadOf(rest));
        else if (!m_frameReader->getFrame().empty())
            ++m_badFrames;
    }
}

bool EcuSimulator::understandsHost() const
{
    // Without a device rate or a source for the line's rate, everything is understood; otherwise
    // the two rates must be equal.
    return m_baudRate == 0 || !m_lineRate || m_lineRate() == m_baudRate;
}

// Compares the end of the recent bytes with each registered text, so a text is found at its last
// byte whatever came before it. With "byebye." as the longest text, 7 + 2 = 9 bytes are kept.
void EcuSimulator::receiveText(char byte)
{
    size_t longest = 0;
    for (const auto& entry : m_textHandlers)
        longest = std::max(longest, entry.first.size());
    // The tail holds what comes before the longest text too, to see a Man-mode command.
    longest += kManCommand.size();
    m_textTail.push_back(byte);
    if (m_textTail.size() > longest)
        m_textTail.erase(0, m_textTail.size() - longest);
    // Handlers are copied here and run after the loop, so one that registers another text does not
    // disturb the map being walked.
    std::vector<std::pair<std::string, TextHandler>> heard;
    for (const auto& [text, handler] : m_textHandlers)
    {
        if (m_textTail.size() < text.size() ||
            m_textTail.compare(m_textTail.size() - text.size(), text.size(), text) != 0)
            continue;
        const size_t before = m_textTail.size() - text.size();
        // A shorter text can be the tail of a Man-mode command: with "E." registered, "mcE." must
        // not be heard as "E.". Texts that begin with "mc" themselves are exempt.
        if (text.compare(0, kManCommand.size(), kManCommand) != 0 && before >= kManCommand.size() &&
            m_textTail.compare(before - kManCommand.size(), kManCommand.size(), kManCommand) == 0)
            continue;
        heard.emplace_back(text, handler);
    }
    if (heard.empty())
        return;
    // Several texts ending on one byte are one command: the longest says most of it.
    std::string name;
    for (const auto& entry : heard)
        if (entry.first.size() > name.size())
            name = entry.first;
    // The namers see all bytes received so far. Each is asked, and the last one to return true
    // decides the name.
    for (const CommandNamer& namer : m_commandNamers)
    {
        std::string named;
        if (namer(m_receivedBytes, named))
            name = named;
    }
    // The listener hears of the command once before and once after the handlers. Every text heard
    // has its handler run, not just the one that gave the name.
    commandArrived(name);
    for (const auto& entry : heard)
        entry.second(*this);
    commandDone(name);
}

void EcuSimulator::setCommandListener(CommandListener listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_commandListener = std::move(listener);
}

// The listener runs with the lock held; its second argument is false here and true in commandDone.
void EcuSimulator::commandArrived(const std::string& command)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_commandListener)
        m_commandListener(command, false);
}

void EcuSimulator::commandDone(const std::string& command)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_commandListener)
        m_commandListener(command, true);
}

void EcuSimulator::addCommandNamer(CommandNamer namer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_commandNamers.push_back(std::move(namer));
}

// Needs a payload of at least the type byte. A frame without a handler is still counted and
// recorded, but the command listener does not hear of it.
void EcuSimulator::handleFrame(const Bytes& payload)
{
    ++m_goodFrames;
    m_received.push_back(payload);
    const auto it = m_handlers.find(payload.back());
    if (it == m_handlers.end())
        return;
    char name[16];
    // Type 0x51 gives "frame 51", which fits the 16 characters with its terminator.
    std::snprintf(name, sizeof name, "frame %02X", unsigned(payload.back()));
    commandArrived(name);
    it->second(*this, payload);
    commandDone(name);
}

EcuSimulator::Bytes EcuSimulator::takeOutput()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Bytes out;
    // Swapping under the lock hands over the queued bytes and empties the queue in one step, so
    // none is sent twice or dropped in between.
    out.swap(m_output);
    return out;
}

// Queues the bytes as they are, without escapes or CRC, as a text answer needs.
void EcuSimulator::sendBytes(const Bytes& bytes)
{
    queue(bytes);
}

// The payload ends with its type byte; encodeFrame turns it into the wire form.
void EcuSimulator::sendFrame(const Bytes& payload)
{
    wxArrayInt in(payload.begin(), payload.end());
    wxArrayInt wire;
    encodeFrame(in, wire);
    queue(Bytes(wire.begin(), wire.end()));
}

void EcuSimulator::queue(const Bytes& bytes)
{
    // The listener is copied under the lock and called after this scope has released it. When a
    // handler sends, receive still holds the mutex during the call.
    std::function<void()> listener;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_output.insert(m_output.end(), bytes.begin(), bytes.end());
        listener = m_outputListener;
    }
    if (listener)
        listener();
}

void EcuSimulator::onFrame(uint8_t type, FrameHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // One handler per type: registering a type again replaces the earlier handler, the
    // constructor's own included.
    m_handlers[type] = std::move(handler);
}

void EcuSimulator::onText(const std::string& text, TextHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_textHandlers[text] = std::move(handler);
}

void EcuSimulator::setByteFilter(ByteFilter filter)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_byteFilter = std::move(filter);
}

// Returns a copy, which a caller can wrap in a new filter.
EcuSimulator::ByteFilter EcuSimulator::byteFilter() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_byteFilter;
}

void EcuSimulator::setOutputListener(std::function<void()> listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_outputListener = std::move(listener);
}

int EcuSimulator::mode() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mode;
}

void EcuSimulator::setMode(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mode = mode;
}

int EcuSimulator::goodFrames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_goodFrames;
}

int EcuSimulator::badFrames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_badFrames;
}

std::vector<EcuSimulator::Bytes> EcuSimulator::receivedFrames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_received;
}

EcuSimulator::Bytes EcuSimulator::receivedBytes() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_receivedBytes;
}

// An unknown mode gives an empty banner, and the banner request then stays unanswered.
std::string EcuSimulator::bannerOf(int mode)
{
    switch (mode)
    {
    case MODE_BOOT:
        return "AVR3";
    case MODE_MEGATUNE:
        return "QUOR Tessard k5";
    case MODE_MAN:
        return "Yes, menu and comm worx";
    case MODE_GPS:
        return "GPSQUOR Tessard k5";
    default:
        return std::string();
    }
}

void EcuSimulator::answerModeCommands(const std::string& bootEntry, const std::string& altBootEntry)
{
    // Builds a handler that changes the mode from source to target and does nothing in any other
    // mode. Both numbers are captured by value, because the handler outlives this call.
    const auto from = [](int source, int target) {
        return [source, target](EcuSimulator& ecu) {
            if (ecu.mode() == source)
                ecu.setMode(target);
        };
    };
    onText("Smxc.", [](EcuSimulator& ecu) {
        const std::string banner = bannerOf(ecu.mode());
        if (!banner.empty())
            ecu.sendBytes(Bytes(banner.begin(), banner.end()));
    });
    onText("Man.", from(MODE_MEGATUNE, MODE_MAN));
    onText("byebye.", from(MODE_MAN, MODE_MEGATUNE));
    onText("E.", from(MODE_BOOT, MODE_MEGATUNE));
    // Both end with the same bytes: each acts only in its own mode.
    onText(bootEntry, from(MODE_MAN, MODE_BOOT));
    // On this text the shorter one is heard too and both handlers run. In MODE_MEGATUNE either
    // order ends in MODE_BOOT, because the shorter text's handler acts in MODE_MAN alone.
    onText("Man" + bootEntry, from(MODE_MEGATUNE, MODE_BOOT));
    onText(altBootEntry, from(MODE_MEGATUNE, MODE_BOOT));
}

void EcuSimulator::acceptRateCommand(const std::string& command, int rate)
{
    onText(command, [rate](EcuSimulator& ecu) {
        if (ecu.mode() != MODE_MAN)
            return;
        // The answer is queued before the rate changes. From the next byte on, the host is
        // measured against the new rate.
        ecu.sendBytes({'O', 'K', '\r', '\n'});
        ecu.setBaudRate(rate);
    });
}

void EcuSimulator::setBaudRate(int rate)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_baudRate = rate;
}

int EcuSimulator::baudRate() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_baudRate;
}

// The source is called from receive with the lock held, and just while a device rate is set.
void EcuSimulator::setLineRateSource(std::function<int()> lineRate)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lineRate = std::move(lineRate);
}

void EcuSimulator::setEepromImage(const Bytes& image)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eeprom = image;
    // A short image is filled up with zeros and a long one is cut off.
    m_eeprom.resize(kEepromSize);
}

EcuSimulator::Bytes EcuSimulator::eepromImage() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_eeprom;
}

EcuSimulator::Bytes EcuSimulator::eepromBlock(const Bytes& image, uint8_t address)
{
    // The address counts steps of 16 bytes and a block holds up to 240: address 2 covers bytes 32
    // to 271. Both ends are limited to the image, so a block near its end is shorter and one
    // beyond it is empty.
    const size_t start = std::min(static_cast<size_t>(address) * 16, image.size());
    const size_t end = std::min(start + 240, image.size());
    return Bytes(image.begin() + static_cast<long>(start), image.begin() + static_cast<long>(end));
}

void EcuSimulator::setEepromFraming(EepromFraming framing)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eepromFraming = framing;
}

// Spoils the CRC of the next count built-in answers for this address; later ones are good again.
// Another call replaces the count.
void EcuSimulator::corruptEepromCrc(uint8_t address, int count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eepromCorruptions[address] = count;
}

void EcuSimulator::silenceEeprom(uint8_t address)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eepromSilent[address] = true;
}

// This answer takes the place of the built-in frame, so framing and CRC corruption no longer
// apply. A silenced address stays silent.
void EcuSimulator::setEepromAnswer(EepromAnswer answer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eepromAnswer = std::move(answer);
}

EcuSimulator::Bytes EcuSimulator::eepromRequests() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_eepromRequests;
}

// The ordinary frame comes from encodeFrame. The others are put together by hand, since they need
// a wrong CRC or bytes left unescaped.
EcuSimulator::Bytes EcuSimulator::encodeEepromFrame(const Bytes& block, EepromFraming framing, bool corruptCrc)
{
    Bytes payload = block;
    payload.push_back(kEepromFrameType);
    if (framing == EEPROM_ESCAPE_ALL && !corruptCrc)
    {
        wxArrayInt wire;
        encodeFrame(wxArrayInt(payload.begin(), payload.end()), wire);
        return Bytes(wire.begin(), wire.end());
    }
    // Runs over the block and its type byte before escaping; the CRC goes out low byte first.
    uint16_t crc = 0xFFFF;
    for (uint8_t b : payload)
        crc = Math::crc16Update(crc, b);
    // The mask is not zero, so the result differs from the right CRC: 0x1234 becomes 0x486E.
    if (corruptCrc)
        crc ^= 0x5A5A;
    wxArrayInt wire;
    // Stops before the type byte, whose escaping depends on the framing.
    for (size_t i = 0; i + 1 < payload.size(); ++i)
        appendEscaped(payload[i], wire);
    if (framing == EEPROM_ESCAPE_ALL)
    {
        appendEscaped(payload.back(), wire);
        appendEscaped(crc & 0xFF, wire);
        appendEscaped(crc >> 8, wire);
    }
    else
    {
        // In this framing the type and the CRC go out unescaped.
        wire.push_back(payload.back());
        wire.push_back(crc & 0xFF);
        wire.push_back(crc >> 8);
    }
    wire.push_back(EscapedCrcFrame::kEnd);
    return Bytes(wire.begin(), wire.end());
}

void EcuSimulator::answerEeprom(uint8_t address)
{
    // Recorded before the silence check, so requests that get no answer can be seen as well.
    m_eepromRequests.push_back(address);
    // An address not set before is added as false and therefore answers.
    if (m_eepromSilent[address])
        return;
    const Bytes block = eepromBlock(m_eeprom, address);
    if (m_eepromAnswer)
    {
        queue(m_eepromAnswer(address, block));
        return;
    }
    // A reference, so that counting down changes the stored number: a count of 2 spoils two
    // answers and leaves the third good.
    int& corruptions = m_eepromCorruptions[address];
    const bool corrupt = corruptions > 0;
    if (corrupt)
        --corruptions;
    queue(encodeEepromFrame(block, m_eepromFraming, corrupt));
}
