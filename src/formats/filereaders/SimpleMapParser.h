#pragma once

#include "formats/lineparsers/LineRegex.h"
#include "formats/lineparsers/ParserBase.h"

#include <wx/hashmap.h>

// Symbol name to offset.
WX_DECLARE_STRING_HASH_MAP(long, SymbolOffsetHash);

// Collects from a linker map the symbols placed in the window 0x00810000 to 0x0081FFFF (the
// EEPROM of the firmware), each with its offset in the window, into the caller's map.
class SimpleMapParser : public ParserBase
{
public:
    // The map is the caller's and must outlive the parse.
    explicit SimpleMapParser(SymbolOffsetHash* addressMap);
    ~SimpleMapParser() override;

    void parseLine() override;

private:
    SymbolOffsetHash* m_addressMap;
    // Addresses of 8 and of 16 hexadecimal digits.
    LineRegex m_shortForm;
    LineRegex m_longForm;
};
