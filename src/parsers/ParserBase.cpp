#include "parsers/ParserBase.h"

#include "common/ObserverBase.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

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

    m_lineCount = static_cast<unsigned int>(m_textFile.GetLineCount());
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
        wxDir::GetAllFiles(directory, m_fileList, wildcard, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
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
    const size_t count = m_textFile.GetLineCount();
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
    m_currentLine = lineAt(m_readPosition);
    m_lineIndex = static_cast<int>(m_readPosition);
    parseLine();
    return 1;
}

void ParserBase::feedLine(const wxString& line)
{
    m_currentLine = line;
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
    return m_textFile.Open(path);
}

void ParserBase::closeFile()
{
    if (m_textFile.IsOpened())
        m_textFile.Close();
    m_readPosition = 0;
}

void ParserBase::notifyLine()
{
    notifyObservers(m_lineIndex, static_cast<int>(m_lineCount));
}

void ParserBase::takeLine(size_t position)
{
    // The whole-file pass reads every line once: the line is swapped out, not copied.
    if (position >= m_textFile.GetLineCount())
    {
        m_currentLine.clear();
        return;
    }
    m_currentLine.clear();
    m_currentLine.swap(m_textFile.GetLine(position));
}

wxString ParserBase::lineAt(size_t position) const
{
    if (position >= m_textFile.GetLineCount())
        return wxString();
    return m_textFile.GetLine(position);
}
