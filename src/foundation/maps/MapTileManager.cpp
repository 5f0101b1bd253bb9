/*
 * Turns a request for a map tile into a load from the disk cache or from the web and passes the
 * outcome to the observers. requestTile lists the tile as pending and gives a record to one of two
 * loader managers; the answer comes back as a DownloadingStatusEvent whose id tells the two apart.
 * OnLoadedFile sorts the record by its keys and result type, then saves it, hands it out, asks the
 * web again or drops it. The pending and refused lists keep a checked request from starting a
 * second load for an equal tile.
 */
#include "foundation/maps/MapTileManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/events/DownloadingStatusEvent.h"
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/ContentLoaderManager.h"
#include "foundation/maps/ImageContentLoaderCurl.h"
#include "foundation/maps/ImageContentLoaderFile.h"
#include "foundation/maps/MapLayerDesc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace
{
// The ids come back as the event's id in OnLoadedFile, which decides by them whether a picture is
// saved and whether a broken file is deleted, so the two must differ.
const int kWebLoaderId = 0;
const int kFileLoaderId = 1;

const char* const kSaveTile = "void MapTileManager::SaveTile()";
const char* const kLoadedFile = "void MapTileManager::OnLoadedFile()";

void logAt(const char* where, int line, const wxString& text)
{
    Logger::logMessage(0, wxString(where) + wxString::Format(" in line:%d ", line) + text);
}

bool isWebAddress(const wxString& url)
{
    const wxString lower = url.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}

bool has(const wxVariantHash& record, const char* key)
{
    return record.find(key) != record.end();
}
}

// The managers are given raw pointers out of the loaders' unique_ptrs. That works because members
// are initialised in the order of their declaration, which puts the loaders first.
MapTileManager::MapTileManager()
    : m_curlLoader(new ImageContentLoaderCurl),
      m_cacheLoader(new ImageContentLoaderFile),
      m_webLoader(new ContentLoaderManager(kWebLoaderId, m_curlLoader.get(), this, 3, 50)),
      m_fileLoader(new ContentLoaderManager(kFileLoaderId, m_cacheLoader.get(), this, 3, 10))
{
    m_fileLoader->m_maxTries = 2;
    m_fileLoader->m_timeout = 1000;
    Bind(wxEVT_DOWNLOADING_STATUS, &MapTileManager::OnLoadedFile, this);
}

MapTileManager::~MapTileManager()
{
    // The handler is detached first, then the managers go while the loaders they point to still
    // exist.
    Unbind(wxEVT_DOWNLOADING_STATUS, &MapTileManager::OnLoadedFile, this);
    m_webLoader.reset();
    m_fileLoader.reset();
}

void MapTileManager::requestTile(const TileDesc& tile, bool checkPending)
{
    if (!tile.isValid())
        return;
    // No address is built for a tile already asked for: the gauge asks at every redraw.
    if (checkPending && (isPending(tile) || isRefused(tile)))
        return;
    const wxString url = tile.getURL();
    // The templates come from the maps file: nothing but the web.
    if (!isWebAddress(url))
        return;
    // A tile stays listed after a successful load, so checked requests for it are ignored until
    // clearPending. A request without the check can add a second equal entry; forget removes them
    // all.
    m_pending.Add(tile);

    const wxString path = tile.getCachePath();
    wxVariantHash record;
    wxVariant tileValue;
    tileValue << tile;
    record["tile"] = tileValue;
    record["imagetype"] = static_cast<long>(tile.m_layer->m_imageType);
    // A cache file that is missing, empty or cannot be measured sends the tile to the web. GetSize
    // reports a failure as wxInvalidSize, which is not 0 and so needs its own test.
    const wxULongLong size = wxFileExists(path) ? wxFileName::GetSize(path) : wxULongLong(0);
    if (size != 0 && size != wxInvalidSize)
    {
        record["filepath"] = path;
        m_fileLoader->addRequest(record);
        return;
    }
    wxVariant descValue;
    descValue << URLDesc(url);
    record["url_desc"] = descValue;
    m_webLoader->addRequest(record);
}

bool MapTileManager::isPending(const TileDesc& tile) const
{
    for (size_t i = 0; i < m_pending.GetCount(); ++i)
        if (m_pending[i] == tile)
            return true;
    return false;
}

bool MapTileManager::isRefused(const TileDesc& tile) const
{
    for (size_t i = 0; i < m_refused.GetCount(); ++i)
        if (m_refused[i] == tile)
            return true;
    return false;
}

void MapTileManager::setErrorImage(int resultCode, const wxImage& image)
{
    m_errorImages[resultCode] = image;
}

const wxImage* MapTileManager::errorImage(int resultCode) const
{
    const auto found = m_errorImages.find(resultCode);
    return found == m_errorImages.end() ? nullptr : &found->second;
}

void MapTileManager::forget(const TileDesc& tile)
{
    // Counts down because RemoveAt moves the later entries forward; counting up would skip the
    // neighbour of a removed one.
    for (size_t i = m_pending.GetCount(); i-- > 0;)
        if (m_pending[i] == tile)
            m_pending.RemoveAt(i);
}

void MapTileManager::handOut(wxVariantHash& record)
{
    // The observers get the same record by reference one after another, so what one changes in it
    // the next one sees.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(record);
}

void MapTileManager::OnLoadedFile(DownloadingStatusEvent& event)
{
    wxVariantHash record = event.getValues();
    if (!has(record, "resultType"))
        return;
    if (!has(record, "tile"))
    {
        logAt(kLoadedFile, __LINE__, "no tile");
        return;
    }
    const long resultType = record["resultType"].GetLong();
    TileDesc tile;
    tile << record["tile"];

    // Tested before the result type, so a record marked as failed ends here whatever its type, and
    // no observer hears of it.
    if (has(record, ContentLoaderManager::kFailedKey))
    {
        // Given up by the loaders: the tile may be asked for again.
        forget(tile);
        logAt(kLoadedFile, __LINE__,
              wxString::Format("failed res=%ld,code=%ld,url=", resultType,
                               has(record, "resultCode") ? record["resultCode"].GetLong() : 0L) +
                  tile.getURL());
        return;
    }

    if (resultType == kLoadUndecodable)
    {
        // A broken cache file would stand in for the tile in every later run.
        if (event.GetId() == kFileLoaderId)
        {
            // Only a deletion that worked leads to a new request, which then finds no file and
            // goes to the web. With the broken file still there, the request would load it again
            // and come back here without end.
            const wxString path = record["filepath"].GetString();
            if (!path.empty() && wxFileExists(path) && wxRemoveFile(path))
                requestTile(tile, false);
            return;
        }
        // The service's answer for it would be the same: it is not asked again, and the
        // observers hear why there is no picture rather than wait for one.
        forget(tile);
        // An equal tile is listed once, so refusedCount counts different tiles.
        if (!isRefused(tile))
            m_refused.Add(tile);
        m_lastRefusal = has(record, ContentLoaderBase::kRefusalKey)
                            ? record[ContentLoaderBase::kRefusalKey].GetString()
                            : wxString("The map tile was not used: it is no picture that can be read.");
        logAt(kLoadedFile, __LINE__, m_lastRefusal + " url=" + tile.getURL());
        // Written back so that the observers also get the default text when the loader gave no
        // reason.
        record[ContentLoaderBase::kRefusalKey] = m_lastRefusal;
        record.erase("image");
        handOut(record);
        return;
    }

    if (has(record, "image"))
    {
        // A picture from the file loader already lies in the cache, so only web pictures are
        // written.
        if (event.GetId() == kWebLoaderId)
            SaveTile(record);
        if (resultType == kLoadDone)
            handOut(record);
        else
            logAt(kLoadedFile, __LINE__, "wrong tile");
        return;
    }

    const long code = has(record, "resultCode") ? record["resultCode"].GetLong() : 0L;
    logAt(kLoadedFile, __LINE__, wxString::Format("no image res=%ld,code=%ld,url=", resultType, code) + tile.getURL());
    if (code == 0)
    {
        // The cache file went before it could be read: fetch it from the service.
        requestTile(tile, false);
        return;
    }
    // With a picture registered under 404, an answer of 404 hands out that picture as the tile's
    // image. It does not pass through SaveTile, so the cache never keeps a stand-by image in place
    // of the tile.
    const auto standby = m_errorImages.find(static_cast<int>(code));
    if (standby == m_errorImages.end())
        return;
    wxVariant image;
    image << standby->second;
    record["image"] = image;
    handOut(record);
}

void MapTileManager::SaveTile(wxVariantHash& record)
{
    if (!has(record, "tile"))
    {
        logAt(kSaveTile, __LINE__, "no tile");
        return;
    }
    if (!has(record, "image"))
    {
        logAt(kSaveTile, __LINE__, "no image");
        return;
    }
    TileDesc tile;
    tile << record["tile"];
    wxImage image;
    image << record["image"];
    if (!image.IsOk() || !tile.m_layer)
        return;
    // The same path that requestTile looks at, so the next request for the tile finds the file.
    const wxString path = tile.getCachePath();
    DirHelper::makePath(wxFileName(path).GetPath());
    // Through a temporary file: a half-written tile would be used for ever.
    const wxString temporary = path + ".tmp";
    // Silences wxWidgets' own log messages until the method ends: a save that fails costs only the
    // cache entry, as the picture is still in the record.
    wxLogNull quiet;
    if (image.SaveFile(temporary, static_cast<wxBitmapType>(tile.m_layer->m_imageType)))
        wxRenameFile(temporary, path, true);
    // Still there only when the save or the rename failed.
    if (wxFileExists(temporary))
        wxRemoveFile(temporary);
}
