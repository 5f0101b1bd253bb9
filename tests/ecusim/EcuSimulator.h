#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class TriggerFrameFSMCRC;

// A K5 ECU as the far end of the link sees it, for tests: bytes from the host go in, the
// device's answers queue up and are taken out. It keeps no thread of its own; EcuSimServer
// puts it behind a TCP listener or a pseudo-terminal, and an in-memory port can call it
// directly. Every operation may come from any thread.
//
// Frames are read and written with the program's escaped CRC frame codec. A good frame goes
// to the handler registered for its type (its last payload byte); frames of other types are
// ignored, as the device ignores them. Bad frames are counted and never handled. Text
// commands outside frames ("Smxc.", "Man.") reach the handler registered for their text.
class EcuSimulator
{
public:
    using Bytes = std::vector<uint8_t>;
    // Called with the payload (CRC removed) on the thread that fed the frame; it may queue
    // answers through the simulator.
    using FrameHandler = std::function<void(EcuSimulator& ecu, const Bytes& payload)>;
    // Called on the thread that fed the command's last byte; it may queue answers.
    using TextHandler = std::function<void(EcuSimulator& ecu)>;
    // Sees every byte the device understands before the text handlers and the frame reader;
    // a byte it takes (returns true for) goes no further. For byte-wise protocols whose
    // commands are single bytes or carry arguments.
    using ByteFilter = std::function<bool(EcuSimulator& ecu, uint8_t byte)>;

    // The device modes of the link.
    enum Mode
    {
        MODE_BOOT = 11,
        MODE_MEGATUNE = 12,
        MODE_MAN = 13,
        MODE_GPS = 17
    };
    // The framed one-byte command that takes the device out of its GPS mode.
    static constexpr uint8_t kLeaveGpsCommand = 0xB1;

    EcuSimulator();
    ~EcuSimulator();

    EcuSimulator(const EcuSimulator&) = delete;
    EcuSimulator& operator=(const EcuSimulator&) = delete;

    // Bytes the host sent.
    void receive(const uint8_t* data, size_t length);
    void receive(const Bytes& data) { receive(data.data(), data.size()); }
    // What the device has sent since the last call.
    Bytes takeOutput();

    // Queues bytes or an encoded frame towards the host.
    void sendBytes(const Bytes& bytes);
    void sendFrame(const Bytes& payload);

    void onFrame(uint8_t type, FrameHandler handler);
    // Called whenever the bytes from the host end with the text. The letters of a Man-mode
    // command ("mcS0" stores a table) are not read as commands of their own ("S" asks for the
    // options): a text that does not start with "mc" is not heard right after "mc".
    void onText(const std::string& text, TextHandler handler);
    // One filter at a time; an empty one removes it.
    void setByteFilter(ByteFilter filter);
    // The filter installed, so that a persona can put its own in front of it.
    ByteFilter byteFilter() const;
    // Told whenever output has been queued (a server wakes its writer with it).
    void setOutputListener(std::function<void()> listener);

    // Told of every command the device understood: as it arrives, before anything acts on it
    // (done false), and once it was acted on, before its answer goes out (done true). A text
    // command is named by the longest text that its last byte completed, or by a namer that
    // knows it; the personas that read commands byte by byte name theirs. The run-time polls
    // are none: they come at the link's pace, not at an operation's. On the thread that fed the
    // command's last byte.
    using CommandListener = std::function<void(const std::string& command, bool done)>;
    void setCommandListener(CommandListener listener);
    void commandArrived(const std::string& command);
    void commandDone(const std::string& command);
    // Names a text command that handlers keyed on its end only ("Manmdi10mbye" for "mbye"):
    // true, with the name, when the bytes received end with one.
    using CommandNamer = std::function<bool(const Bytes& received, std::string& name)>;
    void addCommandNamer(CommandNamer namer);

    int mode() const;
    void setMode(int mode);

    // Answers the detection probe "Smxc." with the banner of its mode and switches modes on
    // the host's commands, as the firmware and boot loader do: "Man." from Megatune to Man,
    // "byebye." back, "E." out of the boot loader to Megatune (so "E.Man." ends in Man), the
    // boot-entry command from Man, and "Man" followed by it or the alternative one from
    // Megatune (the framed 0xB1 out of the GPS mode is always answered). Handlers registered
    // later for the same texts replace these.
    void answerModeCommands(const std::string& bootEntry, const std::string& altBootEntry);
    // In Man mode the command is acknowledged with "OK\r\n" and the device then runs at rate.
    void acceptRateCommand(const std::string& command, int rate);
    // The banner of a mode; empty for a mode that does not answer the probe.
    static std::string bannerOf(int mode);

    // The rate the device runs at; 0 (the default) understands the host at any rate.
    void setBaudRate(int rate);
    int baudRate() const;
    // Where the host's line rate comes from (a pseudo-terminal's settings). Bytes sent at
    // another rate than the device's are garbage to it: recorded, never handled.
    void setLineRateSource(std::function<int()> lineRate);

    int goodFrames() const;
    int badFrames() const;
    // The payloads of every good frame, in order.
    std::vector<Bytes> receivedFrames() const;
    // Every byte the host sent, in order.
    Bytes receivedBytes() const;

    // The EEPROM: a 4096-byte image read with "mcR" and an address byte in Man mode. The
    // block of address a holds the image bytes from a * 16, 240 of them (the last, address
    // 255, the 16 that are left), so the addresses 0, 15, ... 255 cover the image. It is
    // answered with one frame: the block, the frame type 0x52, the CRC, the end byte.
    static constexpr size_t kEepromSize = 4096;
    static constexpr uint8_t kEepromFrameType = 0x52;
    enum EepromFraming
    {
        // Block, type and CRC escaped, as every frame of the link.
        EEPROM_ESCAPE_ALL,
        // The block escaped, type and CRC as they are (older firmware).
        EEPROM_RAW_TAIL
    };
    // Replaces the answer of an address: the bytes go out as they are instead of the frame.
    using EepromAnswer = std::function<Bytes(uint8_t address, const Bytes& block)>;

    // Starts as bytes 0, 1, ... 255, 0, 1, ...
    void setEepromImage(const Bytes& image);
    Bytes eepromImage() const;
    static Bytes eepromBlock(const Bytes& image, uint8_t address);
    void setEepromFraming(EepromFraming framing);
    // The next count answers of the address go out with a wrong CRC.
    void corruptEepromCrc(uint8_t address, int count);
    // The address is never answered.
    void silenceEeprom(uint8_t address);
    void setEepromAnswer(EepromAnswer answer);
    // The address bytes of every EEPROM read asked, in order.
    Bytes eepromRequests() const;
    // The frame of the block on the wire, in the framing given.
    static Bytes encodeEepromFrame(const Bytes& block, EepromFraming framing, bool corruptCrc = false);

private:
    void handleFrame(const Bytes& payload);
    void receiveText(char byte);
    bool understandsHost() const;
    void queue(const Bytes& bytes);
    void answerEeprom(uint8_t address);

    mutable std::recursive_mutex m_mutex;
    TriggerFrameFSMCRC* m_frameReader;
    Bytes m_output;
    std::map<uint8_t, FrameHandler> m_handlers;
    std::map<std::string, TextHandler> m_textHandlers;
    ByteFilter m_byteFilter;
    // The last bytes from the host, as long as the longest command text.
    std::string m_textTail;
    Bytes m_receivedBytes;
    std::function<void()> m_outputListener;
    CommandListener m_commandListener;
    std::vector<CommandNamer> m_commandNamers;
    std::function<int()> m_lineRate;
    int m_baudRate;
    int m_mode;
    int m_goodFrames;
    int m_badFrames;
    std::vector<Bytes> m_received;
    Bytes m_eeprom;
    EepromFraming m_eepromFraming;
    std::map<uint8_t, int> m_eepromCorruptions;
    std::map<uint8_t, bool> m_eepromSilent;
    EepromAnswer m_eepromAnswer;
    Bytes m_eepromRequests;
    // Set by "mcR": the next byte is the address.
    bool m_eepromAddressNext;
};
