#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <string>

class wxImage;
class wxInputStream;

// What a load record's "resultType" says: the loaders write it, the loader manager retries or
// passes the record on by it, the tile manager uses or drops the tile by it.
enum ContentLoadResult : long
{
    // The pass ended without an answer; the record starts with it.
    kLoadNoAnswer = 0,
    kLoadDone = 1,
    kLoadNotFound = 2,
    kLoadUndecodable = 3,
    kLoadFailed = 4,
    kLoadNoFile = 5,
    kLoadRefused = 6,
};

// Fills one load record with the content it names and a "resultType". Loaders keep no state,
// so one instance serves any number of passes on several workers at once.
class ContentLoaderBase
{
public:
    virtual ~ContentLoaderBase() = default;

    // On a worker. The abort flag, when given, ends a running transfer; an ended load writes
    // no result, so the record keeps the "resultType" it came with.
    virtual int load(wxVariantHash& record, const std::atomic<bool>* abort = nullptr) = 0;

    // The decoders, on the GUI thread before any worker decodes: the handler list is not
    // guarded.
    static void registerImageHandlers();
    // The key of a record's refusal sentence, beside "resultType" kLoadUndecodable.
    static constexpr const char* kRefusalKey = "refusal";

protected:
    // "imagetype" of the record, PNG when absent.
    static int imageTypeOf(wxVariantHash& record);
    // Decodes without logging from the worker; whether a valid image came out. A GIF, BMP, PNG
    // or JPEG (named so, or found so under any type) that GifTileCheck, BmpTileCheck,
    // PngTileCheck or JpegTileCheck does not pass is refused before the decoder sees it, with
    // a log line naming the tile and, when asked for, the sentence the user is told.
    static bool decode(wxInputStream& stream, int imageType, wxImage& image, const wxString& name = "a tile",
                       wxString* refusal = nullptr);
    static bool decode(const std::string& bytes, int imageType, wxImage& image,
                       const wxString& name = "a downloaded tile", wxString* refusal = nullptr);

    // No tile comes near this; a tile of a checked type larger is not
    // read further.
    static constexpr size_t kMaxCheckedTileBytes = 16 * 1024 * 1024;
    static void storeImage(wxVariantHash& record, const wxImage& image);
};
