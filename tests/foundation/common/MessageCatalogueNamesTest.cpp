#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

// Every message the program asks the catalogue for by name must be in the catalogue it ships:
// a missing one shows as an untitled box with the catalogue's own error text.
namespace
{
const wxString kSourceDir = TestPaths::source("/src");
const wxString kShippedCatalogue = TestPaths::source("/resources/tree/config/QuorErrorMessages.xml");

// The calls that take a catalogue name as their first argument.
const char* const kLookups[] = {"logById", "GetQuorMsg"};
// Where those calls are defined and pass on a name they were given.
const char* const kForwarders[] = {"foundation/common/UserLog.h", "foundation/common/UserLog.cpp",
                                   "foundation/common/QuorMessageHashHelper.h",
                                   "foundation/common/QuorMessageHashHelper.cpp"};

struct Scan
{
    std::map<std::string, std::string> names; // name -> first place that asks for it
    std::vector<std::string> unreadable;      // calls whose name is not a literal
};

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

size_t skipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    return at;
}

int lineOf(const std::string& text, size_t at)
{
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

bool inLineComment(const std::string& text, size_t at)
{
    const size_t lineStart = text.rfind('\n', at);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    return text.substr(from, at - from).find("//") != std::string::npos;
}

// The string literal at the position, also inside wxS(...), wxT(...) or _(...); empty when
// the argument is anything else.
bool readLiteral(const std::string& text, size_t at, std::string& literal)
{
    for (const char* wrapper : {"wxS", "wxT", "_"})
    {
        const std::string w(wrapper);
        if (text.compare(at, w.size(), w) == 0)
        {
            const size_t open = skipSpace(text, at + w.size());
            if (open < text.size() && text[open] == '(')
            {
                at = skipSpace(text, open + 1);
                break;
            }
        }
    }
    if (at >= text.size() || text[at] != '"')
        return false;
    literal.clear();
    for (size_t i = at + 1; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
            literal += text[++i];
        else if (text[i] == '"')
            return true;
        else
            literal += text[i];
    }
    return false;
}

void scanFile(const wxString& path, const std::string& relative, Scan& scan)
{
    for (const char* forwarder : kForwarders)
        if (relative == forwarder)
            return;
    const std::string text = TempDir::readText(path);
    for (const char* lookup : kLookups)
    {
        const std::string name(lookup);
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        {
            const size_t end = at + name.size();
            if ((at > 0 && isIdentifierChar(text[at - 1])) || (end < text.size() && isIdentifierChar(text[end])))
                continue;
            const size_t open = skipSpace(text, end);
            if (open >= text.size() || text[open] != '(' || inLineComment(text, at))
                continue;
            const std::string where = relative + ":" + std::to_string(lineOf(text, at));
            std::string literal;
            if (readLiteral(text, skipSpace(text, open + 1), literal))
                scan.names.emplace(literal, where);
            else
                scan.unreadable.push_back(where);
        }
    }
}

Scan scanSources()
{
    Scan scan;
    wxArrayString files;
    wxDir::GetAllFiles(kSourceDir, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    for (const wxString& file : files)
    {
        const wxString ext = wxFileName(file).GetExt();
        if (ext != "cpp" && ext != "h")
            continue;
        wxFileName relative(file);
        relative.MakeRelativeTo(kSourceDir);
        scanFile(file, relative.GetFullPath(wxPATH_UNIX).ToStdString(), scan);
    }
    return scan;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += "\n  " + item;
    return text;
}
}

TEST(MessageCatalogueNamesTest, EveryNameTheSourcesAskForIsInTheShippedCatalogue)
{
    const Scan scan = scanSources();
    // The scan itself must see the lookups it is there for.
    ASSERT_GT(scan.names.size(), 5u);
    ASSERT_EQ(scan.names.count("ecu_not_found_1"), 1u);

    QuorMessageHashClass catalogue;
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(catalogue, kShippedCatalogue));
    std::vector<std::string> missing;
    std::vector<std::string> incomplete;
    for (const auto& entry : scan.names)
    {
        const auto found = catalogue.find(wxString::FromUTF8(entry.first));
        if (found == catalogue.end())
            missing.push_back(entry.first + " (asked for at " + entry.second + ")");
        else if (found->second->getMessage().empty() || found->second->getContent().empty())
            incomplete.push_back(entry.first);
    }
    EXPECT_TRUE(missing.empty()) << "not in " << kShippedCatalogue << ":" << joined(missing);
    EXPECT_TRUE(incomplete.empty()) << "without a title or a text:" << joined(incomplete);
}

TEST(MessageCatalogueNamesTest, EveryLookupNamesItsMessageAsALiteral)
{
    // A name built at run time escapes the check above; pass such names through a forwarder
    // listed in this test, or name the message where it is looked up.
    const Scan scan = scanSources();
    EXPECT_TRUE(scan.unreadable.empty()) << "catalogue lookups without a literal name:" << joined(scan.unreadable);
}

TEST(MessageCatalogueNamesTest, ShippedCatalogueNamesEachMessageOnce)
{
    const std::string text = TempDir::readText(kShippedCatalogue);
    std::set<std::string> seen;
    std::vector<std::string> twice;
    const std::string key = "<Message name=\"";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size()))
    {
        const size_t from = at + key.size();
        const std::string name = text.substr(from, text.find('"', from) - from);
        if (!seen.insert(name).second)
            twice.push_back(name);
    }
    EXPECT_GT(seen.size(), 0u);
    EXPECT_TRUE(twice.empty()) << "named more than once:" << joined(twice);
}
