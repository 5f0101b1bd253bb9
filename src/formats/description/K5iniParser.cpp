/*
 * Reads a firmware description line by line into an MTConfigData. parseLine tokenizes the line,
 * handles directives first and section headers next, and passes what remains to the reader chosen
 * by the last header. An include is read by a nested parser that borrows the same K5iniParserPriv,
 * so section, conditions, messages and the open-file stack are shared between them. Most refusals
 * leave a message and reading goes on with the next line, but an else or endif without its if
 * throws out of parseLine.
 */
#include "formats/description/K5iniParser.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/ExpressionNesting.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserException.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

using namespace std::string_view_literals;

namespace
{
// Makes relative and absolute spellings of one path compare equal, which the search for recursive
// includes relies on.
wxString comparablePath(const wxString& path)
{
    wxFileName name(path);
    name.MakeAbsolute();
    return name.GetFullPath();
}

// Names are joined to the configuration directory; no ".." may lead out of it.
// A name no file can have: a code point beyond Unicode, a lone surrogate or a NUL, which the
// file-name conversion cannot spell (the toolkit asserts on them).
bool isSpellableName(const wxString& name)
{
    return UnicodeText::isEncodable(name) && name.find(wxUniChar(0)) == wxString::npos;
}

// What wxString::Trim takes away: the ASCII white space.
template <typename Char>
bool isLeadingBlank(Char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool staysInDirectory(const wxString& name)
{
    // Both separators split the name on every platform. Only a whole part equal to ".." is
    // refused: "a/../b" fails although it would stay inside, while "..b" passes.
    wxStringTokenizer parts(name, "/\\", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens())
    {
        if (parts.GetNextToken() == L"..")
            return false;
    }
    return true;
}

// Removes the entries it added to the open-file stack, also when a nested reading throws.
class OpenFileGuard
{
public:
    // Remembers the stack size at construction, so the guard must exist before the first push it
    // is to undo.
    OpenFileGuard(std::vector<wxString>& files) : m_files(files), m_size(files.size()) {}
    ~OpenFileGuard() { m_files.resize(m_size); }
    OpenFileGuard(const OpenFileGuard&) = delete;
    OpenFileGuard& operator=(const OpenFileGuard&) = delete;

private:
    std::vector<wxString>& m_files;
    size_t m_size;
};
}

K5iniParser::K5iniParser(MTConfigData* configData, BoolHash* condTable)
    : m_priv(new K5iniParserPriv(configData, condTable)), m_ownsPriv(true)
{
    readLinesInPlace();
    fillBuiltinDialogs();
}

// Borrows the state of the including parser, which must outlive this one and remains its owner.
K5iniParser::K5iniParser(K5iniParserPriv* priv) : m_priv(priv), m_ownsPriv(false)
{
    readLinesInPlace();
    fillBuiltinDialogs();
}

K5iniParser::~K5iniParser()
{
    if (m_ownsPriv)
        delete m_priv;
}

MTConfigData* K5iniParser::getConfigData() const
{
    return m_priv->m_configData;
}

const wxArrayString& K5iniParser::getMessages() const
{
    return m_priv->m_messages;
}

void K5iniParser::fillBuiltinDialogs()
{
    m_builtinDialogs = {"injOutVisual",     "outputChannels", "ignitionOutputsVisual",
                        "orbelMainDisplay", "ledDisplayDemo", "triggerSettingsVisual"};
}

namespace
{
using SectionReader = void (K5iniParser::*)(const Tokenizer&);

// Chosen once per section header rather than by comparing the name on every line.
SectionReader sectionReaderFor(const wxString& section)
{
    // Built on the first call and then reused. A section missing here yields null, and dispatch
    // then ignores its lines.
    static const std::unordered_map<std::wstring, SectionReader> readers{
        {L"Params", &K5iniParser::parseParams},
        {L"MegaTune", &K5iniParser::parseMegatune},
        {L"Constants", &K5iniParser::parseConstants},
        {L"Menu", &K5iniParser::parseMenu},
        {L"TableMapper", &K5iniParser::parseTableMapper},
        {L"TableEditor", &K5iniParser::parseTableEditor},
        {L"SuperTable", &K5iniParser::parseSuperTable},
        {L"CurveEditor", &K5iniParser::parseCurveEditor},
        {L"SuperCurve", &K5iniParser::parseSuperCurveEditor},
        {L"UserDefined", &K5iniParser::parseUserDefined},
        {L"GPSData", &K5iniParser::parseExtraChannels},
        {L"AIMData", &K5iniParser::parseExtraChannels},
        {L"VORUData", &K5iniParser::parseExtraChannels},
        {L"VORU", &K5iniParser::parseVoru},
        {L"OutputChannels", &K5iniParser::parseOutputChannels},
        {L"Datalog", &K5iniParser::parseDatalog},
        {L"SymbolAlias", &K5iniParser::parseSymbolAlias},
        {L"UserData", &K5iniParser::parseUserData},
        {L"ExpressionGrid", &K5iniParser::parseExpressionGrid},
        {L"InterpolationWidget", &K5iniParser::parseInterpolationWidget},
    };
    const auto found = readers.find(section.ToStdWstring());
    return found == readers.end() ? nullptr : found->second;
}
}

void K5iniParser::addLineMessage(const wxString& text)
{
    m_priv->m_messages.Add(text + wxString::Format(" - line : %d", m_lineIndex));
}

namespace
{
// The line without its leading blanks; empty for a blank line or a comment.
template <typename Char>
std::basic_string_view<Char> entryText(std::basic_string_view<Char> line)
{
    size_t first = 0;
    while (first < line.size() && isLeadingBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == ';')
        return {};
    return line.substr(first);
}
}

void K5iniParser::parseLine()
{
    // The line is tokenized where the loaded text holds it: no string of its own.
    Tokenizer& tokens = m_tokens;
    // Cleared before the early return below, so a blank line does not leave the previous line's
    // tokens behind.
    tokens.clear();
    const std::string_view ascii = entryText(currentAsciiLine());
    if (!ascii.empty())
        tokens.tokenizeAscii(ascii);
    else
    {
        // An empty ASCII view does not prove the line blank, so the wide view is asked as well;
        // only when both are empty is there nothing to do.
        const std::wstring_view wide = entryText(currentWideLine());
        if (wide.empty())
            return;
        tokens.tokenizeWide(wide);
    }
    const bool tracing = m_priv->m_traceEnabled;
    if (tracing)
        m_priv->m_trace = wxString::Format("Line : %4d -> ", m_lineIndex + 1);

    // Only a line that starts with the mark is a directive: an entry whose second field
    // happens to be one of these words stays an entry.
    if (tokens.getCount() >= 2 && tokens.getType(0) == TOKEN_DIRECTIVE)
    {
        const std::wstring_view directive = tokens.getView(1);
        if (directive == L"include"sv)
        {
            parseInclude(tokens);
            return;
        }
        if (directive == L"if"sv)
        {
            parseTest(tokens);
            return;
        }
        if (directive == L"else"sv || directive == L"endif"sv)
        {
            const bool open = directive == L"else"sv ? m_priv->selectElse() : m_priv->closeBlock();
            // Thrown outside the try block further down, so the caller receives it rather than the
            // message list.
            if (!open)
                throw ParserException("IF statement missing!", m_lineIndex);
            if (tracing)
                m_priv->m_trace += tokens.getText(1);
            return;
        }
    }

    if (tokens.getCount() >= 1 && tokens.getType(0) == TOKEN_BRACKET)
    {
        m_priv->m_section = tokens.getText(0);
        // Name and reader change together, because dispatch looks only at the reader.
        m_priv->m_sectionReader = sectionReaderFor(m_priv->m_section);
        if (m_priv->m_section == L"GPSData")
        {
            m_priv->m_configData->addSymbolGroup("GPSData");
            Logger::logMessage(0, "K5iniParser::parseLine() add gps group");
        }
        if (tracing)
            m_priv->m_trace += "section : " + m_priv->m_section;
        return;
    }

    // Tested only after the directives: else and endif must still be seen inside a skipped block,
    // or it could never end. Entries of a skipped block are not checked for nesting either.
    if (!m_priv->isActive() || !expressionsFit(tokens))
        return;
    try
    {
        dispatch(tokens);
    }
    catch (const ParserException& e)
    {
        // A faulty entry costs only its own line; its message is kept and the next line is read as
        // usual.
        m_priv->m_messages.Add(e.getMessage());
    }
}

void K5iniParser::parseInclude(const Tokenizer& tokens)
{
    const wxString quoted = tokens.getText(2);
    const int first = quoted.Find('"');
    const int last = quoted.Find('"', true);
    // Cuts out the text between the first and last quote: for "a.ini" in quotes they sit at 0 and
    // 6, and Mid(1, 5) returns the name. With no quote, or just one, the name is empty.
    const wxString name = first == wxNOT_FOUND || last == first ? wxString() : quoted.Mid(first + 1, last - first - 1);
    if (!isSpellableName(name))
    {
        // The name itself is left out of both messages, since it may hold characters that cannot
        // be converted.
        Logger::log(Logger::LEVEL_WARNING, "K5iniParser::parseLine() Refused include whose name no file can have");
        addLineMessage("Include name refused: it is no file name");
        return;
    }
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + name;

    // Comes before the existence test, so the disk is not asked about paths that lead out of the
    // directory.
    if (!staysInDirectory(name))
    {
        Logger::log(Logger::LEVEL_WARNING, "K5iniParser::parseLine() Refused include outside the configuration "
                                           "directory: " + path);
        addLineMessage("Include outside the configuration directory refused: " + name);
        return;
    }
    if (!wxFileExists(path))
    {
        Logger::log(Logger::LEVEL_MESSAGE, "K5iniParser::parseLine() Not found include: " + path);
        UserLog::log(UserLog::KIND_ERROR, "Include not found: " + path);
        return;
    }

    std::vector<wxString>& open = m_priv->m_openFiles;
    OpenFileGuard guard(open);
    const wxString self = comparablePath(m_fileName);
    // A nested parser finds its own file on top already, pushed by the parser that included it;
    // the outermost file is pushed here at its first include.
    if (open.empty() || open.back() != self)
        open.push_back(self);
    const wxString target = comparablePath(path);
    // Any file still being read counts, not just the current one. With main including a, the stack
    // is main, a; an include of main from a is refused. Including the same file twice in
    // succession is allowed, as the guard removes it in between.
    if (std::find(open.begin(), open.end(), target) != open.end() || open.size() > kMaxIncludeDepth)
    {
        Logger::log(Logger::LEVEL_WARNING, "K5iniParser::parseLine() Refused recursive include: " + path);
        addLineMessage("Recursive include refused: " + name);
        return;
    }
    open.push_back(target);

    Logger::log(Logger::LEVEL_MESSAGE, "K5iniParser::parseLine() Found include: " + path);
    K5iniParser nested(m_priv);
    // Runs before the guard goes out of scope, so the target stays on the stack for as long as its
    // own includes are being read.
    nested.parseFile(path, true);
}

void K5iniParser::refuseLine(const wxString& why)
{
    addLineMessage(why);
    UserLog::log(UserLog::KIND_ERROR, wxString::Format("%s, line %d: ", m_fileName, m_lineIndex + 1) + why);
}

bool K5iniParser::expressionsFit(const Tokenizer& tokens)
{
    for (size_t i = 0; i < tokens.getCount(); ++i)
    {
        // Only brace tokens are measured, and a depth of exactly kMax still passes. Checking
        // before dispatch keeps deeper expressions away from the section readers.
        if (tokens.getType(i) != TOKEN_BRACE || ExpressionNesting::depthOf(tokens.getView(i)) <= ExpressionNesting::kMax)
            continue;
        refuseLine(wxString::Format("an expression of %s nests deeper than %d levels; the line is left out",
                                    tokens.getText(0), ExpressionNesting::kMax));
        return false;
    }
    return true;
}

void K5iniParser::parseTest(const Tokenizer& tokens)
{
    if (m_priv->depth() >= kMaxConditionDepth)
    {
        // Only the outermost refused block is told of: the ones inside it are left out anyway.
        if (m_priv->m_refusedBlocks == 0)
            refuseLine(wxString::Format("if blocks nest deeper than %d levels; the lines up to its endif are left out",
                                        kMaxConditionDepth));
        // The refused block is still recorded as open, so that its endif is not taken for that of
        // a block around it.
        m_priv->openRefusedBlock();
        return;
    }
    // Condition names are looked up in upper case, so "if can_bus" asks the table for CAN_BUS.
    const wxString name = tokens.getText(2).Upper();
    const BoolHash& table = *m_priv->m_condTable;
    const auto found = table.find(name);
    // An unknown condition counts as false and leaves a message. Searching with find also keeps
    // the table free of names that were merely asked for.
    bool value = false;
    if (found != table.end())
        value = found->second;
    else
        m_priv->m_messages.Add(name + wxString::Format(" does not match condition!  - line: %d", m_lineIndex));
    m_priv->m_condValue = value;
    m_priv->openBlock(value);
    if (m_priv->m_traceEnabled)
        m_priv->m_trace += "if - " + name;
}

void K5iniParser::dispatch(const Tokenizer& tokens)
{
    // The reader is called on this parser, even if another one sharing the state saw the header,
    // so line numbers refer to the file being read now.
    if (m_priv->m_sectionReader != nullptr)
        (this->*m_priv->m_sectionReader)(tokens);
}

void K5iniParser::parseExtraChannels(const Tokenizer& tokens)
{
    // An entry with "size" as its second token is dropped; the others are treated as ordinary
    // output channels.
    if (tokens.getView(1) != L"size"sv)
        parseOutputChannels(tokens);
}

void K5iniParser::parseParams(const Tokenizer& tokens)
{
    const wxString name = tokens.getText(0);
    // A value that is not a number counts as 0 and so switches the flag off; any other non-zero
    // number, a negative one included, switches it on.
    const int value = tokens.getType(1) == TOKEN_NUMBER ? tokens.getInteger(1) : 0;
    const bool flag = value != 0;
    // The flag is stored twice: here for users of the configuration, and below in the condition
    // table that parseTest consults. An if line read earlier is not evaluated again.
    m_priv->m_configData->m_paramFlags[name] = flag;
    Logger::log(Logger::LEVEL_MESSAGE, "K5iniParser::parseParams() - " + name + wxString::Format(" = %d", value));
    Logger::logMessage(0, "K5iniParser::parseParams() - addr of getCondTable(): %p",
                       static_cast<void*>(m_priv->getCondTable()));
    (*m_priv->m_condTable)[name] = flag;
}

void K5iniParser::parseMegatune(const Tokenizer& tokens)
{
    // Other entries of the section are ignored; if the signature is repeated, the last one stays.
    if (tokens.getView(0) != L"signature"sv)
        return;
    m_priv->m_configData->m_signature = tokens.getText(1);
    Logger::log(Logger::LEVEL_MESSAGE, "K5iniParser::parseMegatune() sign : " + m_priv->m_configData->m_signature);
}

void K5iniParser::parseUserData(const Tokenizer& tokens)
{
    // Appended without a lookup, so repeated names are all kept, in the order read.
    m_priv->m_configData->m_userData.push_back(UserDataEntry{tokens.getText(0), tokens.getText(1)});
}

// Accepts a decimal number or the name of a symbol whose offset is wanted: "128" gives 128, while
// "0x10" is no base-10 number and is looked up as a name. Unknown names give -1, as does the text
// "-1" itself.
int K5iniParser::resolveOffset(const wxString& text) const
{
    long number = 0;
    if (text.ToLong(&number, 10))
    {
        // A long may be wider than an int, so the range is checked before the cast rather than
        // letting the value be cut; 3000000000 gives -1 there.
        if (number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
        return -1;
    }
    if (const Symbol* symbol = m_priv->m_configData->getSymbol(text))
        return symbol->getOffset();
    return -1;
}
