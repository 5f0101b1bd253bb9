// Any bytes as the support-file updater's state file ("filesupdate.cfg", read when the
// updater is made, `QTFilesUpdater`): the stored revision is one line without outer blanks,
// the first line of a UTF-8 file, and reading never changes the file.
#include "foundation/common/DirHelper.h"
#include "tools/updates/QTFilesUpdater.h"

#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::string fileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while (file.IsOpened() && (got = file.Read(buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, got);
    return bytes;
}

bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_CONFIG));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = QTFilesUpdater::stateFilePath();
    if (!writeFuzzInput(path, data, size))
        return 0;
    wxString revision;
    {
        QTFilesUpdater updater;
        revision = updater.getStoredRevision();
    }
    fuzzCheck(revision.Find('\n') == wxNOT_FOUND);
    fuzzCheck(revision.empty() || (!isBlank(revision[0]) && !isBlank(revision.Last())));
    fuzzCheck(fileBytes(path) == std::string(reinterpret_cast<const char*>(data), size));

    // A plain ASCII file without a byte-order mark reads as itself.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool ascii = !bytes.empty() && static_cast<unsigned char>(bytes[0]) != 0xEF &&
                 static_cast<unsigned char>(bytes[0]) != 0xFE && static_cast<unsigned char>(bytes[0]) != 0xFF;
    for (unsigned char c : bytes)
        ascii = ascii && c >= 1 && c < 0x80;
    if (ascii)
    {
        wxString first = wxString::FromUTF8(bytes.data(), bytes.size()).BeforeFirst('\n');
        first.Trim(true).Trim(false);
        fuzzCheck(revision == first);
    }
    return 0;
}
