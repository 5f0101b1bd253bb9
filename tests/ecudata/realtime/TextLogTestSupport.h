#pragma once

#include "formats/filereaders/DatalogEntry.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <wx/string.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace TextLogTestSupport
{
inline std::string golden(const char* name)
{
    return TempDir::readText(wxString(TestPaths::dataDir()) + "/realtime/" + name);
}

inline DatalogEntry entry(const char* name, const char* label, const char* type, const char* format)
{
    return DatalogEntry{name, label, type, format};
}

// Switches the process's numbers to German (decimal comma) while it lives. Machines without
// the compiled locale get one built into a temporary directory.
class GermanNumbers
{
public:
    GermanNumbers()
    {
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (!m_active)
        {
            const std::string target = m_dir.path().ToStdString() + "/de_DE.UTF-8";
            const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0)
            {
                setenv("LOCPATH", m_dir.path().ToStdString().c_str(), 1);
                m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            }
        }
    }
    ~GermanNumbers()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    bool active() const { return m_active; }

private:
    TempDir m_dir;
    bool m_active = false;
};
} // namespace TextLogTestSupport
