#include "parsers/ParseHeader.h"

void ParseHeader::parseLine(const wxString& /*line*/)
{
    // The structures of the header are not read yet.
}
