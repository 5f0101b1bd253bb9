#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

// The real-time frames of a raw log, read straight from its bytes: a 512-byte text header,
// then 512-byte blocks of packets (0x0A, address, type, length, payload, two CRC bytes),
// each block padded with zeros after its last packet. A real-time packet's payload is
// 0, 0, page, then the frame.
namespace RawLogRecords
{
constexpr size_t kBlock = 512;
constexpr uint8_t kRealtimeType = 7;

inline std::vector<std::vector<uint8_t>> realtimeFrames(const wxString& path)
{
    const std::string bytes = TempDir::readText(path);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t block = kBlock; block < bytes.size(); block += kBlock)
    {
        const size_t end = std::min(bytes.size(), block + kBlock);
        size_t at = block;
        while (at + 4 <= end && static_cast<uint8_t>(bytes[at]) == 0x0A)
        {
            const uint8_t type = static_cast<uint8_t>(bytes[at + 2]);
            const size_t length = static_cast<uint8_t>(bytes[at + 3]);
            if (at + 4 + length + 2 > end)
                break;
            if (type == kRealtimeType && length > 3)
                frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 7),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
            at += 4 + length + 2;
        }
    }
    return frames;
}

// The rows of a tab text file, each split at its tabs (every field is followed by one).
inline std::vector<std::vector<std::string>> tabRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    size_t from = 0;
    while (from < text.size())
    {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> fields;
        size_t field = from;
        for (size_t tab = text.find('\t', field); tab != std::string::npos && tab < end; tab = text.find('\t', field))
        {
            fields.push_back(text.substr(field, tab - field));
            field = tab + 1;
        }
        if (field < end)
            fields.push_back(text.substr(field, end - field));
        rows.push_back(fields);
        from = end + 1;
    }
    return rows;
}

// Whether the converter's text holds one row per real-time frame of the log, in order, with
// the sample K5 description's channels decoded from the frame's own bytes: each value as
// its column prints it (to the column's last digit), "Time" and "RPM" exactly.
inline ::testing::AssertionResult sampleRowsMatch(const std::string& text, const wxString& logPath)
{
    const auto frames = realtimeFrames(logPath);
    const auto rows = tabRows(text);
    if (frames.empty())
        return ::testing::AssertionFailure() << "no real-time frames in " << logPath;
    if (rows.size() < 2 || rows[0] != std::vector<std::string>{"#QuorTune"})
        return ::testing::AssertionFailure() << "no header lines";
    if (rows.size() - 2 != frames.size())
        return ::testing::AssertionFailure() << rows.size() - 2 << " rows for " << frames.size() << " records";
    const struct
    {
        const char* title;
        double (*value)(const std::vector<uint8_t>&);
        double tolerance;
    } columns[] = {
        {"Time", [](const std::vector<uint8_t>& f) { return double(f[0]); }, 0},
        {"RPM", [](const std::vector<uint8_t>& f) { return double(f[14] * 256 + f[15]); }, 0},
        // Kept in quarters of a kPa, printed as a whole number.
        {"MAP", [](const std::vector<uint8_t>& f) { return (f[4] * 256 + f[5]) * 0.25; }, 0.75},
        {"Coolant", [](const std::vector<uint8_t>& f) { return f[2] - 40.0; }, 0},
        {"Air", [](const std::vector<uint8_t>& f) { return f[6] - 40.0; }, 0},
        {"TPS", [](const std::vector<uint8_t>& f) { return f[7] * 0.5; }, 0.05},
        {"AFR", [](const std::vector<uint8_t>& f) { return f[8] * 0.1; }, 0.05},
        {"Battery", [](const std::vector<uint8_t>& f) { return f[9] * 0.1; }, 0.05},
        {"Advance", [](const std::vector<uint8_t>& f) { return f[10] * 0.5; }, 0.05},
        {"Pulse width", [](const std::vector<uint8_t>& f) { return (f[12] * 256 + f[13]) * 0.001; }, 0.005},
    };
    const std::vector<std::string>& titles = rows[1];
    for (const auto& column : columns)
    {
        const auto at = std::find(titles.begin(), titles.end(), column.title);
        if (at == titles.end())
            return ::testing::AssertionFailure() << "no column " << column.title;
        const size_t index = static_cast<size_t>(at - titles.begin());
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const std::vector<std::string>& row = rows[i + 2];
            if (frames[i].size() < 17)
                return ::testing::AssertionFailure() << "record " << i << " is short";
            if (index >= row.size())
                return ::testing::AssertionFailure() << "row " << i << " lacks " << column.title;
            char* end = nullptr;
            const double shown = std::strtod(row[index].c_str(), &end);
            const double expected = column.value(frames[i]);
            if (end == row[index].c_str() || std::fabs(shown - expected) > column.tolerance + 1e-9)
                return ::testing::AssertionFailure()
                       << "record " << i << " " << column.title << ": " << row[index] << ", the log holds " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}
}
