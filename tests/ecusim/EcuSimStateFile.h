#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The simulator's burned pages and its flash on disk, so a restarted simulator keeps what was
// burned and what its boot loader wrote, as a real ECU does. A text file: a comment line, then
// one line per configuration page, "page", its number, its size and its bytes in hexadecimal;
// one line per flash page, "flash", its number and its bytes; "sum", a flash page's number and
// the checksum that came with it (a crypted page); and "loader stays" once the firmware was
// erased and not started since. Written through a temporary file renamed over the old one.
class EcuSimStateFile
{
public:
    using Pages = std::map<int, EcuSimulator::Bytes>;

    struct Flash
    {
        std::map<unsigned, EcuSimulator::Bytes> pages;
        std::map<unsigned, uint32_t> checksums;
        // The whole flash was erased and the firmware not started since: the ECU wakes in its
        // boot loader.
        bool loaderStays = false;

        bool operator==(const Flash& other) const
        {
            return pages == other.pages && checksums == other.checksums && loaderStays == other.loaderStays;
        }
    };

    enum Result
    {
        LOADED,
        MISSING,
        // Not a state file of these pages; nothing is taken from it.
        MALFORMED
    };

    explicit EcuSimStateFile(const std::string& path) : m_path(path) {}

    // Every page of sizes must be in the file, with that size, and no other page. The flash
    // is optional: a file without it leaves an empty flash.
    Result load(const std::map<int, size_t>& sizes, Pages& pages);
    Result load(const std::map<int, size_t>& sizes, Pages& pages, Flash& flash);
    // Without a flash the file holds none.
    bool save(const Pages& pages);
    bool save(const Pages& pages, const Flash& flash);
    // Why the last load or save failed.
    const std::string& error() const { return m_error; }

    static std::string format(const Pages& pages);
    static std::string format(const Pages& pages, const Flash& flash);

private:
    Result malformed(int line, const std::string& what);

    std::string m_path;
    std::string m_error;
};
