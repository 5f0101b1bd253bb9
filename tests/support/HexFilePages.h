#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The flash pages an Intel HEX file fills, read here on its own terms (data and upper address
// records, checksums checked), so a test knows what a flash should hold without the program's
// parser; bytes no record gives stay erased (0xFF). Empty when a record is bad.
inline std::map<unsigned, std::vector<uint8_t>> hexFilePages(const std::string& path, unsigned pageSize = 256)
{
    using Bytes = std::vector<uint8_t>;
    std::map<unsigned, Bytes> pages;
    std::ifstream in(path);
    unsigned upper = 0;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0)
            return {};
        Bytes record;
        for (size_t i = 1; i + 1 < line.size(); i += 2)
            record.push_back(static_cast<uint8_t>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16)));
        unsigned sum = 0;
        for (uint8_t byte : record)
            sum += byte;
        if ((sum & 0xFF) != 0 || record.size() != record[0] + 5u)
            return {};
        const unsigned address = (record[1] << 8) | record[2];
        if (record[3] == 4)
            upper = (record[4] << 8) | record[5];
        if (record[3] != 0)
            continue;
        for (unsigned i = 0; i < record[0]; ++i)
        {
            const unsigned at = (upper << 16) + address + i;
            Bytes& page = pages.emplace(at / pageSize, Bytes(pageSize, 0xFF)).first->second;
            page[at % pageSize] = record[4 + i];
        }
    }
    return pages;
}
