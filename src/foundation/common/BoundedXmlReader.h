#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <cstddef>

class wxInputStream;

// Every XML document the program reads goes through here: a file from another machine or
// a server's reply may nest elements a million deep, and the parsed tree of such a one
// overruns the stack when it is freed. The bytes are scanned for their nesting first and
// only a document within the bounds reaches the parser. A refusal is logged with the name
// of the document; a document that is merely broken is left to the parser, as before.
class BoundedXmlReader
{
public:
    // Our own files nest a handful of elements; a planner reply or a KML file about ten.
    static constexpr unsigned kMaxDepth = 256;
    static constexpr size_t kKiB = 1024;
    static constexpr size_t kMiB = 1024 * kKiB;

    // False for a missing or unreadable file, one larger than maxBytes, one nested deeper
    // than kMaxDepth, and one the parser rejects. The reason, if asked for, says which.
    static bool loadFile(wxXmlDocument& document, const wxString& path, size_t maxBytes,
                         const wxString& encoding = "UTF-8", int flags = wxXMLDOC_NONE, wxString* reason = nullptr);
    // The same over what the stream holds up to its end; name is what the messages call it.
    static bool loadStream(wxXmlDocument& document, wxInputStream& stream, const wxString& name, size_t maxBytes,
                           const wxString& encoding = "UTF-8", int flags = wxXMLDOC_NONE, wxString* reason = nullptr);
    static bool loadBytes(wxXmlDocument& document, const void* data, size_t size, const wxString& name,
                          size_t maxBytes, const wxString& encoding = "UTF-8", int flags = wxXMLDOC_NONE,
                          wxString* reason = nullptr);

    // True when size is within maxBytes; otherwise the refusal of the named document is
    // logged as for the loads above. For readers that hold the text before it is XML.
    static bool sizeWithin(const wxString& name, size_t size, size_t maxBytes, wxString* reason = nullptr);

    // True when no element of the bytes lies deeper than maxDepth. A document type with an
    // internal subset is refused as well: its entities could nest elements the scan cannot
    // see. Zero bytes are passed over, so text in UTF-16 is scanned as its ASCII part.
    static bool nestsWithin(const char* data, size_t size, unsigned maxDepth, wxString* reason = nullptr);

    // Why the parser refuses bytes within the bounds: where a document that stops before its
    // root element closes ends, or the parser's own error and its line.
    static wxString parseProblem(const char* data, size_t size);

private:
    BoundedXmlReader() = delete;
    static bool refuse(const wxString& name, const wxString& why, wxString* reason);
};
