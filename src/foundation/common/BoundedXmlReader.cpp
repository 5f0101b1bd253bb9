/*
 * Loads XML from a file, a stream or memory into a wxXmlDocument, but only when its size and
 * nesting stay within bounds. The file and stream loaders collect the bytes in memory, stop soon
 * after the size bound is passed, and hand them to loadBytes. That checks the size, scans the
 * nesting without building a tree, and only then lets the parser run. Breaking a bound is logged
 * through refuse, while a missing, unopenable or malformed document is reported through the reason
 * alone. After a failed parse the same bytes go through expat again to word that reason.
 */
#include "foundation/common/BoundedXmlReader.h"

#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"

#include <expat.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>

#include <algorithm>
#include <string>

namespace
{
// Walks the bytes with the zero bytes left out.
class Cursor
{
public:
    // Every move ends in settle, so m_at is either at the end or on a non-zero byte. get() relies
    // on that and must not be called once done() is true.
    Cursor(const char* data, size_t size) : m_at(data), m_end(data + size) { settle(); }
    bool done() const { return m_at == m_end; }
    char get() const { return *m_at; }
    void next()
    {
        ++m_at;
        settle();
    }
    // Consumes the text when it comes next; otherwise stays.
    bool take(const char* text)
    {
        // Kept so that a partial match can be undone: the caller may then try another text from
        // the same place.
        const char* const start = m_at;
        for (; *text != '\0'; ++text)
        {
            if (done() || get() != *text)
            {
                m_at = start;
                return false;
            }
            next();
        }
        return true;
    }
    // Leaves the cursor just behind the text, or at the end with false when the text never comes.
    // Since a failed take goes back to its start, overlapping beginnings are found too: looking
    // for "-->" in "--->" fails at the first dash, moves on by one and matches there.
    bool skipPast(const char* text)
    {
        while (!done())
        {
            if (take(text))
                return true;
            next();
        }
        return false;
    }

private:
    void settle()
    {
        while (m_at != m_end && *m_at == '\0')
            ++m_at;
    }

    const char* m_at;
    const char* const m_end;
};

// Rounds nothing, so the message names the exact bound: 2048 gives "2 KB", while 1536 leaves a
// remainder of 512 and is written as "1536 bytes".
wxString sizeText(size_t bytes)
{
    if (bytes % BoundedXmlReader::kMiB == 0)
        return wxString::Format("%zu MB", bytes / BoundedXmlReader::kMiB);
    if (bytes % BoundedXmlReader::kKiB == 0)
        return wxString::Format("%zu KB", bytes / BoundedXmlReader::kKiB);
    return wxString::Format("%zu bytes", bytes);
}

wxString tooLarge(size_t maxBytes)
{
    return "it is larger than " + sizeText(maxBytes);
}
}

// The result is always false, so a caller can log and fail in one return statement. The reason
// receives only the bare cause; the log text adds the document's name around it.
bool BoundedXmlReader::refuse(const wxString& name, const wxString& why, wxString* reason)
{
    const wxString text = "The XML document " + name + " was not read: " + why + ".";
    if (reason != nullptr)
        *reason = why;
    {
        // Callers hush the parser's complaints; this one is ours and must get through.
        const bool was = wxLog::EnableLogging(true);
        Logger::log(Logger::LEVEL_WARNING, text);
        // Restores the caller's setting, so a caller that had logging off still has it off
        // afterwards.
        wxLog::EnableLogging(was);
    }
    // Other threads write only to the program log. The text is escaped because the document's name
    // may hold characters such as & or <.
    if (wxIsMainThread())
        UserLog::log(UserLog::KIND_WARNING, StringHelper::escapeHtml(text));
    return false;
}

// Keeps only a depth counter, so the scan itself needs no stack however deep the input goes. For
// <a><b/><c></c></a> the depth runs 1, 1, 2, 1, 0, which passes with a maxDepth of 2 and is
// refused with 1.
bool BoundedXmlReader::nestsWithin(const char* data, size_t size, unsigned maxDepth, wxString* reason)
{
    Cursor cursor(data, size);
    unsigned depth = 0;
    while (!cursor.done())
    {
        if (cursor.get() != '<')
        {
            cursor.next();
            continue;
        }
        cursor.next();
        if (cursor.take("?"))
        {
            // An unterminated construct ends the scan without a refusal; what is wrong with the
            // document is then for the parser to say.
            if (!cursor.skipPast("?>"))
                break;
            continue;
        }
        // Comments and CDATA sections must be tried before the plain "!" below, which would take
        // them for declarations. Their content is skipped whole because a < in it opens no
        // element.
        if (cursor.take("!--"))
        {
            if (!cursor.skipPast("-->"))
                break;
            continue;
        }
        if (cursor.take("![CDATA["))
        {
            if (!cursor.skipPast("]]>"))
                break;
            continue;
        }
        const bool declaration = cursor.take("!");
        const bool end = !declaration && cursor.take("/");
        // Inside quotes a > does not end the tag, and only the same kind of quote closes the
        // value.
        char quote = 0;
        char last = 0;
        while (!cursor.done())
        {
            const char c = cursor.get();
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
            else if (c == '[' && declaration)
            {
                if (reason != nullptr)
                    *reason = "it declares a document type of its own";
                return false;
            }
            // At the closing > this holds the character before it, which tells <a/> from <a>. In
            // <a b="x/"> it is the quote, not the slash, so that tag rightly counts as an opening
            // one.
            last = c;
            cursor.next();
        }
        if (cursor.done())
            break;
        cursor.next();
        if (declaration)
            continue;
        if (end)
        {
            // A stray end tag must not take the unsigned depth below zero, where it would wrap to
            // a huge value and the next opening tags would be misjudged.
            if (depth > 0)
                --depth;
        }
        else if (last != '/' && ++depth > maxDepth)
        {
            if (reason != nullptr)
                *reason = wxString::Format("its elements nest deeper than %u levels", maxDepth);
            return false;
        }
    }
    return true;
}

// The refusal is evaluated, and so logged, only when the size is over the bound; exactly maxBytes
// still passes.
bool BoundedXmlReader::sizeWithin(const wxString& name, size_t size, size_t maxBytes, wxString* reason)
{
    return size <= maxBytes || refuse(name, tooLarge(maxBytes), reason);
}

// All the loads end here. The size test comes first because it costs nothing, and the nesting scan
// must precede Load, since the tree is built there.
bool BoundedXmlReader::loadBytes(wxXmlDocument& document, const void* data, size_t size, const wxString& name,
                                 size_t maxBytes, const wxString& encoding, int flags, wxString* reason)
{
    if (!sizeWithin(name, size, maxBytes, reason))
        return false;
    wxString why;
    if (!nestsWithin(static_cast<const char*>(data), size, kMaxDepth, &why))
        return refuse(name, why, reason);
    // The stream reads the caller's memory in place, so data has to stay valid until Load returns.
    wxMemoryInputStream input(data, size);
    if (!document.Load(input, encoding, flags))
    {
        // The second parse is done only for a caller that wants the reason.
        if (reason != nullptr)
            *reason = parseProblem(static_cast<const char*>(data), size);
        return false;
    }
    return true;
}

wxString BoundedXmlReader::parseProblem(const char* data, size_t size)
{
    // Used when expat gives no parser, and also when expat accepts bytes that the tree reader
    // turned down.
    const wxString plain = "it is no well-formed XML";
    // Parsed once more, only to learn where and why the tree reader stopped.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return plain;
    bool failed = false;
    // Runs at least once: for zero bytes the first piece is empty and also the last, which makes
    // expat report a document without elements. With 1.5 GiB the pieces are 1 GiB and 0.5 GiB.
    for (size_t at = 0; !failed;)
    {
        // In pieces an int can hold; the last piece ends the document.
        const size_t piece = std::min<size_t>(size - at, 1u << 30);
        const bool last = at + piece == size;
        failed = XML_Parse(parser, data + at, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK;
        at += piece;
        if (last)
            break;
    }
    // The error code and line belong to the parser and must be fetched before it is freed.
    const XML_Error code = XML_GetErrorCode(parser);
    const auto line = static_cast<unsigned long long>(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    if (!failed)
        return plain;
    // The errors expat gives a document that stops before its root element closes.
    const bool atEnd = code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                       code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
    if (atEnd)
    {
        // Counted as an editor counts: a line end closes a line, text after the last one is a line.
        const auto ends = static_cast<unsigned long long>(std::count(data, data + size, '\n'));
        // "<a>\n<b>" has one line end and text after it, so it counts 2 lines; "<a>\n" counts 1.
        // Empty input counts 0, which the message below raises to 1.
        const unsigned long long lines = size == 0 || data[size - 1] == '\n' ? ends : ends + 1;
        return wxString::Format("it ends at line %llu before its root element is closed, so it looks cut off",
                                std::max<unsigned long long>(lines, 1));
    }
    return wxString::Format("it is no well-formed XML: %s at line %llu", XML_ErrorString(code), line);
}

// The buffer can exceed maxBytes by at most one chunk, and loadBytes then refuses it by its size.
bool BoundedXmlReader::loadStream(wxXmlDocument& document, wxInputStream& stream, const wxString& name,
                                  size_t maxBytes, const wxString& encoding, int flags, wxString* reason)
{
    std::string bytes;
    char chunk[64 * 1024];
    // One byte past the bound is enough to know it is too large.
    while (stream.IsOk() && !stream.Eof() && bytes.size() <= maxBytes)
    {
        stream.Read(chunk, sizeof chunk);
        // A read may deliver less than a full chunk, so only the bytes really received are
        // appended. Zero ends the loop even if the stream does not report its end.
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    return loadBytes(document, bytes.data(), bytes.size(), name, maxBytes, encoding, flags, reason);
}

bool BoundedXmlReader::loadFile(wxXmlDocument& document, const wxString& path, size_t maxBytes,
                                const wxString& encoding, int flags, wxString* reason)
{
    if (!wxFileName::FileExists(path))
    {
        if (reason != nullptr)
            *reason = "there is no such file";
        return false;
    }
    const wxULongLong length = wxFileName::GetSize(path);
    // Turns an oversized file away before any of it is read. maxBytes + 1 stands in for the true
    // length, which may not fit a size_t; the message names only the bound. An unknown size passes
    // here and is held by the read loop below.
    if (length != wxInvalidSize && length > maxBytes)
        return sizeWithin(path, static_cast<size_t>(maxBytes + 1), maxBytes, reason);
    wxFFile file;
    {
        // Hushes the library's own message about a failed open; the block ends the silence before
        // anything else runs.
        wxLogNull quiet;
        file.Open(path, "rb");
    }
    if (!file.IsOpened())
    {
        if (reason != nullptr)
            *reason = "it cannot be opened";
        return false;
    }
    std::string bytes;
    char chunk[64 * 1024];
    // The file may have grown since its size was taken.
    while (bytes.size() <= maxBytes)
    {
        const size_t got = file.Read(chunk, sizeof chunk);
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    return loadBytes(document, bytes.data(), bytes.size(), path, maxBytes, encoding, flags, reason);
}
