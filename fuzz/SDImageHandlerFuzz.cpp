// The SD-card image reader over any image: the directory scan, then the summary and the
// extraction of every listed log. Short inputs are spread over blocks, so that small inputs
// still reach a directory: byte 0 bit 0 puts "QUOR" and the format (bits 1-2) in front of
// block 0, and every further 32 bytes of input fill one block, repeated 16 times. The data of
// an extraction must be whole blocks of the image and never more than the image holds.
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDImageHandler.h"

#include "FuzzSupport.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
std::vector<uint8_t> imageOf(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image;
    if (size == 0)
        return image;
    std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] & 1)
    {
        const uint8_t header[8] = {'Q', 'U', 'O', 'R', 0x27, 0xCB, 0, static_cast<uint8_t>(1 + ((data[0] >> 1) & 3))};
        rest.insert(rest.begin(), header, header + 8);
    }
    if (data[0] & 0x80)
        return rest;
    for (size_t at = 0; at < rest.size(); at += 32)
    {
        const size_t n = std::min<size_t>(32, rest.size() - at);
        std::vector<uint8_t> block(512, 0);
        for (size_t i = 0; i < 512; ++i)
            block[i] = rest[at + (i % n)];
        if (at == 0 && (data[0] & 1))
        {
            // The header stays where the reader looks for it; the entries follow it.
            for (size_t i = 0; i < 8; ++i)
                block[i] = rest[i];
        }
        image.insert(image.end(), block.begin(), block.end());
    }
    return image;
}

// Takes queued results at once, so that no event outlives the run.
struct Target : wxEvtHandler
{
    explicit Target(size_t imageSize)
    {
        Bind(wxEVT_SD_CARD, [imageSize](SDCardEvent& e) {
            const size_t bytes = e.getFileData().size();
            if (e.getResult() == 5 && (bytes % 512 != 0 || bytes > imageSize || e.getIntValue() != int(bytes)))
                __builtin_trap();
        });
    }
    void QueueEvent(wxEvent* event) override
    {
        ProcessEvent(*event);
        delete event;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const std::vector<uint8_t> image = imageOf(data, size);
    static const wxString path = fuzzTempPath("fuzz.img");
    if (!writeFuzzInput(path, image.data(), image.size()))
        return 0;

    SDImageHandler handler(path);
    // The listing arrives queued; the records are read back from the shared list.
    handler.setEventTarget(nullptr);
    handler.scanDirectory();
    if (handler.getLastUsedBlock() < 256)
        __builtin_trap();
    const SDFileEntryArray list = SDCardFileDownloader::getCachedList();
    // However long the image, the directory stops at its bound.
    if (list.size() > SDImageHandler::kMaxDirectoryEntries)
        __builtin_trap();
    Target target(image.size());
    handler.setEventTarget(&target);
    for (size_t i = 0; i < list.size() && i < 4; ++i)
    {
        SDFileEntry entry = list[i];
        entry.m_summarySamples = size > 1 ? data[1] : 0;
        handler.summarizeLog(entry);
        handler.resetInterrupt();
        handler.extractLog(entry);
    }
    SDCardFileDownloader::resetListCache();
    return 0;
}
