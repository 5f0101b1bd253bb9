#include "formats/filereaders/SimpleMapParser.h"

#include "foundation/common/Logger.h"

SimpleMapParser::SimpleMapParser(SymbolOffsetHash* addressMap)
    : m_addressMap(addressMap),
      m_shortForm("\\s+0x0081([a-fA-F\\d]{4})\\s+(\\S+)"),
      m_longForm("\\s+0x000000000081([a-fA-F\\d]{4})\\s+(\\S+)")
{
    Logger::logMessage(0, "Parsing map file...");
}

SimpleMapParser::~SimpleMapParser()
{
    Logger::logMessage(0, "Parsing map file...finished");
}

void SimpleMapParser::parseLine()
{
    wxString offsetText;
    wxString name;
    if (!m_shortForm.matchTwo(m_currentLine, offsetText, name)
        && !m_longForm.matchTwo(m_currentLine, offsetText, name))
        return;
    if (name.Contains("_complement_dummy"))
        return;
    unsigned long offset = 0;
    offsetText.ToULong(&offset, 16);
    (*m_addressMap)[name] = static_cast<long>(offset);
}
