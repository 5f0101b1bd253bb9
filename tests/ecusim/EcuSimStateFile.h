#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstddef>
#include <map>
#include <string>

// The simulator's burned pages on disk, so a restarted simulator keeps what was burned. A
// text file: a comment line, then one line per page, "page", its number, its size and its
// bytes in hexadecimal. Written through a temporary file renamed over the old one.
class EcuSimStateFile
{
public:
    using Pages = std::map<int, EcuSimulator::Bytes>;

    enum Result
    {
        LOADED,
        MISSING,
        // Not a state file of these pages; nothing is taken from it.
        MALFORMED
    };

    explicit EcuSimStateFile(const std::string& path) : m_path(path) {}

    // Every page of sizes must be in the file, with that size, and no other page.
    Result load(const std::map<int, size_t>& sizes, Pages& pages);
    bool save(const Pages& pages);
    // Why the last load or save failed.
    const std::string& error() const { return m_error; }

    static std::string format(const Pages& pages);

private:
    Result malformed(int line, const std::string& what);

    std::string m_path;
    std::string m_error;
};
