/*
 * Makes a uniquely named directory, removes its tree on destruction, and reads and writes whole
 * files as bytes.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/tunebench-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs the string's own buffer.
    if (!mkdtemp(&templ[0]))
        throw std::runtime_error("cannot create a temporary directory");
    m_path = wxString::FromUTF8(templ.c_str());
}

TempDir::~TempDir()
{
    std::error_code ec;
    // With the error code given, a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(std::string(m_path.utf8_str()), ec);
}

wxString TempDir::file(const wxString& relative) const
{
    return m_path + "/" + relative;
}

void TempDir::writeText(const wxString& path, const std::string& text)
{
    std::ofstream out(std::string(path.utf8_str()), std::ios::binary);
    out << text;
}

std::string TempDir::readText(const wxString& path)
{
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
