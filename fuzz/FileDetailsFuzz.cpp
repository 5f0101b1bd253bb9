// Outside input of the folders' file-details databases; the first byte chooses, modulo 4:
// a planted "quordetails.db" beside two logs, scanned, listed every way and cleaned (a
// stored name must never come back holding a separator or ".."); any bytes as a log, a
// trigger log and a configuration of a fresh folder, scanned and listed; any text as search
// criteria, one "key low high" a line, searched over a small QUOR_Files tree; or any bytes as
// the header of a log whose analysis record is written with figures from the input. A
// database error that leaves as wxSQLite3Exception is the callers' to handle.
#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tools/filebrowser/FileOpenSQL.h"

#include "FuzzSupport.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
wxString freshDetailsFolder(const char* name)
{
    const wxString folder = fuzzTempPath(name);
    std::error_code ignored;
    std::filesystem::remove_all(std::string(folder.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(folder.utf8_str()), ignored);
    return folder;
}

void writeText(const wxString& path, const std::string& text)
{
    writeFuzzInput(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string logHeader(const char* version)
{
    std::string text = std::string("Version=") + version + "\n";
    text.resize(520, ' ');
    return text;
}

void checkNames(const FileInfoArray& files, bool fullPaths)
{
    for (const auto& file : files)
        fuzzCheck(fullPaths || FileInfo::isPlainName(file->fname));
}

void listEveryWay(FileOpenSQL& details)
{
    for (int filter : {0, 1, 2, 4})
        for (int key = 0; key <= 9; ++key)
            checkNames(details.getFiles(filter, key, key % 2 == 0), false);
}

void plantedDatabase(const uint8_t* data, size_t size)
{
    const wxString folder = freshDetailsFolder("planted");
    writeText(folder + "/a.quorlog", logHeader("1.0.73"));
    writeText(folder + "/b.triggerlog", logHeader("2.1"));
    if (!writeFuzzInput(folder + "/" + FileInfo::kDatabaseName, data, size))
        return;
    try
    {
        FileOpenSQL details;
        details.setDirectory(folder);
        listEveryWay(details);
        details.cleanDatabase();
        fuzzCheck(wxFileExists(folder + "/a.quorlog") && wxFileExists(folder + "/b.triggerlog"));
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void anyDocuments(const uint8_t* data, size_t size)
{
    const wxString folder = freshDetailsFolder("documents");
    for (const char* name : {"x.quorlog", "y.TRIGGERLOG", "z.quorcfg"})
        writeFuzzInput(folder + "/" + name, data, size);
    try
    {
        FileOpenSQL details;
        details.setDirectory(folder);
        listEveryWay(details);
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void searchTree()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const wxString root = fuzzTempPath("tree");
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(root);
    const wxString files = DirHelper::getDir(DirHelper::DIR_ECU_ROOT);
    for (const char* folder : {"/a", "/a/b", "/c"})
    {
        wxFileName::Mkdir(files + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writeText(files + folder + "/log.quorlog", logHeader("1.0.73"));
        FileOpenSQL().setDirectory(files + folder);
    }
}

void anyCriteria(const uint8_t* data, size_t size)
{
    searchTree();
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    FileSearchCriteria criteria;
    wxStringTokenizer lines(text, "\n");
    while (lines.HasMoreTokens())
    {
        wxStringTokenizer words(lines.GetNextToken(), " ");
        const wxString key = words.GetNextToken();
        long low = -1;
        long high = -1;
        words.GetNextToken().ToLong(&low);
        words.GetNextToken().ToLong(&high);
        criteria[key] = {static_cast<int32_t>(low), static_cast<int32_t>(high)};
    }
    const FileInfoArray found = FileOpenSQL::searchFiles(criteria);
    checkNames(found, true);
    fuzzCheck(found.size() <= 3);
}

void anyRecord(const uint8_t* data, size_t size)
{
    const wxString folder = freshDetailsFolder("record");
    const size_t head = size < 12 ? size : 12;
    uint8_t fields[12] = {};
    std::memcpy(fields, data, head);
    writeFuzzInput(folder + "/r.quorlog", data + head, size - head);
    FileInfo info;
    info.ftype = fields[0] % 3 == 0 ? "" : fields[0] % 3 == 1 ? "QUORLOG file" : "QUORCFG file";
    info.fw_major = fields[1];
    info.fw_minor = fields[2];
    info.fw_build = fields[3];
    std::memcpy(&info.rpmmax, fields + 4, 4);
    std::memcpy(&info.hasGPS, fields + 8, 4);
    try
    {
        FileAnalyzeSQL::addData(folder + "/r.quorlog", info);
        FileAnalyzeSQL::isAnalyzed(folder + "/r.quorlog");
        FileAnalyzeSQL::close();
    }
    catch (const wxSQLite3Exception&)
    {
        FileAnalyzeSQL::close();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    switch (data[0] % 4)
    {
    case 0: plantedDatabase(data + 1, size - 1); break;
    case 1: anyDocuments(data + 1, size - 1); break;
    case 2: anyCriteria(data + 1, size - 1); break;
    default: anyRecord(data + 1, size - 1); break;
    }
    return 0;
}
