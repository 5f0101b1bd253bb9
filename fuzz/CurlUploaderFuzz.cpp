// Any reply of a server on loopback to a report upload (`wxCurlUploader`: a file and fields
// in one form post on its worker), raw or built from a status, header lines and a body. The
// status is the server's, 0 when none answered; with a plain 200 the reply is the body read as
// UTF-8; the end record goes to the observers once the events are handled.
#include "foundation/common/ObserverBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/TransferCode.h"
#include "foundation/web/wxCurlUploader.h"

#include "FuzzHttpServer.h"
#include "FuzzSupport.h"

#include <wx/app.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace
{
class EndCounter : public ObserverBase
{
public:
    void notify(wxVariantHash& record) override
    {
        if (record["cmd"].GetLong() == kTransferItemEnded)
            ++ends;
    }
    using ObserverBase::notify;
    int ends = 0;
};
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
    static const wxString file = fuzzTempPath("ErrorReport_1.zip");
    static const bool written = writeFuzzInput(file, reinterpret_cast<const uint8_t*>("PK\x05\x06"), 4);
    if (!written)
        return 0;

    server.setReply(fuzzHttpReply(data, size));
    EndCounter counter;
    wxString reply;
    long status = -1;
    {
        wxCurlUploader uploader(nullptr);
        uploader.addObserver(&counter);
        wxVariantHash files;
        files["file"] = file;
        wxVariantHash fields;
        fields["key"] = wxString("fuzz");
        uploader.upload(files, URLDesc(server.url("/upload.php")), fields);
        for (int i = 0; i < 20000 && uploader.isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fuzzCheck(!uploader.isRunning());
        wxTheApp->ProcessPendingEvents();
        reply = uploader.getResponse();
        status = uploader.getResponseCode();
        fuzzCheck(counter.ends == 1);
        uploader.removeObserver(&counter);
    }

    fuzzCheck(status >= 0);
    if (fuzzHttpPlainOk(data, size))
    {
        const std::string body = fuzzHttpBody(data, size);
        fuzzCheck(status == 200);
        fuzzCheck(reply == UnicodeText::fromUtf8(body.data(), body.size()));
    }
    return 0;
}
