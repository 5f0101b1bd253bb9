/*
 * Follows requests through the manager: addRequest() queues a record, a later tick starts it in a
 * free slot, a loader works on it, and the target receives a result or a notice of failure. In
 * between, a pass may be restarted, or ended and queued again. A spy loader records what each pass
 * was given, and a test server supplies the answers. Manager, loader and target are tied by plain
 * pointers, so the tests declare the manager last and it is destroyed before the other two.
 */
#include "foundation/common/URLDesc.h"
#include "foundation/maps/ContentLoaderManager.h"
#include "foundation/maps/ImageContentLoaderCurl.h"
#include "foundation/maps/ImageContentLoaderFile.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/ManualClock.h"
#include "LoadRecorder.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace
{
// Remembers every record a pass was given, then lets another loader do the work, or holds
// the pass until m_allowed reaches the record's "n" (1 when it has none).
class SpyLoader : public ContentLoaderBase
{
public:
    // The inner loader is borrowed and must outlive the spy. Null selects the gate on m_allowed
    // instead.
    explicit SpyLoader(ContentLoaderBase* inner = nullptr) : m_inner(inner) {}

    int load(wxVariantHash& record, const std::atomic<bool>* abort) override
    {
        {
            // The lock covers only the bookkeeping; held for the whole pass, it would keep passes
            // from overlapping. The record is copied before the inner loader can change it, so
            // m_seen shows what the manager handed over. As m_running grows under the same lock, a
            // test that sees a record also finds its pass counted.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(record);
            ++m_running;
        }
        int result = 1;
        if (m_inner)
            result = m_inner->load(record, abort);
        else
        {
            const auto n = record.find("n");
            const long number = n == record.end() ? 1 : n->second.GetLong();
            // The abort pointer may be null. Once the flag is set the wait ends, even if m_allowed
            // never reaches the number, and the pass still returns as a success.
            while (number > m_allowed && !(abort && *abort))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            record["resultType"] = 1L;
        }
        --m_running;
        return result;
    }

    // Returns a copy, because workers may append while the test reads.
    std::vector<wxVariantHash> seen() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    size_t seenCount() const { return seen().size(); }
    long number(size_t index, const char* key) const
    {
        // The copy is kept in a local so that find() and end() refer to the same record; iterators
        // from two calls of seen() could not be compared. -1 stands for a missing key, and at()
        // throws on a bad index.
        const auto records = seen();
        const auto it = records.at(index).find(key);
        return it == records.at(index).end() ? -1 : it->second.GetLong();
    }

    // Starting at 0 holds back even a record without "n", which counts as 1. Such a pass runs
    // until it is aborted.
    std::atomic<long> m_allowed{0};
    std::atomic<int> m_running{0};

private:
    ContentLoaderBase* m_inner;
    mutable std::mutex m_mutex;
    std::vector<wxVariantHash> m_seen;
};

wxVariantHash download(const std::string& url)
{
    wxVariantHash record;
    wxVariant desc;
    desc << URLDesc(wxString::FromUTF8(url));
    record["url_desc"] = desc;
    return record;
}
}

TEST(ContentLoaderManagerTest, QueuedRequestsStartInOrderAsSlotsFree)
{
    SpyLoader loader;
    LoadRecorder target;
    // The 7 must come back as the id of each event, and the 2 limits how many passes run at once.
    ContentLoaderManager manager(7, &loader, &target, 2, 10);
    for (long n = 1; n <= 5; ++n)
    {
        wxVariantHash record;
        record["n"] = n;
        manager.addRequest(record);
    }
    // Nothing starts during the call.
    EXPECT_EQ(loader.seenCount(), 0u);
    ASSERT_TRUE(EventPump::until([&] { return loader.seenCount() == 2; }));
    // Events are pumped on after the condition holds, to give a wrongly started third pass time to
    // appear.
    EventPump::forMs(100);
    EXPECT_EQ(loader.seenCount(), 2u);
    EXPECT_EQ(manager.queuedCount(), 3u);
    // The first two start in one tick on two workers, in either order.
    EXPECT_EQ(loader.number(0, "n") + loader.number(1, "n"), 3);

    // Each freed slot takes the next record in the queue.
    for (long done = 1; done <= 3; ++done)
    {
        // For done = 1, record 1 finishes and record 3 starts: three records seen, the one at
        // index 2 has n = 3, and records 2 and 3 fill both slots.
        loader.m_allowed = done;
        ASSERT_TRUE(EventPump::until([&] { return loader.seenCount() == static_cast<size_t>(done + 2); }));
        EventPump::forMs(50);
        EXPECT_EQ(loader.seenCount(), static_cast<size_t>(done + 2));
        EXPECT_EQ(loader.number(done + 1, "n"), done + 2);
        EXPECT_EQ(loader.m_running.load(), 2);
    }
    loader.m_allowed = 5;
    ASSERT_TRUE(target.waitFor(5));
    ASSERT_EQ(loader.seenCount(), 5u);
    for (const auto& event : target.events)
    {
        EXPECT_EQ(event.id, 7);
        EXPECT_FALSE(event.failed());
        EXPECT_EQ(event.number("resultType"), 1);
    }
    EXPECT_TRUE(EventPump::until([&] { return manager.processCount() == 0; }));
}

TEST(ContentLoaderManagerTest, RecordWithoutDescriptionIsTriedFiveTimesMoreThenGivenUp)
{
    ImageContentLoaderCurl curl;
    SpyLoader loader(&curl);
    LoadRecorder target;
    // Six tries in processes of their own meet only three slots, so the later ones have to wait
    // until earlier processes are swept.
    ContentLoaderManager manager(0, &loader, &target, 3, 10);
    // Spent processes hold their slots until the sweep; a short limit keeps the test short.
    manager.m_timeout = 150;
    wxVariantHash record;
    record["filepath"] = "not for this loader";
    manager.addRequest(record);
    ASSERT_TRUE(target.waitFor(1));
    // Goes on well past the limit of 150, so that a seventh try or a second notice would show up.
    EventPump::forMs(400);

    ASSERT_EQ(loader.seenCount(), 6u);
    std::vector<long> ids;
    for (size_t i = 0; i < 6; ++i)
    {
        // The first pass has no "tryCount" yet, hence -1; the further tries carry 1 to 5.
        EXPECT_EQ(loader.number(i, "tryCount"), i == 0 ? -1 : static_cast<long>(i));
        ids.push_back(loader.number(i, "id"));
    }
    // std::unique only finds equal neighbours, so the ids are sorted first. Getting the old end
    // back means that there were no duplicates.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each try in a process of its own";
    // Not a result; one notice that it was given up.
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_TRUE(target.events[0].failed());
    EXPECT_EQ(target.events[0].number("tryCount"), 5);
}

TEST(ContentLoaderManagerTest, FailedTransferRunsSixPassesOfOneProcess)
{
    HttpTestServer server;
    server.route("/busy.png", HttpTestServer::text(500, "busy"));
    ImageContentLoaderCurl curl;
    SpyLoader loader(&curl);
    LoadRecorder target;
    ContentLoaderManager manager(0, &loader, &target, 3, 10);
    manager.addRequest(download(server.baseUrl() + "/busy.png"));
    ASSERT_TRUE(target.waitFor(1));
    EventPump::forMs(300);

    EXPECT_EQ(server.requestCount(), 6u);
    ASSERT_EQ(loader.seenCount(), 6u);
    // The id stays the same because a failed transfer is restarted within its process. A record
    // that brought no answer is queued again instead and gets a new process each time.
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(loader.number(i, "id"), loader.number(0, "id"));
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_TRUE(target.events[0].failed());
    EXPECT_EQ(target.events[0].number("resultType"), 4);
    EXPECT_EQ(target.events[0].number("resultCode"), 500);
}

TEST(ContentLoaderManagerTest, RefusedDownloadIsNeitherDeliveredNorRetried)
{
    HttpTestServer server;
    server.route("/refused.png", HttpTestServer::text(403, "no"));
    ImageContentLoaderCurl curl;
    LoadRecorder target;
    ContentLoaderManager manager(0, &curl, &target, 3, 10);
    // The passes are timed on the test's clock: a transfer slowed by a loaded machine past the
    // 100 ms was ended and asked again.
    ManualClock clock;
    // Set before the request is added, so that the pass is timed on this clock from its start.
    manager.setClock(clock.clock());
    manager.m_timeout = 100;
    manager.addRequest(download(server.baseUrl() + "/refused.png"));
    ASSERT_TRUE(target.waitFor(1));
    EventPump::forMs(100);
    // The spent process holds its slot until the sweep finds it past its time.
    EXPECT_EQ(manager.processCount(), 1u);
    // One past the limit of 100. Until this step the manual clock has not been moved, so the
    // process cannot be swept earlier.
    clock.advanceMs(101);
    EXPECT_TRUE(EventPump::until([&] { return manager.processCount() == 0; }, 5000));
    EventPump::forMs(100);

    // One request proves that a 403 is not asked again, unlike the 500 above. The target still
    // hears of it, once, as a failure with type 6.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(target.results(), 0u);
    ASSERT_EQ(target.failures(), 1u);
    EXPECT_EQ(target.events[0].number("resultType"), 6);
}

TEST(ContentLoaderManagerTest, SlowPassIsEndedThroughItsTransferAndQueuedAgain)
{
    HttpTestServer server;
    std::atomic<int> asked{0};
    server.route("/slow.png", [&asked](const HttpTestServer::Request&) {
        HttpTestServer::Response response = HttpTestServer::text(200, TileFixtures::bytes("tile.png"));
        // The first answer would come far too late.
        if (asked++ == 0)
            response.delayMs = 20000;
        return response;
    });
    ImageContentLoaderCurl curl;
    SpyLoader loader(&curl);
    LoadRecorder target;
    ContentLoaderManager manager(0, &loader, &target, 3, 10);
    manager.m_timeout = 300;
    const auto began = std::chrono::steady_clock::now();
    manager.addRequest(download(server.baseUrl() + "/slow.png"));
    ASSERT_TRUE(target.waitFor(1));
    const auto took = std::chrono::steady_clock::now() - began;

    // The first answer would take 20 seconds. Ending within three shows that the transfer was cut
    // off at its limit and not waited out.
    EXPECT_LT(took, std::chrono::seconds(3));
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_FALSE(target.events[0].failed());
    EXPECT_EQ(target.events[0].number("resultType"), 1);
    // One pass ended at the limit counts as one try.
    EXPECT_EQ(target.events[0].number("tryCount"), 1);
    EXPECT_EQ(server.requestCount(), 2u);
    // The abandoned transfer let go of its connection: the server saw the client leave.
    EXPECT_TRUE(EventPump::until([&] { return server.activeConnections() == 0; }, 2000));
    EXPECT_EQ(loader.m_running.load(), 0);
}

TEST(ContentLoaderManagerTest, DeliveredEventsCarryTheManagerIdAndEveryRequesterKey)
{
    HttpTestServer server;
    server.route("/t.png", HttpTestServer::text(200, TileFixtures::bytes("tile.png")));
    ImageContentLoaderCurl curl;
    ImageContentLoaderFile file;
    LoadRecorder target;
    // Both managers report to the same target, so the ids 0 and 1 are what tells their events
    // apart below.
    ContentLoaderManager web(0, &curl, &target, 3, 50);
    ContentLoaderManager cache(1, &file, &target, 3, 10);

    wxVariantHash fromWeb = download(server.baseUrl() + "/t.png");
    fromWeb["mine"] = "web tile";
    fromWeb["imagetype"] = 15L;
    web.addRequest(fromWeb);
    wxVariantHash fromFile;
    fromFile["filepath"] = TileFixtures::path("tile.png");
    fromFile["mine"] = "cached tile";
    // Set on purpose to collide with the key that the manager writes itself.
    fromFile["id"] = 999L;
    cache.addRequest(fromFile);
    // The file manager's own helpers queue the bare keys.
    cache.addFile(TileFixtures::path("missing.png"));
    ASSERT_TRUE(target.waitFor(3));

    int fromWebCount = 0;
    int fromFileCount = 0;
    for (const auto& event : target.events)
    {
        ASSERT_FALSE(event.failed());
        const bool image = event.record.find("image") != event.record.end();
        const auto mine = event.record.find("mine");
        if (event.id == 0)
        {
            ++fromWebCount;
            EXPECT_TRUE(image);
            ASSERT_NE(mine, event.record.end());
            EXPECT_EQ(mine->second.GetString(), "web tile");
            EXPECT_NE(event.record.find("url_desc"), event.record.end());
            EXPECT_EQ(event.number("resultCode"), 200);
        }
        else if (event.id == 1 && event.number("resultType") == 1)
        {
            ++fromFileCount;
            EXPECT_TRUE(image);
            ASSERT_NE(mine, event.record.end());
            EXPECT_EQ(mine->second.GetString(), "cached tile");
            // The process's id replaces the requester's.
            EXPECT_NE(event.number("id"), 999);
        }
        else
        {
            // What remains is the missing file. It arrives as a result with type 5 and not as a
            // notice of failure, as the check at the top of the loop demands.
            EXPECT_EQ(event.id, 1);
            EXPECT_EQ(event.number("resultType"), 5);
        }
    }
    EXPECT_EQ(fromWebCount, 1);
    EXPECT_EQ(fromFileCount, 1);
}

TEST(ContentLoaderManagerTest, DestroyedManagerReportsNothing)
{
    SpyLoader loader;
    LoadRecorder target;
    // Held by pointer so that it can be destroyed in mid-test. With a single slot one pass runs
    // and the other two records stay queued.
    auto manager = std::make_unique<ContentLoaderManager>(0, &loader, &target, 1, 10);
    for (int i = 0; i < 3; ++i)
        manager->addFile("queued");
    ASSERT_TRUE(EventPump::until([&] { return loader.m_running == 1; }));
    // The destructor has to wait for the running pass: the count is read right after it, with no
    // events pumped in between.
    manager.reset();
    // The running pass was ended through its abort flag, not left behind.
    EXPECT_EQ(loader.m_running.load(), 0);
    // Gives events that were already on their way time to arrive. The two queued records must not
    // start either, so the spy still has seen only one.
    EventPump::forMs(300);
    EXPECT_TRUE(target.events.empty());
    EXPECT_EQ(loader.seenCount(), 1u);
}

TEST(ContentLoaderManagerTest, RestartedPassThatHangsIsQueuedAgain)
{
    HttpTestServer server;
    std::atomic<int> asked{0};
    server.route("/flaky.png", [&asked](const HttpTestServer::Request&) {
        // The first answer fails, so the process restarts its pass; the second hangs until the
        // limit of 300 ends it; the record is queued again and the third answer delivers the tile.
        // That makes three requests but a "tryCount" of only 1.
        const int n = asked++;
        if (n == 0)
            return HttpTestServer::text(500, "busy");
        HttpTestServer::Response response = HttpTestServer::text(200, TileFixtures::bytes("tile.png"));
        if (n == 1)
            response.delayMs = 20000;
        return response;
    });
    ImageContentLoaderCurl curl;
    LoadRecorder target;
    ContentLoaderManager manager(0, &curl, &target, 3, 10);
    manager.m_timeout = 300;
    manager.addRequest(download(server.baseUrl() + "/flaky.png"));
    ASSERT_TRUE(target.waitFor(1));
    // The hanging restart counts as a pass without an answer, not as the failed one before it.
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_FALSE(target.events[0].failed());
    EXPECT_EQ(target.events[0].number("resultType"), 1);
    EXPECT_EQ(target.events[0].number("tryCount"), 1);
    EXPECT_EQ(server.requestCount(), 3u);
}
