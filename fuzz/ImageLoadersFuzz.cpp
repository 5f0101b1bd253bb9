// Arbitrary bytes as a tile file, read by the file loader and, through a file address, by
// the URL loader (`ImageContentLoaderFile`, `ImageContentLoaderURL`). The first byte picks
// the image type the record names (none, PNG, JPEG, BMP, an unknown one); the rest is
// the file. Each loader answers 1 with a valid image or 3 without one, and nothing else.
#include "foundation/maps/ImageContentLoaderFile.h"
#include "foundation/maps/ImageContentLoaderURL.h"

#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

namespace
{
bool answeredSoundly(const wxVariantHash& record)
{
    const auto result = record.find("resultType");
    if (result == record.end())
        return false;
    const long type = result->second.GetLong();
    const auto found = record.find("image");
    if (type == 3)
        return found == record.end();
    if (type != 1 || found == record.end())
        return false;
    wxImage image;
    image << found->second;
    return image.IsOk();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoders log what they cannot read: the file's fault, not a finding.
    initQuietFuzzEnvironment();
    static FuzzTempDir dir;
    static ImageContentLoaderFile fileLoader;
    static ImageContentLoaderURL urlLoader;
    static bool registered = false;
    if (!registered)
    {
        ContentLoaderBase::registerImageHandlers();
        registered = true;
    }
    if (size == 0)
        return 0;
    // No GIF: wx 3.2's GIF decoder leaks the buffers of a frame it cannot decode (found here),
    // which would stop every run; GIF layers are left to the tests.
    static const long kTypes[] = {-1, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, 77};
    const long type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];

    const wxString path = wxString::FromUTF8(dir.path()) + "/tile";
    {
        wxFFile file(path, "wb");
        if (!file.IsOpened() || file.Write(data + 1, size - 1) != size - 1)
            return 0;
    }
    wxVariantHash fromFile;
    fromFile["filepath"] = path;
    wxVariantHash fromUrl;
    fromUrl["url"] = wxFileName::FileNameToURL(wxFileName(path));
    if (type >= 0)
    {
        fromFile["imagetype"] = type;
        fromUrl["imagetype"] = type;
    }
    fileLoader.load(fromFile);
    urlLoader.load(fromUrl);
    if (!answeredSoundly(fromFile) || !answeredSoundly(fromUrl))
        __builtin_trap();
    return 0;
}
