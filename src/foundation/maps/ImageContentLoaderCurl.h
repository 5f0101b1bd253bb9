#pragma once

#include "foundation/maps/ContentLoaderBase.h"

// Downloads the image that "url_desc" names. Redirects are followed, the program names itself
// as the user-agent, credentials go only with a user name or password and a proxy only when
// the description asks for one. Results: 1 status 200 (with "image" when the body decodes; an
// empty body gives none), 2 status 404, 3 a body that does not decode, 4 any other status or
// no answer, 6 status 403; "resultCode" holds the status (0 for none). A body above
// kMaxTileBytes is not kept and gives 3.
class ImageContentLoaderCurl : public ContentLoaderBase
{
public:
    // Tiles are some ten kilobytes.
    static constexpr long long kMaxTileBytes = 8LL * 1024 * 1024;

    // 0 and the record untouched without "url_desc".
    int load(wxVariantHash& record, const std::atomic<bool>* abort = nullptr) override;
};
