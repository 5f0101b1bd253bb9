/*
 * Fetches the image at a record's url and writes the picture and a resultType into that record.
 * The result moves from kLoadFailed to kLoadUndecodable once a stream is open, and to kLoadDone
 * after the image is stored, so a step that fails leaves its own code behind.
 */
#include "maps/ImageContentLoaderURL.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/url.h>

#include <memory>

namespace
{
// A server that takes the request and never answers holds the worker no longer than this.
const long kUrlTimeoutSeconds = 30;
}

ImageContentLoaderURL::ImageContentLoaderURL()
{
    // wxWidgets wants its sockets set up on the main thread before a worker thread uses them.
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
            // Set before GetInputStream(), which already connects and would wait with the default
            // timeout.
            url.GetProtocol().SetTimeout(kUrlTimeoutSeconds);
            // The caller owns this stream; declared after url, it is destroyed first.
            std::unique_ptr<wxInputStream> stream(url.GetInputStream());
            if (stream && url.GetError() == wxURL_NOERR)
            {
                wxImage image;
                result = kLoadUndecodable;
                if (decode(*stream, imageType, image, address))
                {
                    storeImage(record, image);
                    result = kLoadDone;
                }
            }
        }
    }
    record["resultType"] = result;
    // The count does not tell success from failure; resultType does.
    return 1;
}
