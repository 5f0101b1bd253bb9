// Any reply of a server on loopback to a text request (`httpGetText`), raw or built from a
// status, header lines and a body: the text is empty unless the reply was whole with status
// 200, and then it is the body read as UTF-8. After an informational status (1xx) the rest of
// the bytes is the next reply, which may be a 200 of its own.
#include "foundation/common/URLDesc.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/HttpText.h"

#include "FuzzHttpServer.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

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
    server.setReply(fuzzHttpReply(data, size));
    const wxString text = httpGetText(URLDesc(server.url("/list.txt")), nullptr, 5);
    if (fuzzHttpPlainOk(data, size))
    {
        const std::string body = fuzzHttpBody(data, size);
        fuzzCheck(text == UnicodeText::fromUtf8(body.data(), body.size()));
    }
    else if (size >= 2 && (data[0] & 1) == 0 && (data[1] & 15) > 3 && !fuzzHttpInformational(data, size))
        fuzzCheck(text.empty());
    return 0;
}
