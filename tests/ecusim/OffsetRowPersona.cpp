/*
 * Answers row requests in Man mode from a formula instead of stored memory. install registers one
 * handler for each row in the options, and the handlers share one set of counters, which the
 * caller also gets to watch. A reply takes its data from rowBytes and its optional CRC from
 * answerOf.
 */
#include "ecusim/OffsetRowPersona.h"

#include <cstdlib>

namespace
{
uint16_t modbus(const EcuSimulator::Bytes& bytes)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : bytes)
    {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}
}

OffsetRowPersona::Bytes OffsetRowPersona::rowBytes(const std::string& row)
{
    // Row "1A" is 26, so its bytes start at 26 * 16 = 416, which is 0xA0 in the low 8 bits, and
    // run up to 0xBF.
    const long value = std::strtol(row.c_str(), nullptr, 16);
    Bytes bytes(32);
    for (size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<uint8_t>(value * 16 + static_cast<long>(j));
    return bytes;
}

OffsetRowPersona::Bytes OffsetRowPersona::answerOf(const std::string& row, bool crc, bool corrupt)
{
    Bytes bytes = rowBytes(row);
    if (crc)
    {
        uint16_t sum = modbus(bytes);
        if (corrupt)
            sum = static_cast<uint16_t>(sum ^ 0x0101);
        bytes.push_back(static_cast<uint8_t>(sum & 0xFF));
        bytes.push_back(static_cast<uint8_t>(sum >> 8));
    }
    return bytes;
}

std::shared_ptr<OffsetRowPersona::Counters> OffsetRowPersona::install(EcuSimulator& ecu, const Options& options)
{
    auto counters = std::make_shared<Counters>();
    for (const std::string& row : options.rows)
    {
        ecu.onText("mdx" + row, [counters, options, row](EcuSimulator& device) {
            ++counters->requests;
            if (device.mode() != EcuSimulator::MODE_MAN)
                return;
            if (options.answerLimit >= 0 && counters->answers >= options.answerLimit)
                return;
            // Numbers run across the rows, so corruptAnswer 1 spoils the second answer sent,
            // whichever row it is for.
            const int number = counters->answers++;
            device.sendBytes(answerOf(row, options.crc, number == options.corruptAnswer));
        });
    }
    return counters;
}
