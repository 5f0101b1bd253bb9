#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The files a target writes live in one directory of the process (under TMPDIR), removed
// when the run ends. A run that ends on a finding leaves it: the run-all script gives each
// run a TMPDIR of its own for that.
class FuzzTempDir
{
public:
    FuzzTempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tb-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~FuzzTempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    FuzzTempDir(const FuzzTempDir&) = delete;
    FuzzTempDir& operator=(const FuzzTempDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
