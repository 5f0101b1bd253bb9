#pragma once

#include "ecusim/EcuSimulator.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The ECU's memory rows, installed on an EcuSimulator: in Man mode "mdx" and a row's two hex
// digits is answered with the row's 32 bytes (byte j of row r holds r * 16 + j, low 8 bits),
// followed by their CRC-16/MODBUS, low byte first, when the CRC is on.
class OffsetRowPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    struct Options
    {
        std::vector<std::string> rows;
        bool crc = false;
        // Answers given before the device falls silent (-1: always).
        int answerLimit = -1;
        // The answer with this number (0 the first) goes out with a wrong CRC (-1: none).
        int corruptAnswer = -1;
    };

    struct Counters
    {
        std::atomic<int> requests{0};
        std::atomic<int> answers{0};
    };

    static Bytes rowBytes(const std::string& row);
    static Bytes answerOf(const std::string& row, bool crc, bool corrupt = false);
    static std::shared_ptr<Counters> install(EcuSimulator& ecu, const Options& options);
};
