// Any answer of the tile loaders to the tile manager (`MapTileManager::OnLoadedFile`) for a
// tile it asked for: byte 0 chooses the loader (bit 0: the disk cache, whose file then holds
// the image bytes, or the tile service), a give-up notice (bit 1), the result (bits 2 to 4)
// and whether a status comes with it (bit 5); bytes 1 and 2 the status, 3 to 5 the tile, the
// rest the image bytes, decoded as the loaders do. A tile handed out is that tile with a
// valid image; a downloaded image lands whole in the cache; a given-up tile is no longer
// pending; an undecodable cache file is removed and the tile asked of the service.
#include "foundation/common/ObserverBase.h"
#include "foundation/events/DownloadingStatusEvent.h"
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/ContentLoaderManager.h"
#include "foundation/maps/MapLayerDesc.h"
#include "foundation/maps/MapTileManager.h"
#include "foundation/maps/TileDesc.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class TileCatcher : public ObserverBase
{
public:
    explicit TileCatcher(const TileDesc& tile) : m_tile(tile) {}
    void notify(wxVariantHash& record) override
    {
        ++handedOut;
        fuzzCheck(record.find("tile") != record.end());
        TileDesc tile;
        tile << record["tile"];
        fuzzCheck(tile == m_tile);
        // A tile that cannot be used is handed out with the reason instead of a picture.
        if (record.find(ContentLoaderBase::kRefusalKey) != record.end())
        {
            fuzzCheck(record.find("image") == record.end() && !record[ContentLoaderBase::kRefusalKey].GetString().empty());
            return;
        }
        fuzzCheck(record.find("image") != record.end());
        wxImage image;
        image << record["image"];
        fuzzCheck(image.IsOk());
    }
    using ObserverBase::notify;
    int handedOut = 0;

private:
    TileDesc m_tile;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    ContentLoaderBase::registerImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    static const wxString cache = fuzzTempPath("cache");
    static MapLayerDesc layer("fuzz", "http://127.0.0.1:9/%zoom/%x/%y.png", cache, wxBITMAP_TYPE_PNG);
    std::error_code ignored;
    std::filesystem::remove_all(std::string(cache.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(cache.utf8_str()), ignored);

    const bool fromCache = (data[0] & 1) != 0;
    const bool failed = (data[0] & 2) != 0;
    const long resultType = (data[0] >> 2) & 7;
    const bool withStatus = (data[0] & 32) != 0;
    const long status = data[1] | (data[2] << 8);
    const TileDesc tile(data[3], data[4], data[5] % 20, &layer);
    const uint8_t* image = data + 6;
    const size_t imageSize = size - 6;
    const wxString path = tile.getCachePath();

    MapTileManager manager;
    wxImage standby(4, 4);
    manager.setErrorImage(404, standby);
    manager.setErrorImage(403, standby);
    TileCatcher catcher(tile);
    manager.addObserver(&catcher);
    if (fromCache)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (imageSize == 0 || !writeFuzzInput(path, image, imageSize))
            return 0;
    }
    manager.requestTile(tile, false);
    // Only a valid tile is asked for, and only such a tile is ever answered.
    if (!tile.isValid())
        return 0;
    fuzzCheck(manager.isPending(tile));

    // The loader's answer as it would come.
    wxVariantHash record;
    wxVariant tileValue;
    tileValue << tile;
    record["tile"] = tileValue;
    record["imagetype"] = static_cast<long>(wxBITMAP_TYPE_PNG);
    if (fromCache)
        record["filepath"] = path;
    record["resultType"] = resultType;
    if (withStatus)
        record["resultCode"] = status;
    if (failed)
        record[ContentLoaderManager::kFailedKey] = true;
    wxImage decoded;
    if (imageSize > 0)
    {
        wxLogNull quiet;
        wxMemoryInputStream stream(image, imageSize);
        if (decoded.LoadFile(stream, wxBITMAP_TYPE_PNG) && decoded.IsOk())
        {
            wxVariant imageValue;
            imageValue << decoded;
            record["image"] = imageValue;
        }
    }
    DownloadingStatusEvent event(fromCache ? 1 : 0);
    event.setValues(record);
    manager.OnLoadedFile(event);

    if (failed)
        fuzzCheck(!manager.isPending(tile));
    if (!failed && decoded.IsOk() && resultType != kLoadUndecodable)
    {
        fuzzCheck(catcher.handedOut == (resultType == kLoadDone ? 1 : 0));
        if (!fromCache)
        {
            fuzzCheck(wxFileExists(path) && !wxFileExists(path + ".tmp"));
            wxImage stored(path, wxBITMAP_TYPE_PNG);
            fuzzCheck(stored.IsOk() && stored.GetSize() == decoded.GetSize());
        }
    }
    if (!failed && resultType == kLoadUndecodable && fromCache)
        fuzzCheck(!wxFileExists(path));
    fuzzCheck(catcher.handedOut <= 1);
    manager.removeObserver(&catcher);
    return 0;
}
