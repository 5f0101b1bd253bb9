#include "formats/lineparsers/ParserBase.h"

#include "foundation/common/Logger.h"

#include "foundation/common/ObserverBase.h"
#include "formats/expressions/WidenAscii.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>


namespace
{
// Lists the matching files of the folder and of every folder below it, hidden ones too, in
// name order. A folder reached again through a link is walked once only: a link back up the
// tree would otherwise repeat the walk at every level of the loop.
void listMatchingFiles(const wxString& directory, const wxString& wildcard, wxArrayString& files,
                       std::set<std::string>& walked)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(std::filesystem::path(directory.fn_str().data()), error);
    if (error || !walked.insert(real.string()).second)
        return;
    wxDir folder(directory);
    if (!folder.IsOpened())
        return;
    const wxString prefix = directory.EndsWith(wxFILE_SEP_PATH) ? directory : directory + wxFILE_SEP_PATH;
    wxArrayString found;
    wxString name;
    for (bool more = folder.GetFirst(&name, wildcard, wxDIR_FILES | wxDIR_HIDDEN); more; more = folder.GetNext(&name))
        found.Add(prefix + name);
    found.Sort();
    for (const wxString& file : found)
        files.Add(file);
    wxArrayString below;
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = folder.GetNext(&name))
        below.Add(prefix + name);
    below.Sort();
    for (const wxString& sub : below)
        listMatchingFiles(sub, wildcard, files, walked);
}

// No zero byte and no byte above 127, tested eight bytes at a time: a word has a zero byte
// exactly when (word - 0x01..01) & ~word & 0x80..80 is not zero.
bool isPlainAscii(const char* text, size_t size)
{
    const uint64_t low = 0x0101010101010101ull;
    const uint64_t high = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        if ((word & high) != 0 || ((word - low) & ~word & high) != 0)
            return false;
    }
    for (; i < size; ++i)
    {
        if (text[i] == 0 || static_cast<unsigned char>(text[i]) > 127)
            return false;
    }
    return true;
}
}

ParserBase::ParserBase()
    : m_lineIndex(0), m_lineCount(0), m_fileList(new wxArrayString()), m_parseLines(false),
      m_firstPull(true), m_readPosition(0)
{
}

ParserBase::~ParserBase()
{
    delete m_fileList;
}

int ParserBase::parseFile(const wxString& path, bool parseLines)
{
    m_parseLines = parseLines;
    int result = -1;
    if (!path.empty())
        result = readFile(path) ? 0 : -2;
    m_fileName = path;
    if (!parseLines || result != 0)
        return result;

    // A line the subclass rejects ends the parse with an exception; the file is closed then.
    struct CloseOnExit
    {
        ParserBase* parser;
        ~CloseOnExit() { parser->closeFile(); }
    } closeOnExit{this};

    m_lineCount = static_cast<unsigned int>(m_lines.size());
    if (m_lineCount == 0)
        return 0;
    m_readPosition = 0;
    takeLine(0);
    while (m_readPosition < m_lineCount)
    {
        if (isInterrupted())
            break;
        m_lineIndex = static_cast<int>(m_readPosition);
        parseLine();
        notifyLine();
        ++m_readPosition;
        takeLine(m_readPosition);
    }
    return 0;
}

int ParserBase::parseDirectory(const wxString& directory, const wxString& wildcard)
{
    {
        // A directory that cannot be read simply lists nothing.
        wxLogNull quiet;
        std::set<std::string> walked;
        listMatchingFiles(directory, wildcard, *m_fileList, walked);
    }
    for (size_t i = 0; i < m_fileList->size(); ++i)
        parseFile((*m_fileList)[i], true);
    return static_cast<int>(m_fileList->size());
}

int ParserBase::openFile(const wxString& path)
{
    if (path.empty())
        return -1;
    return readFile(path) ? 0 : -2;
}

int ParserBase::readNextLine()
{
    const size_t count = m_lines.size();
    if (m_readPosition == count)
    {
        closeFile();
        return 0;
    }
    if (m_firstPull)
    {
        m_firstPull = false;
        m_readPosition = 0;
    }
    else
    {
        ++m_readPosition;
    }
    takeLine(m_readPosition);
    m_lineIndex = static_cast<int>(m_readPosition);
    parseLine();
    return 1;
}

void ParserBase::feedLine(const wxString& line)
{
    m_currentLine = line;
    m_asciiLine = {};
    m_wideLineView = std::wstring_view(m_currentLine.wc_str(), m_currentLine.length());
    ++m_lineIndex;
    ++m_lineCount;
    parseLine();
}

void ParserBase::interrupt()
{
    setInterrupted();
}

bool ParserBase::readFile(const wxString& path)
{
    closeFile();
    // Each loaded file is pulled from its first line, also when the object read another one
    // before.
    m_firstPull = true;
    m_readPosition = 0;
    // A directory opens like a file but reports an endless length, which wx would try to
    // allocate before it gives up.
    if (!wxFileName::FileExists(path))
        return false;
    // The caller reports an unreadable file from the result; wx would log it a second time.
    wxLogNull quiet;
    // Room the read fills at once: no need to clear it first.
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    {
        wxFile file;
        if (!file.Open(path))
            return false;
        const wxFileOffset length = file.Length();
        if (length < 0)
            return false;
        // Every file these parsers read (descriptions, headers, firmware images, configuration
        // texts) is far below this; a longer one, a sparse copy cut short say, is not read
        // into memory at all.
        if (length > kMaxFileBytes)
        {
            Logger::logMessage(0, "%s", wxString::Format("ParserBase::readFile() %s refused: %lld bytes, more than the %lld "
                                                         "a file of this kind may have", path,
                                                         static_cast<long long>(length), static_cast<long long>(kMaxFileBytes)));
            return false;
        }
        size = static_cast<size_t>(length);
        bytes.reset(new char[size + 1]);
        if (size > 0 && file.Read(bytes.get(), size) != static_cast<ssize_t>(size))
            return false;
    }
    if (readAsciiLines(bytes, size))
        return true;
    if (readDecodedLines(bytes.get(), size))
        return true;
    // Anything else is decoded as it always was: a byte order mark, UTF-8, else Latin-1.
    wxTextFile text;
    if (!text.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return false;
    m_lines.reserve(text.GetLineCount());
    for (size_t i = 0; i < text.GetLineCount(); ++i)
    {
        const wxString& line = text.GetLine(i);
        addLine(line.wc_str(), line.length());
    }
    return true;
}

bool ParserBase::readDecodedLines(const char* bytes, size_t size)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    if (size == 0 || std::memchr(bytes, 0, size) != nullptr)
        return false;
    const bool utf8Mark = size >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF;
    // The marks of UTF-16 and UTF-32 are left to the text-file reader.
    if (!utf8Mark && size >= 2 && ((in[0] == 0xFE && in[1] == 0xFF) || (in[0] == 0xFF && in[1] == 0xFE)))
        return false;
    const size_t skip = utf8Mark ? 3 : 0;
    std::wstring text;
    text.resize(size - skip);
    size_t length = UnicodeText::decodeUtf8(bytes + skip, size - skip, &text[0]);
    if (length == std::string::npos)
    {
        // With a mark the text-file reader fails the file; without one it reads Latin-1.
        if (utf8Mark)
            return false;
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<wchar_t>(in[i]);
        length = size;
    }
    text.resize(length);
    m_text.swap(text);
    splitLines(m_text.data(), m_text.size());
    return true;
}

template <typename Char>
void ParserBase::splitLines(const Char* begin, size_t size)
{
    size_t start = 0;
    for (size_t p = 0; p != size; ++p)
    {
        const Char c = begin[p];
        if (c != '\n' && c != '\r')
            continue;
        m_lines.emplace_back(start, p - start);
        if (c == '\r' && p + 1 != size && begin[p + 1] == '\n')
            ++p;
        start = p + 1;
    }
    if (start != size)
        m_lines.emplace_back(start, size - start);
}

bool ParserBase::readAsciiLines(std::unique_ptr<char[]>& bytes, size_t size)
{
    // A zero byte or any byte above 127 leaves the file to the decoder, and so does an
    // empty file.
    if (size == 0 || !isPlainAscii(bytes.get(), size))
        return false;
    m_ascii.swap(bytes);
    const char* const begin = m_ascii.get();
    // Lines end at LF, CR LF or a lone CR; the last one may have no end.
    if (!std::memchr(begin, '\r', size))
    {
        // Counted first, so that the list of lines is made once.
        size_t ends = 0;
        for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', size - size_t(at - begin))));
             ++at)
            ++ends;
        m_lines.reserve(ends + 1);
        for (size_t start = 0; start != size;)
        {
            const void* found = std::memchr(begin + start, '\n', size - start);
            const size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - begin) : size;
            m_lines.emplace_back(start, stop - start);
            start = found ? stop + 1 : size;
        }
        return true;
    }
    splitLines(begin, size);
    return true;
}

void ParserBase::addLine(const wchar_t* text, size_t length)
{
    m_lines.emplace_back(m_text.size(), length);
    m_text.append(text, length);
}

void ParserBase::closeFile()
{
    m_asciiLine = {};
    m_wideLineView = {};
    m_ascii.reset();
    m_text.clear();
    m_lines.clear();
    m_readPosition = 0;
}

void ParserBase::notifyLine()
{
    notifyObservers(m_lineIndex, static_cast<int>(m_lineCount));
}

void ParserBase::takeLine(size_t position)
{
    m_asciiLine = {};
    if (position >= m_lines.size())
    {
        m_currentLine.clear();
        m_wideLineView = std::wstring_view(m_currentLine.wc_str(), 0);
        return;
    }
    const size_t start = m_lines[position].first;
    const size_t length = m_lines[position].second;
    if (m_linesInPlace)
    {
        if (!m_currentLine.empty())
            m_currentLine.clear();
        if (!m_ascii)
            m_wideLineView = std::wstring_view(m_text.data() + start, length);
        else
        {
            m_wideLineView = {};
            m_asciiLine = std::string_view(m_ascii.get() + start, length);
        }
        return;
    }
    if (!m_ascii)
    {
        m_currentLine.assign(m_text.data() + start, length);
    }
    else
    {
        // ASCII widens byte by byte; wx would go through the locale's converter.
        m_wideLine.resize(length);
        widenAscii(m_ascii.get() + start, length, &m_wideLine[0]);
        m_currentLine.assign(m_wideLine.data(), length);
    }
    m_wideLineView = std::wstring_view(m_currentLine.wc_str(), m_currentLine.length());
}
