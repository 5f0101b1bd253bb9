// Any reply of a tile server on loopback to the tile download (`ImageContentLoaderCurl`), raw
// or built from a status, header lines and a body, for the image type bits 3 to 5 of byte 0
// choose (none, PNG, JPEG, BMP or an unknown one; not GIF, whose wx 3.2 decoder leaks a
// damaged frame's buffers). The record gets the status and one of the loader's results, an
// image only with result 1 and a valid one; a plain 200 with a body decodes or says it did not.
#include "foundation/common/URLDesc.h"
#include "foundation/maps/ImageContentLoaderCurl.h"

#include "FuzzHttpServer.h"
#include "FuzzSupport.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    dropProxyEnvironment();
    initHttpFuzzTree(fuzzTempPath("tree"));
    ContentLoaderBase::registerImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzHttpServer server;
    static ImageContentLoaderCurl loader;
    static const long kTypes[] = {-1, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, 77};
    const long type = size > 0 ? kTypes[(data[0] >> 3) % 5] : -1;

    server.setReply(fuzzHttpReply(data, size));
    wxVariantHash record;
    wxVariant desc;
    desc << URLDesc(server.url("/tiles/3/4/5.png"));
    record["url_desc"] = desc;
    if (type >= 0)
        record["imagetype"] = type;
    fuzzCheck(loader.load(record) == 1);

    fuzzCheck(record.find("resultType") != record.end() && record.find("resultCode") != record.end());
    const long result = record["resultType"].GetLong();
    const long status = record["resultCode"].GetLong();
    fuzzCheck(result == kLoadDone || result == kLoadNotFound || result == kLoadUndecodable ||
              result == kLoadFailed || result == kLoadRefused);
    fuzzCheck((result == kLoadDone || result == kLoadUndecodable) == (status == 200));
    fuzzCheck(result != kLoadNotFound || status == 404);
    fuzzCheck(result != kLoadRefused || status == 403);
    const auto image = record.find("image");
    if (image != record.end())
    {
        fuzzCheck(result == kLoadDone);
        wxImage decoded;
        decoded << image->second;
        fuzzCheck(decoded.IsOk() && decoded.GetWidth() > 0 && decoded.GetHeight() > 0);
    }
    if (fuzzHttpPlainOk(data, size))
        fuzzCheck(fuzzHttpBody(data, size).empty() ? result == kLoadDone && image == record.end()
                                                   : (result == kLoadDone) == (image != record.end()));
    return 0;
}
