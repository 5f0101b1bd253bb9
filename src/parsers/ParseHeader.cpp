#include "parsers/ParseHeader.h"

void ParseHeader::parseLine()
{
    // The structures of the header are not read yet.
}
