#pragma once

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The sample K5 firmware that ships with the program, as the simulator plays it. Pages,
// commands and sizes come from the firmware description, the page bytes from the default
// configuration placed by the description's and the header's symbols (all three read with
// the program's own readers), and the run-time answers from an engine that warms up and
// revs, encoded at the description's output-channel offsets.
class SampleFirmwareEcu
{
public:
    using Bytes = EcuSimulator::Bytes;
    using Pages = std::map<int, Bytes>;

    // The version of the files' names, and as the identity answer spells it: the K5 always
    // sends the build with two digits.
    static constexpr const char* kVersion = "1.4.0";
    static constexpr const char* kReportedVersion = "1.4.00";
    // As the SD card's directory stores it: major * 10000 + minor * 100 + build.
    static constexpr int kVersionNumber = 10400;
    static constexpr const char* kSerial = "v2.1_u014000";
    static constexpr const char* kCompilationTime = "2026-11-30 08:15";
    // With its CRC.
    static constexpr size_t kRealtimeLength = 100;

    SampleFirmwareEcu();

    // The resource tree the program ships (resources/tree, or a program directory). False,
    // with the reason in error(), when a file is missing or does not fit the others.
    bool load(const std::string& resourceTree);
    const std::string& error() const { return m_error; }

    const MegatunePersona::Description& description() const { return m_description; }
    // The pages as the default configuration makes them.
    const Pages& defaultPages() const { return m_pages; }
    // The configuration text the ECU sends for "mcd" (its settings: every byte of the header's
    // structures) and "mct" (the default configuration's table rows), each line with the
    // bytes the pages hold at its place, ending in CR LF.
    std::string settingsText(const Pages& pages) const;
    std::string tablesText(const Pages& pages) const;
    // Page number and size of every page, for checking a state file.
    std::map<int, size_t> pageSizes() const;
    // The flash pages the firmware package's image fills; empty when the tree has no package.
    const std::set<unsigned>& firmwarePages() const { return m_firmwarePages; }

    // The identity answers, the CRC checks and the run-time answers; the pages start as
    // given. Before the persona is installed.
    void applyTo(ConnectionPersona& persona, const Pages& pages) const;

    // The data bytes of the number-th run-time answer, without the CRC; the sensors that
    // follow a setting read it from the pages given, else from the default pages.
    Bytes realtimeData(uint32_t number, const Pages* pages = nullptr) const;
    // The wide-band sensor in free air reads 20.9 % oxygen only with this wbo2_calibration;
    // each count off the reading is half a per cent of it off, higher with a higher value,
    // and it wanders 0.1 up and down over every four answers.
    static constexpr int kWbo2FreeAirTrim = 4;
    static double freeAirO2(int wbo2Calibration);
    // Holds the engine at one moment of its run, seconds from its start, for a test whose
    // tools act on the live values: how far a loaded machine has got must not change what
    // they see. A negative time lets the engine run on. The ECU's own clock ("secl") is not
    // held. Safe while the answers are played.
    void holdEngineAt(double seconds) { m_heldAt = seconds; }
    // The offset of an output channel of the description; -1 for none.
    int channelOffset(const std::string& name) const;
    // Writes the value into the run-time data bytes as the ECU stores the channel: by its scale
    // and translation, rounded, held to what its bytes can carry, high byte first. False for a
    // channel the description lacks or whose bytes lie beyond the data.
    bool putChannel(Bytes& data, const std::string& name, double value) const;

private:
    struct Channel
    {
        int offset;
        int size;
        double scale;
        double translate;
    };

    // One line of the configuration text: its "name=" and the place of its bytes.
    struct TextLine
    {
        std::string prefix;
        int pageNo;
        int offset;
        int count;
    };

    bool fail(const std::string& reason);
    static std::string textOf(const std::vector<TextLine>& lines, const Pages& pages);

    MegatunePersona::Description m_description;
    Pages m_pages;
    std::map<std::string, Channel> m_channels;
    // The place of wbo2_calibration; page -1 when the description has none.
    int m_wbo2TrimPage = -1;
    int m_wbo2TrimOffset = -1;
    std::string m_signature;
    std::set<unsigned> m_firmwarePages;
    std::vector<TextLine> m_settingsLines;
    std::vector<TextLine> m_tableLines;
    std::string m_error;
    std::chrono::steady_clock::time_point m_start;
    std::atomic<double> m_heldAt{-1.0};
};
