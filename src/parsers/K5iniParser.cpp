#include "parsers/K5iniParser.h"

K5iniParser::K5iniParser(MTConfigData* data, const BoolHash& defines) : m_data(data), m_defines(defines)
{
}

void K5iniParser::parseLine()
{
    // The sections of the description are not read yet; only the lines are counted.
    ++m_lineCount;
}
