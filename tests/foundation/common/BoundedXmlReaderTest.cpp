/*
 * Checks the guard that stands between an XML document and the wxWidgets parser. A scan of the raw
 * bytes bounds the nesting of elements, a size limit bounds the file, and what passes goes on to
 * the parser with the caller's flags. A refusal returns false, gives a reason and, for a file,
 * puts its name in the log. The helpers build documents too deep or too oddly encoded to write out
 * by hand.
 */
#include "foundation/common/BoundedXmlReader.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <string>

namespace
{
std::string nested(size_t depth)
{
    std::string text;
    // One level takes 7 characters, 3 for the opening tag and 4 for the closing one.
    text.reserve(depth * 7);
    for (size_t i = 0; i < depth; ++i)
        text += "<a>";
    for (size_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

std::string utf16le(const std::string& ascii)
{
    // The two bytes are the little-endian byte order mark. Each ASCII character then becomes
    // itself followed by a zero byte, which is its UTF-16LE form.
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}
}

TEST(BoundedXmlReaderTest, NestingIsCountedOverElementsOnly)
{
    const struct
    {
        const char* what;
        std::string text;
        unsigned maxDepth;
        bool within;
    } cases[] = {
        {"two levels", "<a><b>x</b></a>", 2, true},
        {"two levels against one", "<a><b>x</b></a>", 1, false},
        {"closed siblings bring the depth back", "<a><b></b><b></b><b></b></a>", 2, true},
        {"self-closing elements add nothing", "<a><b/><b /><b k='v'/></a>", 1, true},
        {"declaration, comment and CDATA hide what looks like tags",
         "<?xml version=\"1.0\"?><!-- <x><x> --><a><![CDATA[<x><x>]]></a>", 1, true},
        {"a '>' in an attribute value ends no tag", "<a t=\"x>y\"><b/></a>", 1, true},
        {"a '/' in an attribute value closes no element", "<a t=\"/\"><b></b></a>", 1, false},
        {"a document type without a subset", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", 1, true},
        {"a document type with entities of its own", "<!DOCTYPE a [<!ENTITY e \"<x>\">]><a>&e;</a>", 64, false},
        {"UTF-16 is scanned as its ASCII part", utf16le("<a><b><c/></b></a>"), 2, true},
        {"UTF-16 too deep", utf16le("<a><b><c></c></b></a>"), 2, false},
        {"300000 levels", nested(300000), BoundedXmlReader::kMaxDepth, false},
        {"the bound itself", nested(BoundedXmlReader::kMaxDepth), BoundedXmlReader::kMaxDepth, true},
        {"an unclosed tag at the end is left to the parser", "<a><b", 1, true},
    };
    for (const auto& c : cases)
    {
        // The trace puts the description of the row into a failure message, where the text itself
        // could run to megabytes.
        SCOPED_TRACE(c.what);
        // The length is passed on its own because the UTF-16 rows contain zero bytes, at which a C
        // string would end.
        EXPECT_EQ(BoundedXmlReader::nestsWithin(c.text.data(), c.text.size(), c.maxDepth), c.within);
    }
}

TEST(BoundedXmlReaderTest, RefusedDocumentsAreNamedInTheLogAndGoodOnesLoadAsBefore)
{
    TempDir dir;
    const wxString deep = dir.file("deep.xml");
    const wxString huge = dir.file("huge.xml");
    const wxString good = dir.file("good.xml");
    // A million levels make 7,000,000 bytes, below the 8 MB limit given for this file, so the
    // nesting is what refuses it and not the size.
    TempDir::writeText(deep, nested(1000000));
    // Shallow and well-formed: only its size is wrong.
    TempDir::writeText(huge, "<r>" + std::string(2 * 1024 * 1024, ' ') + "</r>");
    TempDir::writeText(good, "<r a=\"1\">\n <c>text</c>\n</r>\n");

    LogCapture log;
    wxString reason;
    wxXmlDocument document;
    EXPECT_FALSE(BoundedXmlReader::loadFile(document, deep, 8 * 1024 * 1024, "UTF-8", wxXMLDOC_NONE, &reason));
    EXPECT_EQ(reason, "its elements nest deeper than 256 levels");
    EXPECT_EQ(log.countContaining(deep), 1u);
    EXPECT_FALSE(BoundedXmlReader::loadFile(document, huge, 1024 * 1024, "UTF-8", wxXMLDOC_NONE, &reason));
    EXPECT_EQ(reason, "it is larger than 1 MB");
    EXPECT_TRUE(log.contains("The XML document " + huge + " was not read: it is larger than 1 MB."));

    ASSERT_TRUE(BoundedXmlReader::loadFile(document, good, 1024, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES));
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(document.GetRoot()->GetAttribute("a"), "1");
    // With whitespace nodes kept, the first child is the line break and blank before the c
    // element; without the flag it would be the element itself.
    EXPECT_EQ(document.GetRoot()->GetChildren()->GetType(), wxXML_TEXT_NODE) << "the flags reach the parser";
    EXPECT_FALSE(BoundedXmlReader::loadFile(document, dir.file("missing.xml"), 1024));
    EXPECT_EQ(log.countContaining("missing.xml"), 0u) << "a missing file is no refusal";
}

// A document the parser refuses is named by why: one that stops before its root element closes
// by the line it ends at, any other by the parser's error and its line.
TEST(BoundedXmlReaderTest, ARefusedDocumentSaysWhereItEndsOrWhereItBreaks)
{
    const struct
    {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"cut after a line", "<a>\n <b/>\n",
         "it ends at line 2 before its root element is closed, so it looks cut off"},
        {"cut inside a tag", "<a>\n <b x=\"1",
         "it ends at line 2 before its root element is closed, so it looks cut off"},
        {"cut inside a character", "<a>\xC3", "it ends at line 1 before its root element is closed, so it looks cut off"},
        {"cut in the declaration", "<?xm", "it ends at line 1 before its root element is closed, so it looks cut off"},
        {"broken inside", "<a>\n<b></c>\n</a>\n", "it is no well-formed XML: mismatched tag at line 2"},
        {"two roots", "<a/>\n<b/>\n", "it is no well-formed XML: junk after document element at line 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxXmlDocument document;
        wxString reason;
        // Silences log output, as these refusals are expected; the test reads the reason and not
        // the log.
        wxLogNull quiet;
        EXPECT_FALSE(BoundedXmlReader::loadBytes(document, c.text.data(), c.text.size(), "case", 1024, "UTF-8",
                                                 wxXMLDOC_NONE, &reason));
        EXPECT_EQ(reason.ToStdString(), c.reason);
    }
}
