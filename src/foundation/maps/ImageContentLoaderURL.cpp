#include "foundation/maps/ImageContentLoaderURL.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/url.h>

#include <memory>
#include <string>

namespace
{
// A server that takes the request and never answers holds the worker no longer than this.
const long kUrlTimeoutSeconds = 30;
}

ImageContentLoaderURL::ImageContentLoaderURL()
{
    wxSocketBase::Initialize();
}

int ImageContentLoaderURL::load(wxVariantHash& record, const std::atomic<bool>*)
{
    const wxString address = record["url"].GetString();
    const int imageType = imageTypeOf(record);
    long result = kLoadFailed;
    {
        wxLogNull quiet;
        wxURL url(address);
        if (url.GetError() == wxURL_NOERR)
        {
            url.GetProtocol().SetTimeout(kUrlTimeoutSeconds);
            std::unique_ptr<wxInputStream> stream(url.GetInputStream());
            if (stream && url.GetError() == wxURL_NOERR)
            {
                // Read whole first, and only up to the limit, so a stream without end stops.
                std::string bytes;
                char buffer[65536];
                while (bytes.size() <= kMaxImageBytes)
                {
                    stream->Read(buffer, sizeof buffer);
                    if (stream->LastRead() == 0)
                        break;
                    bytes.append(buffer, stream->LastRead());
                }
                wxImage image;
                result = kLoadUndecodable;
                if (bytes.size() <= kMaxImageBytes && decode(bytes, imageType, image, address))
                {
                    storeImage(record, image);
                    result = kLoadDone;
                }
            }
        }
    }
    record["resultType"] = result;
    return 1;
}
