#pragma once

#include <wx/string.h>

#include <cstdint>

// Logs how long a function took: built on entry under the function's name, it writes the
// elapsed milliseconds to the program log when it goes out of scope.
class FunctionTimeLogger
{
public:
    FunctionTimeLogger(const wxString& function, bool logStart);
    ~FunctionTimeLogger();
    FunctionTimeLogger(const FunctionTimeLogger&) = delete;
    FunctionTimeLogger& operator=(const FunctionTimeLogger&) = delete;

    void logElapsed(const wxString& text) const;
    void logElapsedAtLine(int line) const;

private:
    int elapsedMs() const;

    wxString m_function;
    int64_t m_start; // milliseconds since the epoch
};
