#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>

// The six texts of the generator's file mode, in its order: trigger type, rpm, seconds,
// second trigger position, amplitude and normal tooth amplitude. Each but the type is a
// number or numbers joined by "-" (a sweep); seconds is one number.
class SignalGenParameters
{
public:
    static constexpr size_t kCount = 6;

    explicit SignalGenParameters(const std::array<wxString, kCount>& texts) : m_texts(texts) {}

    // "signalgen" and the texts, up to the first empty one.
    wxArrayString arguments() const;
    // Why the first non-empty text that breaks the syntax is refused; empty when none does.
    wxString syntaxError() const;
    // The full list of six, each in its syntax.
    bool isComplete() const;

    static bool isTypeText(const wxString& text);
    static bool isSweepText(const wxString& text);
    static bool isNumberText(const wxString& text);

private:
    std::array<wxString, kCount> m_texts;
};
