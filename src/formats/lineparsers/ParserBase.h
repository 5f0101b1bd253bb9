#pragma once

#include "foundation/common/Interruptable.h"
#include "foundation/common/Observable.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/textfile.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The base of every parser of a line-oriented text file. It reads the file into memory as
// lines and hands them one at a time to parseLine, which keeps its results in the subclass.
// Observers hear (line index, line count) after every line of parseFile; interrupt stops a
// running parseFile before the next line.
class ParserBase : public Observable, public Interruptable
{
public:
    ParserBase();
    virtual ~ParserBase();

    // The longest file readFile takes into memory.
    static constexpr long long kMaxFileBytes = 64LL << 20;

    ParserBase(const ParserBase&) = delete;
    ParserBase& operator=(const ParserBase&) = delete;

    // 0, -1 for an empty path, -2 when the file cannot be read. With parseLines false the
    // lines are only loaded, for readNextLine.
    int parseFile(const wxString& path, bool parseLines);
    // Parses every file below the directory (subdirectories and hidden files too) whose name
    // matches the wildcard; returns the number of files listed so far by this object.
    int parseDirectory(const wxString& directory, const wxString& wildcard);

    // Pull interface: load the file, then take one line per readNextLine call. After the
    // last line one more call hands over an empty line; the call after that returns 0.
    int openFile(const wxString& path);
    int readNextLine();

    // Push interface: the caller supplies the line.
    void feedLine(const wxString& line);

    // Works on m_currentLine (which it may rewrite) and m_lineIndex.
    virtual void parseLine() = 0;

    void interrupt() override;

protected:
    int m_lineIndex;
    unsigned int m_lineCount;
    wxString m_currentLine;
    wxArrayString* m_fileList;
    wxString m_fileName;
    bool m_parseLines;
    bool m_firstPull;

    // Drops the loaded lines.
    void closeFile();

    // For a reader that takes each line once into a room of its own: parseFile and
    // readNextLine then leave m_currentLine empty, and the current line is read where the
    // loaded text holds it. Exactly one of the two views is set while a line is current: the
    // bytes of a plain ASCII file, else the decoded characters (a fed line is always wide).
    // Valid until the next line.
    void readLinesInPlace() { m_linesInPlace = true; }
    std::string_view currentAsciiLine() const { return m_asciiLine; }
    std::wstring_view currentWideLine() const { return m_wideLineView; }

private:
    bool readFile(const wxString& path);
    // Plain ASCII splits into lines without a decoder and is kept as it is (the bytes are
    // taken); false leaves the lines untouched for anything else.
    bool readAsciiLines(std::unique_ptr<char[]>& bytes, size_t size);
    // UTF-8 (after a byte order mark, or without one) and, without a mark, anything else as
    // Latin-1: what the text-file reader made of it, decoded once into m_text. False, with
    // the lines untouched, for a zero byte or another byte order mark.
    bool readDecodedLines(const char* bytes, size_t size);
    // Splits the text from m_text's start on LF, CR LF and a lone CR.
    template <typename Char>
    void splitLines(const Char* begin, size_t size);
    void addLine(const wchar_t* text, size_t length);
    void notifyLine();
    // Makes the line the current one.
    void takeLine(size_t position);

    size_t m_readPosition;
    // The loaded text and where each line lies in it: one block instead of a string per
    // line, and the current line reuses its room from line to line. A plain ASCII file
    // stays in its bytes and each line is widened only when it is taken; anything else is
    // kept decoded in m_text.
    std::unique_ptr<char[]> m_ascii;
    std::wstring m_text;
    std::wstring m_wideLine;
    std::vector<std::pair<size_t, size_t>> m_lines;
    bool m_linesInPlace = false;
    std::string_view m_asciiLine;
    std::wstring_view m_wideLineView;
};
