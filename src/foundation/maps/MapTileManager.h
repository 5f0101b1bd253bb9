#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/maps/TileDesc.h"

#include <wx/event.h>
#include <wx/image.h>

#include <memory>
#include <unordered_map>

class ContentLoaderManager;
class DownloadingStatusEvent;
class ImageContentLoaderCurl;
class ImageContentLoaderFile;

// Fetches the tiles the route gauge asks for: from the layer's disk cache when a non-empty file
// lies there, else from the layer's tile service, whose tiles are then cached. Each finished
// tile goes to the observers' notify(wxVariantHash&) as a record with "tile" and "image"; a
// download answered with a status for which a stand-by image is registered hands out that
// image instead. A tile whose load failed for good leaves the pending list, so it can be
// asked for again; a cache file that does not decode is deleted and the tile downloaded. A
// downloaded tile that is refused (no picture, or one declaring more pixels than a tile has)
// is not asked for again, and goes to the observers without "image", with the refusal under
// ContentLoaderBase::kRefusalKey.
// Everything here runs on the GUI thread.
class MapTileManager : public wxEvtHandler, public Observable
{
public:
    MapTileManager();
    // Loads still queued or running are dropped without a report.
    ~MapTileManager() override;

    // Ignores invalid tiles and addresses other than http and https; with the check, also a
    // tile equal to one already asked for.
    void requestTile(const TileDesc& tile, bool checkPending);
    bool isPending(const TileDesc& tile) const;
    bool isRefused(const TileDesc& tile) const;
    size_t refusedCount() const { return m_refused.GetCount(); }
    // Why the last refused tile was not used; empty while none was.
    const wxString& lastRefusal() const { return m_lastRefusal; }
    // Forgets what was asked for; loads under way still report.
    void clearPending() { m_pending.Empty(); }
    void setErrorImage(int resultCode, const wxImage& image);
    // The stand-by image of the status; null when none is registered.
    const wxImage* errorImage(int resultCode) const;

    void SaveTile(wxVariantHash& record);
    void OnLoadedFile(DownloadingStatusEvent& event);

    size_t pendingCount() const { return m_pending.GetCount(); }
    ContentLoaderManager& webLoader() { return *m_webLoader; }
    ContentLoaderManager& fileLoader() { return *m_fileLoader; }

private:
    void handOut(wxVariantHash& record);
    void forget(const TileDesc& tile);

    TileDescArray m_pending;
    TileDescArray m_refused;
    wxString m_lastRefusal;
    std::unordered_map<int, wxImage> m_errorImages;
    // Declared before the managers that use them, so they outlive them.
    std::unique_ptr<ImageContentLoaderCurl> m_curlLoader;
    std::unique_ptr<ImageContentLoaderFile> m_cacheLoader;
    std::unique_ptr<ContentLoaderManager> m_webLoader;
    std::unique_ptr<ContentLoaderManager> m_fileLoader;
};
