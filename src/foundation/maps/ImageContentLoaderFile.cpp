/*
 * Loads a tile from disk in one blocking pass that does not look at the abort flag.
 */
#include "foundation/maps/ImageContentLoaderFile.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/wfstream.h>

int ImageContentLoaderFile::load(wxVariantHash& record, const std::atomic<bool>*)
{
    const wxString path = record["filepath"].GetString();
    const int imageType = imageTypeOf(record);
    long result = kLoadNoFile;
    if (!path.empty() && wxFileExists(path))
    {
        // From here on the file exists, so a failed open or decode counts as undecodable, not as
        // missing.
        result = kLoadUndecodable;
        wxFileInputStream stream(path);
        wxImage image;
        if (stream.IsOk() && decode(stream, imageType, image, path))
        {
            storeImage(record, image);
            result = kLoadDone;
        }
    }
    record["resultType"] = result;
    return 1;
}
