#pragma once

#include "foundation/maps/ContentLoaderBase.h"

// Reads the image at "url" through the toolkit's URL streams. Results: 1 with "image", 3 a
// stream that does not decode or holds more than kMaxImageBytes, 4 a URL that cannot be opened.
class ImageContentLoaderURL : public ContentLoaderBase
{
public:
    // Far above any image a requester shows.
    static constexpr size_t kMaxImageBytes = 16 * 1024 * 1024;

    // On the GUI thread: sockets are set up there before a worker opens one.
    ImageContentLoaderURL();

    int load(wxVariantHash& record, const std::atomic<bool>* abort = nullptr) override;
};
