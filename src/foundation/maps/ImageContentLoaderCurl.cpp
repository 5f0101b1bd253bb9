#include "foundation/maps/ImageContentLoaderCurl.h"

#include "foundation/common/Logger.h"
#include "foundation/common/URLDesc.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/image.h>

int ImageContentLoaderCurl::load(wxVariantHash& record, const std::atomic<bool>* abort)
{
    const auto found = record.find("url_desc");
    if (found == record.end())
        return 0;
    URLDesc desc;
    desc << found->second;
    const int imageType = imageTypeOf(record);

    CurlHttpClient client;
    // Tile services ask for an agent that names the program, never a browser's.
    applyURLDesc(client, desc, !desc.m_username.empty() || !desc.m_password.empty(), WEB_TRANSFER_FILE);
    client.setAbortFlag(abort);
    client.setMaxBodyBytes(kMaxTileBytes);
    std::string body;
    client.get(desc.m_host, [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    // Ended from outside: no result, so the manager treats the pass as one without an answer.
    if (client.wasAborted())
        return 1;

    const long code = client.getResponseCode();
    long result = kLoadFailed;
    if (code == 200 && client.getFailure() == CurlHttpClient::FAILURE_TOO_LARGE)
    {
        // No tile is that large: taken as an answer that is no image, so it is not asked again.
        Logger::logMessage(0, AddressText::withoutUserInfo(desc.m_host) + ": " + describeTransferFailure(client));
        result = kLoadUndecodable;
        record[kRefusalKey] =
            wxString::Format("The map tile was not used: it is larger than %lld bytes.", kMaxTileBytes);
    }
    else if (code == 200)
    {
        result = kLoadDone;
        wxImage image;
        if (!body.empty())
        {
            wxString refusal;
            if (decode(body, imageType, image, "a downloaded tile", &refusal))
                storeImage(record, image);
            else
            {
                result = kLoadUndecodable;
                if (refusal.empty())
                    refusal = "The map tile was not used: it is no picture that can be read.";
                record[kRefusalKey] = refusal;
            }
        }
    }
    else if (code == 403)
        result = kLoadRefused;
    else if (code == 404)
        result = kLoadNotFound;
    record["resultCode"] = code;
    record["resultType"] = result;
    return 1;
}
