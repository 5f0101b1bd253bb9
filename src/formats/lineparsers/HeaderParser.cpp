#include "formats/lineparsers/HeaderParser.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "formats/expressions/ExpressionParser.h"
#include "formats/expressions/VariableList.h"
#include "formats/lineparsers/MyMakeParser.h"
#include "formats/lineparsers/ParserUtil.h"

#include <cmath>

namespace
{
const char* const kParseLine = "virtual void HeaderParser::parseLine()";
const char* const kParseStructLine = "void HeaderParser::parseStructLine()";

// The text is data, never a format.
void logFrom(const char* signature, int sourceLine, const wxString& text)
{
    Logger::logMessage(0, "%s", signature + wxString::Format(" in line:%d ", sourceLine) + text);
}

wxString normalised(wxString text)
{
    text.Replace("\t", " ");
    text.Replace("  ", " ");
    return text;
}

wxArrayString tokensOf(const wxString& text)
{
    wxArrayString tokens;
    Utils::tokenize(normalised(text), " ", tokens);
    return tokens;
}

wxString joined(const wxArrayString& tokens, size_t first)
{
    wxString text;
    for (size_t i = first; i < tokens.size(); ++i)
        text += tokens[i];
    return text;
}

bool isWholeDecimal(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        if (*it < '0' || *it > '9')
            return false;
    }
    return true;
}

// Name and dimension text of "name[dimension]..."; false without brackets.
bool splitDimension(const wxString& declarator, wxString& name, wxString& dimension)
{
    const size_t open = declarator.find('[');
    if (open == wxString::npos)
        return false;
    name = declarator.substr(0, open);
    dimension = declarator.substr(open + 1).BeforeFirst(']');
    return true;
}

bool fitsIn(double count, int elementSize, int usedBytes)
{
    return std::isfinite(count) && count >= 0
           && std::trunc(count) * (elementSize > 0 ? elementSize : 1) + usedBytes
                  <= HeaderParser::kMaxBytes;
}
}

HeaderParser::HeaderParser(const wxString& makefilePath)
    : m_inComment(false), m_depth(0), m_inStruct(false), m_defines(new VariableList()),
      m_expressionParser(new ExpressionParser()), m_inStatic(false), m_braceBalance(0),
      m_structBegin("struct ([0-9a-zA-Z_]*?) {"),
      m_structVariable("struct ([0-9a-zA-Z_]*?) ([0-9a-zA-Z_\\[\\]]*).*;"),
      m_defined("(defined\\s*\\(?\\s*)([0-9a-zA-Z_]*)(\\s*\\)?)?")
{
    for (bool& included : m_included)
        included = true;
    if (!makefilePath.empty())
        loadMakefileDefines(makefilePath);
    m_expressionParser->setVariables(m_defines.get());
}

HeaderParser::~HeaderParser() = default;

const StructDescriptor* HeaderParser::findStruct(const wxString& name) const
{
    for (const StructDescriptor& structure : m_structs)
    {
        if (structure.m_name == name)
            return &structure;
    }
    return nullptr;
}

void HeaderParser::loadMakefileDefines(const wxString& path)
{
    MyMakeParser makefile;
    makefile.parseFile(path, true);
    for (const auto& define : makefile.getDefines())
        m_defines->set(define.first, define.second);
}

void HeaderParser::parseLine()
{
    if (m_inComment)
    {
        const size_t end = m_currentLine.find("*/");
        if (end == wxString::npos)
            return;
        m_currentLine.erase(0, end + 2);
        m_inComment = false;
    }
    removeBlockComment();
    ParserUtil::stripComment(m_currentLine);
    m_currentLine.Trim(true).Trim(false);
    if (m_currentLine.empty())
        return;

    if (m_currentLine.StartsWith("#endif"))
    {
        closeLevel();
        return;
    }
    if (m_currentLine.StartsWith("#else"))
    {
        const bool enclosing = m_depth == 0 || m_included[m_depth - 1];
        m_included[m_depth] = m_depth == 0 ? !m_included[0] : !m_included[m_depth] && enclosing;
        return;
    }
    if (m_inStatic)
    {
        readStaticLine();
        return;
    }
    if (parseOpeningDirective())
        return;
    if (!isIncluded())
        return;
    if (!parseDirective())
        parseDeclaration();
}

void HeaderParser::readStaticLine()
{
    // Conditions inside the definition still open their levels, so that the #else and
    // #endif lines that close them keep the nesting balanced.
    if (parseOpeningDirective())
        return;
    m_braceBalance += static_cast<int>(m_currentLine.Freq('{')) - static_cast<int>(m_currentLine.Freq('}'));
    // A stray closing brace must not make the rest of the file a static definition.
    if (m_braceBalance <= 0)
    {
        m_braceBalance = 0;
        m_inStatic = false;
    }
}

bool HeaderParser::parseDirective()
{
    if (m_currentLine.StartsWith("#define"))
        parseDefine();
    else if (m_currentLine.StartsWith("#undef"))
        parseUndef();
    else if (m_currentLine.StartsWith("#warning"))
        reportDirective(false);
    else if (m_currentLine.StartsWith("#error"))
    {
        reportDirective(true);
        interrupt();
    }
    else if (m_currentLine.StartsWith("static"))
    {
        m_inStatic = true;
        if (m_currentLine.Contains("{"))
        {
            const int balance = static_cast<int>(m_currentLine.Freq('{'))
                                - static_cast<int>(m_currentLine.Freq('}'));
            m_braceBalance = balance > 0 ? balance : 0;
            m_inStatic = balance > 0;
        }
    }
    else
        return false;
    return true;
}

void HeaderParser::parseDeclaration()
{
    m_currentLine.Replace("EXTERN", "");
    m_currentLine.Replace("extern", "");
    m_currentLine.Replace("volatile", "");
    m_currentLine = normalised(m_currentLine);

    if (m_inStruct)
    {
        parseStructLine();
        return;
    }
    wxString name;
    wxString declarator;
    if (m_structBegin.matchTwo(m_currentLine, name, declarator))
    {
        beginStruct(name);
        return;
    }
    if (m_structVariable.matchTwo(m_currentLine, name, declarator))
        parseStructVariable(name, declarator);
}

void HeaderParser::removeBlockComment()
{
    // Repeated so that a line with several comments loses them all. A "/*" behind "//" is
    // part of the line comment and opens nothing.
    for (;;)
    {
        const size_t open = m_currentLine.find("/*");
        if (open == wxString::npos)
            return;
        const size_t lineComment = m_currentLine.find("//");
        if (lineComment != wxString::npos && lineComment < open)
            return;
        const size_t close = m_currentLine.find("*/", open + 2);
        if (close == wxString::npos)
        {
            m_currentLine.erase(open);
            m_inComment = true;
            return;
        }
        m_currentLine.erase(open, close + 2 - open);
    }
}

bool HeaderParser::parseOpeningDirective()
{
    if (m_currentLine.StartsWith("#ifdef"))
        parseIfdef(true);
    else if (m_currentLine.StartsWith("#ifndef"))
        parseIfdef(false);
    else if (m_currentLine.StartsWith("#if"))
        parseIf();
    else
        return false;
    return true;
}

void HeaderParser::openLevel(bool included)
{
    if (m_depth == kLevels - 1)
    {
        // Nothing past this depth could be decided, so nothing more is taken at all.
        Logger::logMessage(0, "%s",
                           wxString::Format("ERROR: conditions nested deeper than %d levels in line %d",
                                            kLevels - 1, m_lineIndex));
        interrupt();
        return;
    }
    const bool enclosing = isIncluded();
    ++m_depth;
    m_included[m_depth] = enclosing && included;
}

void HeaderParser::closeLevel()
{
    if (m_depth == 0)
    {
        Logger::logMessage(0, "%s",
                           wxString::Format("Warning: '#endif' without an open condition in line %d",
                                            m_lineIndex));
        return;
    }
    --m_depth;
}

void HeaderParser::parseIfdef(bool ifdef)
{
    const wxArrayString tokens = tokensOf(m_currentLine);
    // A directive without a name has no condition that could hold.
    if (tokens.size() < 2)
    {
        openLevel(false);
        return;
    }
    const bool defined = m_defines->contains(tokens[1]);
    openLevel(ifdef ? defined : !defined);
}

void HeaderParser::parseIf()
{
    wxString text = normalised(m_currentLine.Mid(3));
    text.Trim(true).Trim(false);
    size_t start = 0;
    size_t length = 0;
    while (m_defined.find(text, start, length))
    {
        const wxString name = m_defined.subMatch(text, 2);
        text.replace(start, length, m_defines->contains(name) ? "1" : "0");
    }
    double value = 0;
    try
    {
        m_expressionParser->reset();
        value = m_expressionParser->parse(text, false, true);
    }
    catch (const ExpressionException&)
    {
        // As in C, a condition that cannot be worked out counts as false.
        openLevel(false);
        return;
    }
    openLevel(value != 0);
}

void HeaderParser::parseDefine()
{
    const wxArrayString tokens = tokensOf(m_currentLine);
    if (tokens.size() < 2)
        return;
    wxString value;
    for (size_t i = 2; i < tokens.size(); ++i)
        value += tokens[i] + " ";
    value.Trim(true).Trim(false);
    if (value.empty())
        value = "1";
    value.Replace("(", "( ");
    try
    {
        m_expressionParser->reset();
        const double result = m_expressionParser->parse(value, false, true);
        m_defines->set(tokens[1], result);
    }
    catch (const ExpressionException&)
    {
        // A define that is no number (a macro, a string) cannot take part in conditions.
    }
}

void HeaderParser::parseUndef()
{
    const wxArrayString tokens = tokensOf(m_currentLine);
    if (tokens.size() >= 2)
        m_defines->remove(tokens[1]);
}

void HeaderParser::reportDirective(bool error)
{
    const wxString text = normalised(m_currentLine.Mid(error ? 7 : 9));
    Logger::logMessage(0, "%s", (error ? "ERROR: #error in " : "Warning: #warning in ") + LoggedLine::of(m_lineIndex, text));
}

void HeaderParser::beginStruct(const wxString& name)
{
    m_current.reset(new StructDescriptor(name));
    m_inStruct = true;
}

void HeaderParser::parseStructLine()
{
    if (m_currentLine.StartsWith("}"))
    {
        m_structs.push_back(*m_current);
        m_inStruct = false;
        return;
    }
    const wxArrayString tokens = tokensOf(m_currentLine);
    if (tokens.size() < 2)
        return;

    VariableDescriptor member;
    const wxString& type = tokens[0];
    const bool isStruct = type == "struct";
    const wxString structName = isStruct ? tokens[1] : wxString();
    wxString declarator = joined(tokens, isStruct ? 2 : 1);
    declarator.Trim(true).Trim(false);
    if (!declarator.empty())
        declarator.RemoveLast();

    const StructDescriptor* nested = isStruct ? findStruct(structName) : nullptr;
    const int elementSize = isStruct ? (nested ? nested->m_size : 0) : ParserUtil::unsignedTypeSize(type);
    wxString dimension;
    int count = 0;
    const bool isArray = splitDimension(declarator, member.m_name, dimension);
    if (isArray)
    {
        if (!readCount(dimension, elementSize, m_current->m_size, count))
        {
            logFrom(kParseStructLine, __LINE__, "Something wrong with array in " + LoggedLine::of(m_lineIndex, m_currentLine));
            count = fallbackCount(dimension, elementSize, m_current->m_size);
        }
    }
    else
    {
        member.m_name = declarator;
        // A single element can be too big as well, through a nested structure.
        if (!fitsIn(1, elementSize, m_current->m_size))
        {
            logFrom(kParseStructLine, __LINE__, "Something wrong with array in " + LoggedLine::of(m_lineIndex, m_currentLine));
            nested = nullptr;
        }
    }

    if (ParserUtil::unsignedTypeSize(type) != 0)
    {
        member.m_type = type;
        member.m_isBasic = true;
        member.m_size = elementSize;
        member.m_isArray = isArray;
        member.m_count = count;
    }
    else if (isStruct)
    {
        member.m_type = type;
        member.m_isStruct = true;
        member.m_isArray = isArray;
        if (nested)
        {
            member.m_struct = nested;
            member.m_size = nested->m_size;
            member.m_count = count;
        }
        else if (!findStruct(structName))
        {
            logFrom(kParseStructLine, __LINE__, "ERROR: " + member.m_name + " is unknown!!");
        }
    }
    else
    {
        logFrom(kParseStructLine, __LINE__,
                "ERROR: unknown type " + type + " (allowed types are: uint8/16/32_t, struct)");
    }
    m_current->addVariable(member);
}

void HeaderParser::parseStructVariable(const wxString& structName, const wxString& declarator)
{
    const StructDescriptor* structure = findStruct(structName);
    if (!structure)
        return;
    StructInstance instance;
    instance.m_struct = *structure;
    wxString name = declarator;
    wxString dimension;
    if (splitDimension(declarator, name, dimension)
        && !readCount(dimension, structure->m_size, 0, instance.m_count))
    {
        logFrom(kParseLine, __LINE__,
                wxString::Format("Error in line %d: ", m_lineIndex) + dimension);
        instance.m_count = fallbackCount(dimension, structure->m_size, 0);
    }
    m_instances[name] = instance;
}

bool HeaderParser::readCount(const wxString& dimension, int elementSize, int usedBytes, int& count)
{
    double value = 0;
    if (isWholeDecimal(dimension))
    {
        value = ParserUtil::leadingDecimal(dimension);
    }
    else
    {
        try
        {
            m_expressionParser->reset();
            value = m_expressionParser->parse(dimension, false, true);
        }
        catch (const ExpressionException&)
        {
            return false;
        }
    }
    if (!fitsIn(value, elementSize, usedBytes))
        return false;
    count = static_cast<int>(std::trunc(value));
    return true;
}

int HeaderParser::fallbackCount(const wxString& dimension, int elementSize, int usedBytes)
{
    const int count = ParserUtil::leadingDecimal(dimension);
    return fitsIn(count, elementSize, usedBytes) ? count : 0;
}
