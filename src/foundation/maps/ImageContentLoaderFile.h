#pragma once

#include "foundation/maps/ContentLoaderBase.h"

// Reads the image file that "filepath" names. Results: 1 with "image", 3 a file that does not
// load as an image of the type, 5 no such file (an empty path included).
class ImageContentLoaderFile : public ContentLoaderBase
{
public:
    int load(wxVariantHash& record, const std::atomic<bool>* abort = nullptr) override;
};
