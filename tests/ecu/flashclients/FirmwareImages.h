#pragma once

#include "formats/filereaders/FirmwareData.h"

#include <cstdint>
#include <memory>
#include <vector>

// Firmware images for the upload and verify tests: every page of distinct bytes, so that a page
// written to or read from the wrong place shows.
namespace FirmwareImages
{
inline std::vector<uint8_t> pageBytes(unsigned page, unsigned size)
{
    std::vector<uint8_t> bytes(size);
    for (unsigned i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(page * 7 + i * 3 + (page >> 8));
    return bytes;
}

// The page numbers first to last, both included.
inline std::vector<unsigned> pageRange(unsigned first, unsigned last)
{
    std::vector<unsigned> pages;
    for (unsigned p = first; p <= last; ++p)
        pages.push_back(p);
    return pages;
}

// A crypto image carries a sum a page too; any value the far end is given back will do.
inline std::unique_ptr<FirmwareData> imageOf(int device, int format, const std::vector<unsigned>& pages)
{
    auto image = std::make_unique<FirmwareData>(device);
    image->setFormatKind(format);
    for (unsigned page : pages)
    {
        const std::vector<uint8_t> bytes = pageBytes(page, image->getPageSize());
        image->setPageData(page, 0, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (format == FirmwareData::FORMAT_CRYPTO_CHEX)
            image->setPageCheckSum(page, 0xC0DE0000u + page);
    }
    return image;
}

// Pages 0 to count - 1.
inline std::unique_ptr<FirmwareData> imageOfFirst(int device, int format, unsigned count)
{
    return imageOf(device, format, count ? pageRange(0, count - 1) : std::vector<unsigned>());
}
}
