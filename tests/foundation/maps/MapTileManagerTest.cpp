/*
 * Drives MapTileManager from requestTile() to its observers, with a local HTTP server as tile
 * service and a temporary folder as cache. A request goes to the file loader when a cached file
 * with content exists and to the web loader otherwise. Answers arrive while EventPump runs the
 * event loop, so the tests queue first, pump, and then look at the observer's records, the
 * server's request count and the cache folder. Downloaded images are written to the cache, and a
 * cached file that cannot be read is fetched from the service. TileDesc is also tested by itself,
 * for its paths, its equality and its passage through a wxVariant.
 */
#include "foundation/common/ObserverBase.h"
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/ContentLoaderManager.h"
#include "foundation/maps/MapLayerDesc.h"
#include "foundation/maps/MapTileManager.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>

namespace
{
// Keeps a copy of each record, so a test can look at it after the manager has moved on.
struct TileObserver : ObserverBase
{
    std::vector<wxVariantHash> records;
    void notify(wxVariantHash& record) override { records.push_back(record); }

    // Gives an invalid image if the record has none, which the test of a refused tile relies on.
    // An index out of range throws.
    wxImage image(size_t index) const
    {
        wxImage picture;
        const auto it = records.at(index).find("image");
        if (it != records.at(index).end())
            picture << it->second;
        return picture;
    }
    // The record has to hold a "tile" entry, as the iterator is dereferenced directly.
    TileDesc tile(size_t index) const
    {
        TileDesc found;
        found << records.at(index).find("tile")->second;
        return found;
    }
};

HttpTestServer::Response picture(const char* name)
{
    return HttpTestServer::text(200, TileFixtures::bytes(name));
}

// The layer's template takes the default tile(3, 5, 4) to "/4/3/5" on the server and to
// "/streets/4/3/5.png" below the cache folder.
class MapTileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_layer = std::make_unique<MapLayerDesc>("streets", wxString::FromUTF8(m_server.baseUrl()) + "/%zoom/%x/%y",
                                                 m_cache.path() + "/streets", wxBITMAP_TYPE_PNG);
        m_manager = std::make_unique<MapTileManager>();
        m_manager->addObserver(&m_observer);
    }
    // Destroys the manager while the observer and the layer still exist. Left to the order of the
    // members, m_observer would go first, since it is declared last, and the manager would outlive
    // an observer it was given.
    void TearDown() override { m_manager.reset(); }

    TileDesc tile(int x = 3, int y = 5, int zoom = 4) const { return TileDesc(x, y, zoom, m_layer.get()); }
    wxString cached(const TileDesc& t) const { return t.getCachePath(); }
    bool waitForTiles(size_t n, int ms = 10000)
    {
        return EventPump::until([this, n] { return m_observer.records.size() >= n; }, ms);
    }

    SettingsDir m_settings;
    TempDir m_cache;
    HttpTestServer m_server;
    std::unique_ptr<MapLayerDesc> m_layer;
    std::unique_ptr<MapTileManager> m_manager;
    TileObserver m_observer;
};
}

TEST(TileDescTest, PathsAddressesAndExtensions)
{
    MapLayerDesc layer("l", "http://h/%x/%x/%y?z=%zoom", "/cache", wxBITMAP_TYPE_PNG);
    const TileDesc tile(12, 34, 5, &layer);
    EXPECT_EQ(tile.getRelativePath(), "5/12/34");
    // Only the first of each placeholder.
    EXPECT_EQ(tile.getURL(), "http://h/12/%x/34?z=5");
    MapLayerDesc noZoom("l", "http://h/%x/%y", "/cache", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(TileDesc(1, 2, 3, &noZoom).getURL(), "http://h/1/2");
    EXPECT_EQ(TileDesc(2200, 1343, 12, &layer).getCachePath(), "/cache/12/2200/1343.png");
    EXPECT_EQ(TileDesc().getURL(), "");
    EXPECT_EQ(TileDesc().getExtension(), "");

    // The extension is part of the cache path, so a changed string here would leave tiles cached
    // under the former name unfound.
    const struct
    {
        int type;
        const char* extension;
    } types[] = {{wxBITMAP_TYPE_GIF, "gif"}, {wxBITMAP_TYPE_PNG, "png"}, {wxBITMAP_TYPE_JPEG, "jpg"},
                 {wxBITMAP_TYPE_BMP, "unkown_image"}, {0, "unkown_image"}};
    for (const auto& t : types)
    {
        MapLayerDesc typed("l", "http://h/%x", "/c", t.type);
        EXPECT_EQ(TileDesc(1, 1, 1, &typed).getExtension(), t.extension) << t.type;
    }

    // A tile crosses a variant unchanged, layer pointer included.
    wxVariant value;
    value << tile;
    TileDesc back;
    back << value;
    EXPECT_EQ(back.m_layer, &layer);
    EXPECT_EQ(back.m_x, 12);
    EXPECT_EQ(back.m_y, 34);
    EXPECT_EQ(back.m_zoom, 5);
    // A variant that holds something else leaves the target as it was, so the extraction gives no
    // sign of its own that nothing was read.
    TileDesc untouched(9, 9, 9, &layer);
    untouched << wxVariant(5L);
    EXPECT_EQ(untouched.m_x, 9);

    // Made by name, as an empty tile that nothing requests.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("TileDesc"));
    // The factory hands out a plain wxObject, owned by `made`. The cast gives null both when
    // nothing was made and when the object is of another class.
    auto* fresh = dynamic_cast<TileDesc*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_layer, nullptr);
    EXPECT_EQ(fresh->m_x, -1);
    EXPECT_EQ(fresh->m_y, -1);
    EXPECT_EQ(fresh->m_zoom, 0);
    EXPECT_FALSE(fresh->isValid());
}

TEST(TileDescTest, EqualityComparesTemplatesAndTypesNotLayers)
{
    MapLayerDesc a("a", "http://h/%zoom/%x/%y", "/one", wxBITMAP_TYPE_PNG);
    // Another service's layer with the same template and type.
    MapLayerDesc sameElsewhere("b", "http://h/%zoom/%x/%y", "/two", wxBITMAP_TYPE_PNG);
    MapLayerDesc otherType("c", "http://h/%zoom/%x/%y", "/one", wxBITMAP_TYPE_JPEG);
    MapLayerDesc otherTemplate("d", "http://g/%zoom/%x/%y", "/one", wxBITMAP_TYPE_PNG);
    // Name and cache folder differ between a and sameElsewhere and do not count, while template,
    // type, column, row and zoom do.
    const TileDesc tile(1, 2, 3, &a);
    EXPECT_TRUE(tile == TileDesc(1, 2, 3, &sameElsewhere));
    EXPECT_TRUE(tile == TileDesc(wxPoint(1, 2), 3, &a));
    EXPECT_TRUE(tile != TileDesc(1, 2, 3, &otherType));
    EXPECT_TRUE(tile != TileDesc(1, 2, 3, &otherTemplate));
    EXPECT_TRUE(tile != TileDesc(2, 2, 3, &a));
    EXPECT_TRUE(tile != TileDesc(1, 3, 3, &a));
    EXPECT_TRUE(tile != TileDesc(1, 2, 4, &a));
    // An empty tile equals nothing, itself included, so it cannot be found by comparing.
    const TileDesc none;
    EXPECT_FALSE(none == none);
    EXPECT_TRUE(none != none);
}

TEST_F(MapTileManagerTest, InvalidTilesAreNotRequested)
{
    MapLayerDesc tenCharacters("short", "http://h/%", m_cache.path(), wxBITMAP_TYPE_PNG);
    MapLayerDesc elevenCharacters("eleven", "http://h/%x", m_cache.path(), wxBITMAP_TYPE_PNG);
    MapLayerDesc localFile("file", "file:///etc/%x/%y", m_cache.path(), wxBITMAP_TYPE_PNG);
    MapLayerDesc otherScheme("ftp", "ftp://tiles.example/%x/%y", m_cache.path(), wxBITMAP_TYPE_PNG);
    const struct
    {
        const char* what;
        TileDesc tile;
        bool requested;
    } cases[] = {
        {"zoom 18", tile(1, 1, 18), true},
        {"zoom 19", tile(1, 1, 19), false},
        {"zoom -1", tile(1, 1, -1), false},
        {"zoom 0", tile(0, 0, 0), true},
        {"column -1", tile(-1, 1, 4), false},
        {"row -1", tile(1, -1, 4), false},
        {"no layer", TileDesc(1, 1, 4, nullptr), false},
        {"10-character template", TileDesc(1, 1, 4, &tenCharacters), false},
        {"11-character template", TileDesc(1, 1, 4, &elevenCharacters), true},
        {"file address", TileDesc(1, 1, 4, &localFile), false},
        {"ftp address", TileDesc(1, 1, 4, &otherScheme), false},
    };
    // requestTile() queues at once and no events are pumped here, so both counts can only grow, by
    // one for each accepted row. The accepted tiles differ from one another, so the pending check
    // swallows none of them.
    size_t expected = 0;
    for (const auto& c : cases)
    {
        m_manager->requestTile(c.tile, true);
        expected += c.requested ? 1 : 0;
        EXPECT_EQ(m_manager->webLoader().queuedCount(), expected) << c.what;
        EXPECT_EQ(m_manager->pendingCount(), expected) << c.what;
    }
}

TEST_F(MapTileManagerTest, PendingCheckStartsOneLoadPerTile)
{
    m_server.route("/4/3/5", picture("tile.png"));
    // Equal to tile() by template and type in spite of its own cache folder, so its request joins
    // the pending one.
    MapLayerDesc sameElsewhere("copy", m_layer->m_server, m_cache.path() + "/other", wxBITMAP_TYPE_PNG);
    m_manager->requestTile(tile(), true);
    m_manager->requestTile(tile(), true);
    m_manager->requestTile(TileDesc(3, 5, 4, &sameElsewhere), true);
    EXPECT_TRUE(m_manager->isPending(TileDesc(3, 5, 4, &sameElsewhere)));
    EXPECT_FALSE(m_manager->isPending(tile(3, 6, 4)));
    EXPECT_EQ(m_manager->webLoader().queuedCount(), 1u);
    // Without the check a second load starts and the list holds the tile twice.
    m_manager->requestTile(tile(), false);
    EXPECT_EQ(m_manager->webLoader().queuedCount(), 2u);
    EXPECT_EQ(m_manager->pendingCount(), 2u);
    ASSERT_TRUE(waitForTiles(2));
    EXPECT_EQ(m_server.requestCount(), 2u);
}

TEST_F(MapTileManagerTest, DownloadIsCachedOverAnEmptyFileAndLaterReadFromTheCache)
{
    m_server.route("/4/3/5", picture("tile.png"));
    const wxString path = cached(tile());
    EXPECT_EQ(path, m_cache.path() + "/streets/4/3/5.png");
    DirHelper::makePath(wxFileName(path).GetPath());
    // A file of length zero does not count as cached: the request below has to reach the server
    // and replace it.
    TempDir::writeText(path, "");

    m_manager->requestTile(tile(), true);
    ASSERT_TRUE(waitForTiles(1));
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_observer.image(0).GetWidth(), 16);
    EXPECT_EQ(m_observer.tile(0).m_layer, m_layer.get());
    EXPECT_TRUE(m_observer.tile(0) == tile());
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(saved.GetWidth(), 16);
    EXPECT_FALSE(wxFileExists(path + ".tmp"));

    // A fresh manager takes the cached file, however old, and does not write it back.
    const wxDateTime old(1, wxDateTime::Jan, 2001);
    // The date lies far from the present, so a rewrite would show as a changed modification time.
    // The null leaves the creation time alone.
    ASSERT_TRUE(wxFileName(path).SetTimes(&old, &old, nullptr));
    MapTileManager later;
    TileObserver observer;
    later.addObserver(&observer);
    later.requestTile(tile(), true);
    EXPECT_EQ(later.fileLoader().queuedCount(), 1u);
    ASSERT_TRUE(EventPump::until([&] { return !observer.records.empty(); }));
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_TRUE(observer.image(0).IsOk());
    EXPECT_EQ(wxFileName(path).GetModificationTime(), old);
    // The observer is declared after the manager and so destroyed before it, which is why it has
    // to be taken off the list here.
    later.removeObserver(&observer);
}

TEST_F(MapTileManagerTest, OtherImageTypesAreCachedInTheirFormat)
{
    m_server.route("/4/3/5.bmp", picture("tile.bmp"));
    m_server.route("/4/3/5.jpg", picture("tile.jpg"));
    // The suffix on the template gives each type its own route: this layer asks for "/4/3/5.bmp".
    MapLayerDesc bmp("bmp", m_layer->m_server + ".bmp", m_cache.path() + "/bmp", wxBITMAP_TYPE_BMP);
    MapLayerDesc jpeg("jpeg", m_layer->m_server + ".jpg", m_cache.path() + "/jpeg", wxBITMAP_TYPE_JPEG);
    m_manager->requestTile(TileDesc(3, 5, 4, &bmp), true);
    m_manager->requestTile(TileDesc(3, 5, 4, &jpeg), true);
    ASSERT_TRUE(waitForTiles(2));
    const std::string bmpFile = TempDir::readText(m_cache.path() + "/bmp/4/3/5.unkown_image");
    // BMP files start with "BM" and JPEG files with FF D8, so the first two bytes show that a tile
    // was saved in its layer's format and not as a PNG under another name.
    EXPECT_EQ(bmpFile.substr(0, 2), "BM");
    const std::string jpegFile = TempDir::readText(m_cache.path() + "/jpeg/4/3/5.jpg");
    EXPECT_EQ(jpegFile.substr(0, 2), "\xFF\xD8");
}

TEST_F(MapTileManagerTest, MissingTileGetsTheStandByImageAndIsNotCached)
{
    // 7 x 7 cannot be mistaken for the 16 x 12 fixtures. The server has no route for the tile, and
    // the test counts on a 404 for that.
    wxImage standby(7, 7);
    m_manager->setErrorImage(404, standby);
    m_manager->requestTile(tile(), true);
    ASSERT_TRUE(waitForTiles(1));
    EXPECT_EQ(m_observer.image(0).GetWidth(), 7);
    EXPECT_FALSE(wxFileExists(cached(tile())));
    EXPECT_FALSE(wxDirExists(m_cache.path() + "/streets"));
    // Answered for good: not asked for again.
    m_manager->requestTile(tile(), true);
    // Leaves time for a second request to show up if one were sent; both counts below have to stay
    // at 1.
    EventPump::forMs(200);
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_observer.records.size(), 1u);
}

TEST_F(MapTileManagerTest, EmptyAnswerLogsOneLineAndHandsOutNothing)
{
    m_server.route("/4/3/5", HttpTestServer::text(200, ""));
    LogCapture log;
    m_manager->requestTile(tile(), true);
    ASSERT_TRUE(EventPump::until([&] { return log.countContaining("no image res=") > 0; }));
    // Pumps on after the first line, so that a repeated line or a late record would still be
    // caught below.
    EventPump::forMs(200);
    // An empty 200 answer is result 1 without an image, hence res=1 next to code=200.
    EXPECT_EQ(log.countContaining("no image res=1,code=200,url=" + tile().getURL()), 1u);
    EXPECT_EQ(log.countContaining("void MapTileManager::OnLoadedFile() in line:"), 1u);
    EXPECT_TRUE(m_observer.records.empty());
    EXPECT_FALSE(wxFileExists(cached(tile())));
}

TEST_F(MapTileManagerTest, CacheFileGoneBeforeReadingIsDownloaded)
{
    m_server.route("/4/3/5", picture("tile.png"));
    const wxString path = cached(tile());
    DirHelper::makePath(wxFileName(path).GetPath());
    TempDir::writeText(path, TileFixtures::bytes("tile.png"));
    LogCapture log;
    m_manager->requestTile(tile(), true);
    // The file loader was chosen at the time of the request, so deleting the file now leaves a
    // queued load with nothing to read.
    ASSERT_EQ(m_manager->fileLoader().queuedCount(), 1u);
    // Before the first tick.
    ASSERT_TRUE(wxRemoveFile(path));
    ASSERT_TRUE(waitForTiles(1));
    EXPECT_EQ(m_server.requestCount(), 1u);
    // Result 5 is the file loader's answer for a missing file. The download then follows without
    // another request from the test.
    EXPECT_EQ(log.countContaining("no image res=5,code=0,url="), 1u);
    EXPECT_TRUE(m_observer.image(0).IsOk());
    EXPECT_TRUE(wxFileExists(path));
}

TEST_F(MapTileManagerTest, BrokenCacheFileIsReplacedByADownload)
{
    m_server.route("/4/3/5", picture("tile.png"));
    const wxString path = cached(tile());
    DirHelper::makePath(wxFileName(path).GetPath());
    // The same bytes are refused for good when they come from the service; from the cache they
    // lead to a download that overwrites them.
    TempDir::writeText(path, TileFixtures::bytes("truncated.png"));
    m_manager->requestTile(tile(), true);
    ASSERT_TRUE(waitForTiles(1));
    EXPECT_EQ(m_server.requestCount(), 1u);
    wxImage saved;
    EXPECT_TRUE(saved.LoadFile(path, wxBITMAP_TYPE_PNG));
}

TEST_F(MapTileManagerTest, TileGivenUpByTheLoadersCanBeAskedForAgain)
{
    m_server.route("/4/3/5", HttpTestServer::text(403, "no"));
    m_server.route("/4/3/6", HttpTestServer::text(500, "busy"));
    // This image goes unused, as the empty record list shows: unlike a 404, a 403 ends the request
    // without a word to the observers.
    m_manager->setErrorImage(403, wxImage(5, 5));
    m_manager->requestTile(tile(3, 5, 4), true);
    m_manager->requestTile(tile(3, 6, 4), true);
    // Waits for the pending list to empty and not for records, since none come.
    ASSERT_TRUE(EventPump::until([&] { return m_manager->pendingCount() == 0; }));
    EXPECT_TRUE(m_observer.records.empty());
    // 403 once, 500 on each of six passes.
    EXPECT_EQ(m_server.requestCount(), 7u);
    m_manager->requestTile(tile(3, 5, 4), true);
    EXPECT_EQ(m_manager->webLoader().queuedCount(), 1u);
}

TEST_F(MapTileManagerTest, NoObserverHearsAnythingAfterDestruction)
{
    HttpTestServer::Response slow = picture("tile.png");
    // The delay keeps answers outstanding when the manager is destroyed. The 800 ms of pumping
    // afterwards are longer than the 300 ms of an answer, so a late one would be noticed.
    slow.delayMs = 300;
    m_server.setDefault([slow](const HttpTestServer::Request&) { return slow; });
    for (int x = 0; x < 6; ++x)
        m_manager->requestTile(tile(x, 1, 4), true);
    // At least one request has reached the server by then, so the destruction meets a load under
    // way and not just an untouched queue.
    ASSERT_TRUE(EventPump::until([&] { return m_server.requestCount() >= 1; }));
    m_manager.reset();
    EventPump::forMs(800);
    EXPECT_TRUE(m_observer.records.empty());
}

// The service's answer would be the same again: a refused tile is not asked for again, and the
// observers hear why, so that nobody waits for it.
TEST_F(MapTileManagerTest, ATileThatCannotBeUsedIsToldToTheObserversAndNotAskedForAgain)
{
    m_server.route("/4/3/5", picture("truncated.png"));
    m_server.route("/4/3/6", picture("tile.png"));
    m_manager->requestTile(tile(3, 5, 4), true);
    m_manager->requestTile(tile(3, 6, 4), true);
    ASSERT_TRUE(waitForTiles(2));
    // The good one stays asked for, the refused one is not pending any more.
    EXPECT_EQ(m_manager->pendingCount(), 1u);
    EXPECT_FALSE(m_manager->isPending(tile(3, 5, 4)));
    EXPECT_EQ(m_manager->refusedCount(), 1u);
    EXPECT_TRUE(m_manager->isRefused(tile(3, 5, 4)));
    EXPECT_FALSE(m_manager->isRefused(tile(3, 6, 4)));
    // The byte count comes from the fixture, so a new truncated.png means a new text here.
    EXPECT_EQ(m_manager->lastRefusal().ToStdString(),
              "The PNG map tile was not used: its chunk \"IDAT\" claims 22716 bytes, more than the file holds.");
    // The answers may come in either order, so the refused one is looked up. With two records its
    // index is 0 or 1, and 1 - refusedAt is the good one.
    size_t refusedAt = 0;
    for (size_t i = 0; i < m_observer.records.size(); ++i)
        if (m_observer.tile(i) == tile(3, 5, 4))
            refusedAt = i;
    EXPECT_FALSE(m_observer.image(refusedAt).IsOk());
    const auto said = m_observer.records[refusedAt].find(ContentLoaderBase::kRefusalKey);
    ASSERT_NE(said, m_observer.records[refusedAt].end());
    EXPECT_EQ(said->second.GetString(), m_manager->lastRefusal());
    EXPECT_FALSE(wxFileExists(cached(tile(3, 5, 4))));
    EXPECT_TRUE(m_observer.image(1 - refusedAt).IsOk());

    // The tile is no longer pending, so it is the refusal that has to stop this request. The
    // server's count stays at 2, one for each tile.
    m_manager->requestTile(tile(3, 5, 4), true);
    EventPump::forMs(200);
    EXPECT_EQ(m_server.requestCount(), 2u);
    EXPECT_EQ(m_observer.records.size(), 2u);
}
