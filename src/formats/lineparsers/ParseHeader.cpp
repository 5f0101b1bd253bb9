#include "formats/lineparsers/ParseHeader.h"

#include "foundation/config/Symbol.h"
#include "formats/lineparsers/ParserUtil.h"

namespace
{
struct KnownStruct
{
    const char* opening;
    int page;
};

const KnownStruct kStructs[] = {
    {"struct config_t {", 5},
    {"struct config_ext_t {", 9},
    {"struct config_shared_t {", 16},
};

// A configuration structure holds no more bytes than this: a member that would reach past it
// is no real member. A header describes each structure once, so all its members together
// hold no more than the known structures can; each byte becomes a symbol.
const long kMaxMemberBytes = 0x10000;
const long kMaxHeaderBytes = kMaxMemberBytes * static_cast<long>(sizeof(kStructs) / sizeof(kStructs[0]));
} // namespace

ParseHeader::ParseHeader(SymbolTable& target)
    : m_target(target), m_state(-1), m_offset(0), m_symbolPage(-1)
{
}

ParseHeader::~ParseHeader() = default;

void ParseHeader::addByteSymbol(const wxString& name)
{
    Symbol* symbol = Symbol::newConstant(name, m_symbolPage, m_offset);
    const auto found = m_target.find(name);
    if (found != m_target.end())
    {
        m_replaced.emplace_back(found->second);
        found->second = symbol;
    }
    else
    {
        m_target[name] = symbol;
    }
    m_symbols.push_back(symbol);
    ++m_offset;
}

void ParseHeader::addMember(const wxString& name, long byteCount)
{
    if (byteCount == 1)
    {
        addByteSymbol(name);
        return;
    }
    for (long i = 0; i < byteCount; ++i)
        addByteSymbol(wxString::Format("%s[%lX]", name, i));
}

void ParseHeader::parseLine()
{
    wxString line = m_currentLine;
    line.Trim(false);
    if (m_state < 0)
    {
        for (const KnownStruct& known : kStructs)
        {
            if (line.StartsWith(known.opening))
            {
                m_state = known.page;
                m_offset = 0;
                break;
            }
        }
        return;
    }

    if (line.StartsWith("};"))
        m_state = -1;
    if (line.StartsWith("//"))
        return;
    ParserUtil::stripComment(line);
    wxString type;
    wxString declarator;
    ParserUtil::parseDeclaration(line, type, declarator);
    const int width = ParserUtil::unsignedTypeSize(type);
    if (width == 0)
        return;
    m_symbolPage = m_state;

    wxString name = declarator;
    wxString size;
    long count = 1;
    if (ParserUtil::parseArrayDeclaration(declarator, name, size) == 0)
    {
        count = ParserUtil::leadingDecimal(size);
        // Every further dimension multiplies the size: "t[4][3]" holds 12 elements.
        wxString rest = declarator.AfterFirst(']');
        while (count > 0 && count <= kMaxMemberBytes && rest.Trim(false).StartsWith("["))
        {
            // Both factors stay small enough that the product cannot overflow.
            const long factor = ParserUtil::leadingDecimal(rest.Mid(1));
            count = factor > kMaxMemberBytes ? kMaxMemberBytes + 1 : count * factor;
            rest = rest.AfterFirst(']');
        }
    }
    const long bytes = count * width;
    if (bytes > kMaxMemberBytes - m_offset || bytes > kMaxHeaderBytes - static_cast<long>(m_symbols.size()))
        return;
    addMember(name, bytes);
}
