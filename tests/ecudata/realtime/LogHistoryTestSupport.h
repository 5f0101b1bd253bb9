#pragma once

#include "LiveDataTestSupport.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/RangeList.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// Logs, symbol tables and observers for the log history's tests, built the way the ECU and
// the description reader make them.
// A search's found ranges as plain pairs, for comparing with a list written in the test.
using Ranges = std::vector<std::pair<int, int>>;
inline Ranges rangesOf(const RangeList& list)
{
    Ranges out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list[i].begin, list[i].end);
    return out;
}

namespace LogHistoryTestSupport
{
using Bytes = std::vector<uint8_t>;

// A page-1 real-time frame: frame counter, rpm (2 bytes), map, throttle, lambda (hundredths).
inline VORUPacket record(int rpm, int map = 0, int throttle = 0, int lambda = 0, int counter = 0)
{
    const Bytes frame = {static_cast<uint8_t>(counter), static_cast<uint8_t>(rpm >> 8), static_cast<uint8_t>(rpm),
                         static_cast<uint8_t>(map),     static_cast<uint8_t>(throttle), static_cast<uint8_t>(lambda)};
    return LiveDataTestSupport::realtimeFrame(1, frame);
}

// The ECU's millisecond clock, big-endian.
inline VORUPacket timeMark(uint32_t ms)
{
    const Bytes payload = {static_cast<uint8_t>(ms >> 24), static_cast<uint8_t>(ms >> 16),
                           static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)};
    return LiveDataTestSupport::packet(147, payload);
}

// The configuration block of kind 13: page 2 from offset 0.
inline VORUPacket configBlock(const Bytes& bytes)
{
    return LiveDataTestSupport::packet(13, bytes);
}

// A table packet without data: the image logs each one it is given, which counts its loads.
inline VORUPacket emptyTable()
{
    return LiveDataTestSupport::packet(5, Bytes{3});
}

// A position as the GPS reader packs it: degrees and minutes x 10000, the altitude field
// (tenths of metres plus 10000) and knots x 10.
inline VORUPacket gpsFix(int32_t latitude, int32_t longitude, uint32_t altitude = 10000, uint16_t speed = 0)
{
    const auto u = static_cast<uint32_t>(latitude);
    const auto v = static_cast<uint32_t>(longitude);
    const Bytes payload = {0,
                           0,
                           32,
                           static_cast<uint8_t>(u >> 24),
                           static_cast<uint8_t>(u >> 16),
                           static_cast<uint8_t>(u >> 8),
                           static_cast<uint8_t>(u),
                           static_cast<uint8_t>(v >> 24),
                           static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8),
                           static_cast<uint8_t>(v),
                           static_cast<uint8_t>(altitude >> 16),
                           static_cast<uint8_t>(altitude >> 8),
                           static_cast<uint8_t>(altitude),
                           static_cast<uint8_t>(speed >> 8),
                           static_cast<uint8_t>(speed),
                           0xFF};
    return LiveDataTestSupport::packet(7, payload);
}

inline VORUPacket bare(uint8_t type, const Bytes& payload = Bytes{1})
{
    return LiveDataTestSupport::packet(type, payload);
}

// A version-2 packet log of the packets, as the program records one.
inline void writeLog(const wxString& path, const std::vector<VORUPacket>& packets)
{
    VORUFileLogger logger;
    logger.setFileName(path);
    logger.setHeaderText("LogVersion=2\nBlockSize=512\n");
    logger.setLogging(true);
    for (const VORUPacket& packet : packets)
        logger.addPacket(packet);
    logger.setLogging(false);
}

// Records every `stepMs` with a time mark before each, rpm = 1000 + 10 i, map = i, throttle
// = 2 i, lambda = i (hundredths).
inline std::vector<VORUPacket> evenLog(int records, uint32_t stepMs)
{
    std::vector<VORUPacket> packets;
    for (int i = 0; i < records; ++i)
    {
        packets.push_back(timeMark(static_cast<uint32_t>(i) * stepMs));
        packets.push_back(record(1000 + 10 * i, i % 256, (2 * i) % 256, i % 256));
    }
    return packets;
}

// The description's channels of page 1, a constant on page 2 and two calculated values: one
// of the constant, one of the previous record's rpm.
struct Channels
{
    Channels()
    {
        fill();
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 16, "");
    }
    // The same symbols, new objects, as a new parse of the description leaves the table.
    void fill()
    {
        table.clear();
        LiveDataTestSupport::addChannel(table, "rpm", 1, 2);
        LiveDataTestSupport::addChannel(table, "map", 3, 1);
        LiveDataTestSupport::addChannel(table, "throttle", 4, 1);
        LiveDataTestSupport::addChannel(table, "lambda", 5, 1, 0.01);
        table.addSymbol(Symbol::newConstant("factor", 2, 0));
        LiveDataTestSupport::addCalculated(table, "boost", "{map * factor}");
        LiveDataTestSupport::addCalculated(table, "rpmStep", "{rpm - rpm[-1]}");
        LiveDataTestSupport::dependencies(table);
    }
    SymbolMgr table;
    VORUDescriptor descriptor;
};

// A configuration image that keeps the type and first payload byte of every packet it is
// given, on top of what it writes.
class RecordingImage : public STDataModelSerial
{
public:
    RecordingImage(const SymbolTable& symbols, const VORUDescriptor* descriptor)
        : STDataModelSerial(symbols, descriptor)
    {
    }
    void processPacket(const VORUPacket& packet, const STDataPageOffsets* protectedBytes = nullptr) override
    {
        const uint8_t* payload = packet.getPayload();
        seen.emplace_back(packet.getType(), payload != nullptr ? payload[0] : -1);
        STDataModelSerial::processPacket(packet, protectedBytes);
    }
    std::vector<std::pair<int, int>> seen;
};

// A history wired to its two managers as the application does it.
struct HistoryRig
{
    HistoryRig() : image(channels.table.getSymbols(), &channels.descriptor)
    {
        rt.addInput(&input);
        rt.selectInput(RTDataInputVORU::ID);
        st.setWorkingModel(&image);
        history.initConfigModel(&channels.descriptor);
    }
    ~HistoryRig() { st.setWorkingModel(nullptr); }
    HistoryRig(const HistoryRig&) = delete;
    HistoryRig& operator=(const HistoryRig&) = delete;

    void request(const std::vector<wxString>& names)
    {
        for (const wxString& name : names)
            rt.requestSymbol(name);
        rt.rebuildValueMap();
    }

    Channels channels;
    DoubleHash full;
    RTDataMgrFacade rt{&channels.table};
    RTDataInputVORU input{&channels.table, &full};
    RecordingImage image;
    STDataMgrFacade st;
    LogHistoryMgr history{&rt, &st, &channels.table};
};

// What the history tells, in order, as text.
class Told : public ObserverBase
{
public:
    void notify(int value) override { add(wxString::Format("%d", value)); }
    void notify(int value, int total) override { add(wxString::Format("%d,%d", value, total)); }
    void notify(const wxString& text) override { add("text " + text); }
    void notify(int value, void* sender) override
    {
        add(wxString::Format("%d,%s", value, sender == expectedSender ? "history" : "other"));
    }
    std::vector<wxString> lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    // Until the text came; false after the time.
    bool waitFor(const wxString& line, int ms = 10000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const wxString& told : m_lines)
                if (told == line)
                    return true;
            return false;
        });
    }
    void* expectedSender = nullptr;

private:
    void add(const wxString& line)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        }
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<wxString> m_lines;
};

// A filter that keeps what it is fed.
class KeepingFilter : public LogFilter
{
public:
    explicit KeepingFilter(const wxString& name = wxString(), std::vector<wxString>* order = nullptr)
        : m_name(name), m_order(order)
    {
    }
    void addRecord(const DoubleHash& values, bool matched) override
    {
        records.push_back(values);
        matches.push_back(matched);
        if (m_order != nullptr)
        {
            const auto index = values.find("rtidx");
            m_order->push_back(wxString::Format("%s%d", m_name, index != values.end() ? int(index->second) : -9));
        }
        if (onRecord)
            onRecord(values);
    }
    double at(size_t i, const wxString& name) const
    {
        const auto found = records[i].find(name);
        return found != records[i].end() ? found->second : -12345.0;
    }
    bool has(size_t i, const wxString& name) const { return records[i].find(name) != records[i].end(); }

    std::vector<DoubleHash> records;
    std::vector<bool> matches;
    std::function<void(const DoubleHash&)> onRecord;

private:
    wxString m_name;
    std::vector<wxString>* m_order;
};
}
