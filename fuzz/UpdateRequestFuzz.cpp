// Any reply of a server on loopback to an update-server request (`performUpdateRequest`),
// raw or built from a status, header lines and a body, with and without a file expected
// (byte 0 bit 2). Every outcome has a known code; a text answer is the body read as UTF-8; a
// stored file lies directly in the download folder under the header's name with the body's
// bytes, and nothing else is left in the folder.
#include "foundation/common/URLDesc.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/WebUpdateRequest.h"

#include "FuzzHttpServer.h"
#include "FuzzSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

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

size_t entries(const wxString& folder)
{
    std::error_code ignored;
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(std::string(folder.utf8_str()), ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored))
        ++count;
    return count;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    dropProxyEnvironment();
    initHttpFuzzTree(fuzzTempPath("tree"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzHttpServer server;
    static const wxString folder = fuzzTempPath("downloads") + "/";
    std::error_code ignored;
    std::filesystem::remove_all(std::string(folder.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(folder.utf8_str()), ignored);
    const bool expectFile = size > 0 && (data[0] & 4) != 0;

    server.setReply(fuzzHttpReply(data, size));
    const WebRequestOutcome outcome = performUpdateRequest(URLDesc(server.url("/getfile.php?id=1")), expectFile,
                                                           folder, nullptr);

    fuzzCheck(outcome.code >= WEB_RESULT_OK && outcome.code <= WEB_RESULT_WRITE_FAILED);
    fuzzCheck(!getResponseText(outcome.code).empty());
    const std::string body = fuzzHttpBody(data, size);
    if (outcome.code == WEB_RESULT_OK && expectFile)
    {
        const wxFileName stored(outcome.text);
        fuzzCheck(stored.GetPath(wxPATH_GET_SEPARATOR) == folder);
        fuzzCheck(stored.GetFullName() != "." && stored.GetFullName() != "..");
        fuzzCheck(entries(folder) == 1);
        if (fuzzHttpPlainOk(data, size))
            fuzzCheck(fileBytes(outcome.text) == body);
    }
    else
    {
        fuzzCheck(entries(folder) == 0);
        if (outcome.code == WEB_RESULT_OK && fuzzHttpPlainOk(data, size))
            fuzzCheck(outcome.text == UnicodeText::fromUtf8(body.data(), body.size()));
    }
    if (fuzzHttpPlainOk(data, size))
        fuzzCheck(outcome.code == (body.size() < 2 ? WEB_RESULT_EMPTY : expectFile ? WEB_RESULT_BAD_HEADER : WEB_RESULT_OK));
    return 0;
}
