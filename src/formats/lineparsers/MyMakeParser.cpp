#include "formats/lineparsers/MyMakeParser.h"

#include "formats/lineparsers/ParserUtil.h"

MyMakeParser::MyMakeParser() : m_confLine("^\\s*MY_CONF\\s*\\+=\\s*\\-D\\s([A-Za-z0-9_=]*)")
{
}

void MyMakeParser::parseLine()
{
    if (m_currentLine.StartsWith("#"))
        return;
    wxString text;
    wxString unused;
    if (!m_confLine.matchTwo(m_currentLine, text, unused))
        return;
    const int equals = text.Find('=');
    if (equals == wxNOT_FOUND)
        m_defines[text] = -1;
    else
        m_defines[text.Left(equals)] = ParserUtil::leadingDecimal(text.Mid(equals + 1));
}
