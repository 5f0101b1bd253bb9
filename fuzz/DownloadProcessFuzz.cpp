// Any reply of a server on loopback to a file download (`DownloadProcess`), raw or built
// from a status, header lines and a body, straight into the target or through a temporary
// file (byte 0 bit 2). Only a whole reply with status 200 succeeds, and then the target holds
// the body; a failure says why, and through a temporary file it leaves the old target as it
// was and no temporary file behind.
#include "foundation/common/URLDesc.h"
#include "foundation/web/DownloadProcess.h"

#include "FuzzHttpServer.h"
#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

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

const char kOld[] = "the package that was there";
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
    static const wxString target = fuzzTempPath("package.zip");
    const bool useTempFile = size > 0 && (data[0] & 4) != 0;
    writeFuzzInput(target, reinterpret_cast<const uint8_t*>(kOld), sizeof(kOld) - 1);

    server.setReply(fuzzHttpReply(data, size));
    bool succeeded = false;
    wxString failure;
    {
        DownloadProcess download(URLDesc(server.url("/files/package.zip")), target, useTempFile);
        download.process();
        succeeded = download.hasSucceeded();
        failure = download.getFailureText();
    }

    fuzzCheck(succeeded == failure.empty());
    if (useTempFile)
        fuzzCheck(!wxFileExists(target + ".tmp"));
    if (!succeeded && useTempFile)
        fuzzCheck(fileBytes(target) == kOld);
    if (fuzzHttpPlainOk(data, size))
    {
        fuzzCheck(succeeded);
        fuzzCheck(fileBytes(target) == fuzzHttpBody(data, size));
    }
    else if (size >= 2 && (data[0] & 1) == 0 && (data[1] & 15) > 3 && !fuzzHttpInformational(data, size))
        fuzzCheck(!succeeded);
    return 0;
}
