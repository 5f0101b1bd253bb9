#pragma once

#include "foundation/common/Logger.h"

#include <wx/string.h>

#include <utility>

// Small text functions shared by the header, configuration and table parsers, and a
// process-wide table of numbered parser messages that constructing a ParserUtil fills.
class ParserUtil
{
public:
    ParserUtil();
    virtual ~ParserUtil() = default;

    // Cuts the line at the first "//" and returns its position; -1 (line unchanged) without.
    static int stripComment(wxString& line);
    // Searches the line for the pattern (advanced syntax); on a match sub-matches 1 and 2 go
    // to the out-strings and 0 is returned, else -1 with the out-strings untouched.
    static int matchPattern(const wxString& line, const wxString& pattern, wxString& first,
                            wxString& second);
    // "type rest-up-to-;"
    static int parseDeclaration(const wxString& line, wxString& type, wxString& name);
    // "name=value", no blank after the "="
    static int parseAssignment(const wxString& line, wxString& name, wxString& value);
    // "name[digits]"
    static int parseArrayDeclaration(const wxString& line, wxString& name, wxString& size);
    // "x[first,second]": first up to the first ",", second from the line's first "," to "]".
    static int parseIndexPair(const wxString& line, wxString& first, wxString& second);
    // The decimal digits the text starts with as a number: none give 0, and a value beyond
    // the int range stops at its end instead of wrapping round.
    static int leadingDecimal(const wxString& text);
    // Bytes of "uint8_t", "uint16_t" and "uint32_t"; 0 for any other type word.
    static int unsignedTypeSize(const wxString& type);

    // The text of the message; an unknown number gets an empty entry.
    static wxString getMessage(unsigned number);
    // Writes the message, filled printf-style, to the program log.
    template <typename... Args>
    static void formatMessage(unsigned number, Args&&... args)
    {
        Logger::logMessage(0, getMessage(number), std::forward<Args>(args)...);
    }
};
