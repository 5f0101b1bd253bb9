#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxRegEx;

// An answer described one character at a time: every parenthesised group of the expression
// is the pattern of one character ("(\d{6})" stands for six digits in a row), and the bytes
// received must match them in order. A byte that does not fit starts the answer over; it is
// not tried as the first character again.
class RegExpRecognizerFsm : public IRecognizer
{
public:
    explicit RegExpRecognizerFsm(const wxString& expression);
    ~RegExpRecognizerFsm() override;

    // True on the byte that matches the last pattern; after that false, and nothing changes,
    // until reset.
    bool push(char byte) override;
    void reset() override;
    // The bytes matched so far.
    TxData* getData() override;

    // One entry per character position, each a group such as "(\d)".
    const std::vector<wxString>& getPatterns() const { return m_patterns; }
    const wxString& getReceived() const { return m_received; }

private:
    void addToken(const wxString& token);

    std::vector<wxString> m_patterns;
    // Compiled once, one per pattern; an expression that does not compile never matches.
    std::vector<std::unique_ptr<wxRegEx>> m_compiled;
    wxString m_expression;
    wxString m_received;
    size_t m_step;
};
