#pragma once

#include <wx/string.h>

#include <cstddef>

// Recognises a fixed text in a character stream, one character per call.
class FSMString
{
public:
    explicit FSMString(const wxString& pattern) : m_pattern(pattern) {}
    virtual ~FSMString() = default;

    // The new match position; 0 after a mismatch. The mismatching character does not start
    // a new match.
    size_t feed(wxUniChar c);
    void reset() { m_position = 0; }
    // An empty pattern never completes.
    bool isComplete() const { return !m_pattern.empty() && m_position == m_pattern.length(); }

private:
    wxString m_pattern;
    size_t m_position = 0;
};
