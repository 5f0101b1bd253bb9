/*
 * Feeds tiles to the curl, file and URL image loaders and to the GIF, BMP, PNG and JPEG tile
 * checks, and compares the outcome with tables of expected values. A loader test puts the source
 * into a record under "url_desc", "filepath" or "url", calls load(), and reads "resultType",
 * "resultCode" and "image" back from the same record. The checks run directly on byte strings, and
 * other tests push the same crafted bytes through the loaders to see that the check comes before
 * the decoder. Image handlers have to be registered before a loader decodes, so the loader tests
 * do that first.
 */
#include "foundation/common/URLDesc.h"
#include "foundation/maps/BmpTileCheck.h"
#include "foundation/maps/GifTileCheck.h"
#include "foundation/maps/ImageContentLoaderCurl.h"
#include "foundation/maps/ImageContentLoaderFile.h"
#include "foundation/maps/ImageContentLoaderURL.h"
#include "foundation/maps/JpegTileCheck.h"
#include "foundation/maps/PngTileCheck.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <chrono>

namespace
{
// Each case passes the tile check or not as it says, with a reason exactly where it does not.
template <typename Check, typename Cases>
void expectTileChecks(const Cases& cases)
{
    // Check has to be spelled out by the caller, as in expectTileChecks<GifTileCheck>(cases),
    // while Cases is deduced, since the tables are arrays of local structs without a name. A row
    // needs `what`, `bytes` and `passes`.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Fresh for each case: a reason left over from an earlier refusal would make the next good
        // tile fail the comparison below.
        wxString why;
        // For the "nothing" rows this hands over a valid pointer with length 0, so a check has to
        // look at the length before it reads a byte.
        EXPECT_EQ(Check::passes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), why), c.passes)
            << why;
        EXPECT_EQ(why.empty(), c.passes);
    }
}

// Gives -1 for a key that is not there, so a test that expects 0 also proves that the loader wrote
// the key.
long numberOf(const wxVariantHash& record, const char* key)
{
    const auto it = record.find(key);
    return it == record.end() ? -1 : it->second.GetLong();
}

// True just for a decoded picture of 16 x 12 pixels, the size of the fixture tiles. A false result
// does not tell a missing entry from an unusable one, so tests that care look for the "image" key
// as well.
bool hasImage(const wxVariantHash& record)
{
    const auto it = record.find("image");
    if (it == record.end())
        return false;
    wxImage image;
    image << it->second;
    return image.IsOk() && image.GetWidth() == 16 && image.GetHeight() == 12;
}

// Answers with status 200 whatever the fixture holds, so page.html and truncated.png arrive as
// successful answers and the loader has to judge the body.
HttpTestServer::Response picture(const char* name)
{
    return HttpTestServer::text(200, TileFixtures::bytes(name));
}

// Builds the record that ImageContentLoaderCurl::load() takes. With the default of -1 the
// "imagetype" key is left out altogether, which is a case of its own and not the same as a type of
// -1.
wxVariantHash download(const std::string& url, long imageType = -1)
{
    wxVariantHash record;
    wxVariant desc;
    desc << URLDesc(wxString::FromUTF8(url));
    record["url_desc"] = desc;
    if (imageType >= 0)
        record["imagetype"] = imageType;
    return record;
}

// The server is declared before the loader, so it is built first, destroyed last, and stays up for
// as long as the loader exists. Handler registration runs before each test of the fixture, so it
// has to bear being repeated within one process.
class ImageContentLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ContentLoaderBase::registerImageHandlers(); }
    std::string at(const std::string& path) const { return m_server.baseUrl() + path; }

    HttpTestServer m_server;
    ImageContentLoaderCurl m_curl;
};
}

// load() answers 0 when there is no "url_desc" to work from, against 1 in the tests below, even
// those where the download fails. A size of 1 shows that not even a result key was added.
TEST_F(ImageContentLoaderTest, DownloadWithoutDescriptionIsLeftUntouched)
{
    wxVariantHash record;
    record["filepath"] = "ignored";
    EXPECT_EQ(m_curl.load(record), 0);
    EXPECT_EQ(record.size(), 1u);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

// One loader runs through the whole table, so a failed download must not spoil the next one:
// "/moved" has to succeed right after the 404, 403 and 500 rows.
TEST_F(ImageContentLoaderTest, DownloadAnswersBecomeResultsAndCodes)
{
    m_server.route("/t.png", picture("tile.png"));
    m_server.route("/t.jpg", picture("tile.jpg"));
    m_server.route("/t.gif", picture("tile.gif"));
    m_server.route("/cut.png", picture("truncated.png"));
    m_server.route("/empty", HttpTestServer::text(200, ""));
    m_server.route("/page", picture("page.html"));
    m_server.route("/gone", HttpTestServer::text(404, "not here"));
    m_server.route("/refused", HttpTestServer::text(403, "go away"));
    m_server.route("/broken", HttpTestServer::text(500, "oops"));
    // The loader follows the redirect itself: the row for "/moved" expects code 200 and the
    // picture behind "/t.png", not 302.
    HttpTestServer::Response moved;
    moved.status = 302;
    moved.headers.push_back({"Location", "/t.png"});
    m_server.route("/moved", moved);
    // A good tile behind padding that takes it past the tile limit, sent and only announced;
    // were it kept, it would decode.
    HttpTestServer::Response padded = picture("tile.png");
    // The padding alone is as long as the limit, so tile and padding together pass it by the
    // tile's length. Chunked transfer carries no total length, which leaves the loader to notice
    // the excess while the bytes arrive.
    padded.body += std::string(static_cast<size_t>(ImageContentLoaderCurl::kMaxTileBytes), '\0');
    padded.chunked = true;
    padded.chunkSize = 65536;
    m_server.route("/padded.png", padded);
    HttpTestServer::Response announced = picture("tile.png");
    // One byte over the limit, while the body is just the small tile: the announced length has to
    // be enough for result 3.
    announced.announcedLength = static_cast<size_t>(ImageContentLoaderCurl::kMaxTileBytes) + 1;
    announced.holdMs = 20000;
    m_server.route("/announced.png", announced);

    // In these rows resultType is 1 for a completed 200 answer, 2 for 404, 3 for a body that
    // cannot be used, 4 for a 500 and 6 for 403. An empty 200 answer gives 1 without an image, so
    // a caller has to look at both.
    const struct
    {
        const char* path;
        long imageType;
        long resultType;
        long resultCode;
        bool image;
    } cases[] = {
        {"/t.png", wxBITMAP_TYPE_PNG, 1, 200, true},
        // Without "imagetype" the body is read as PNG.
        {"/t.png", -1, 1, 200, true},
        {"/t.jpg", wxBITMAP_TYPE_JPEG, 1, 200, true},
        {"/t.gif", wxBITMAP_TYPE_GIF, 1, 200, true},
        {"/t.jpg", -1, 3, 200, false},
        {"/cut.png", wxBITMAP_TYPE_PNG, 3, 200, false},
        {"/empty", wxBITMAP_TYPE_PNG, 1, 200, false},
        {"/page", wxBITMAP_TYPE_PNG, 3, 200, false},
        {"/gone", wxBITMAP_TYPE_PNG, 2, 404, false},
        {"/refused", wxBITMAP_TYPE_PNG, 6, 403, false},
        {"/broken", wxBITMAP_TYPE_PNG, 4, 500, false},
        {"/moved", wxBITMAP_TYPE_PNG, 1, 200, true},
        {"/padded.png", wxBITMAP_TYPE_PNG, 3, 200, false},
        {"/announced.png", wxBITMAP_TYPE_PNG, 3, 200, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " type " + std::to_string(c.imageType));
        wxVariantHash record = download(at(c.path), c.imageType);
        EXPECT_EQ(m_curl.load(record), 1);
        EXPECT_EQ(numberOf(record, "resultType"), c.resultType);
        EXPECT_EQ(numberOf(record, "resultCode"), c.resultCode);
        EXPECT_EQ(hasImage(record), c.image);
        // Stricter than the line above: a broken or odd-sized image would also make hasImage()
        // false, but here the key itself must be absent.
        EXPECT_EQ(record.find("image") != record.end(), c.image);
    }
}

TEST_F(ImageContentLoaderTest, NoServerGivesTransferFailureWithoutCode)
{
    // Taken while the server still runs; after stop() the same port no longer answers, so the
    // connection fails before there is any HTTP status.
    const std::string url = at("/t.png");
    m_server.stop();
    wxVariantHash record = download(url);
    EXPECT_EQ(m_curl.load(record), 1);
    EXPECT_EQ(numberOf(record, "resultType"), 4);
    // 0 and not -1, so the loader writes "resultCode" even when no status came back.
    EXPECT_EQ(numberOf(record, "resultCode"), 0);
}

TEST_F(ImageContentLoaderTest, DownloadNamesTheProgramAsItsAgent)
{
    m_server.route("/t.png", picture("tile.png"));
    wxVariantHash record = download(at("/t.png"));
    m_curl.load(record);
    // Ends the test if no request arrived, as requests()[0] would then read past the end.
    ASSERT_EQ(m_server.requestCount(), 1u);
    const std::string agent = m_server.requests()[0].header("user-agent");
    EXPECT_EQ(agent.find("Mozilla"), std::string::npos) << agent;
    // rfind() with position 0 can match nowhere but at the start, so the program name has to be a
    // prefix and not just appear somewhere in the header.
    EXPECT_EQ(agent.rfind("QuorTune", 0), 0u) << agent;
}

// Without user and password the 401 stands and becomes result 4. One of the two is enough for an
// Authorization header: "rider" with an empty password gets the tile.
TEST_F(ImageContentLoaderTest, CredentialsGoOnlyWithAUserOrPassword)
{
    // Asks for credentials and serves the tile to whoever sends any.
    m_server.route("/private.png", [](const HttpTestServer::Request& request) {
        if (request.header("authorization").empty())
        {
            HttpTestServer::Response challenge = HttpTestServer::text(401, "who are you");
            challenge.headers.push_back({"WWW-Authenticate", "Basic realm=\"tiles\""});
            return challenge;
        }
        return picture("tile.png");
    });
    const struct
    {
        const char* user;
        const char* password;
        long resultType;
    } cases[] = {{"", "", 4}, {"rider", "", 1}, {"", "secret", 1}, {"rider", "secret", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.user) + ":" + c.password);
        URLDesc desc(wxString::FromUTF8(at("/private.png")));
        desc.m_username = c.user;
        desc.m_password = c.password;
        wxVariantHash record;
        wxVariant value;
        value << desc;
        record["url_desc"] = value;
        // The server's request list grows over all the cases, so the search below starts at this
        // count and sees the requests of the present load alone.
        const size_t before = m_server.requestCount();
        m_curl.load(record);
        EXPECT_EQ(numberOf(record, "resultType"), c.resultType);
        const auto requests = m_server.requests();
        // A client may first be turned away with 401 and then ask again with credentials, so one
        // request with the header among those of this load is enough.
        bool sent = false;
        for (size_t i = before; i < requests.size(); ++i)
            sent = sent || !requests[i].header("authorization").empty();
        EXPECT_EQ(sent, c.resultType == 1);
    }
}

TEST_F(ImageContentLoaderTest, ProxyIsUsedOnlyWhenAsked)
{
    m_server.route("/t.png", picture("tile.png"));
    HttpTestServer proxy;
    // A default handler rather than a route, since a request through a proxy names the full
    // address as its target and not just "/t.png".
    proxy.setDefault([](const HttpTestServer::Request&) { return picture("tile.png"); });
    // Both servers hand out the same tile, so the result is 1 either way and the request counts
    // alone tell which way was taken.
    for (bool useProxy : {false, true})
    {
        SCOPED_TRACE(useProxy ? "proxy asked for" : "proxy filled in but not asked for");
        URLDesc desc(wxString::FromUTF8(at("/t.png")));
        desc.m_isUseProxy = useProxy;
        desc.m_proxyHost = "127.0.0.1";
        desc.m_proxyPort = proxy.port();
        wxVariantHash record;
        wxVariant value;
        value << desc;
        record["url_desc"] = value;
        const size_t direct = m_server.requestCount();
        const size_t viaProxy = proxy.requestCount();
        m_curl.load(record);
        EXPECT_EQ(numberOf(record, "resultType"), 1);
        EXPECT_EQ(proxy.requestCount() - viaProxy, useProxy ? 1u : 0u);
        EXPECT_EQ(m_server.requestCount() - direct, useProxy ? 0u : 1u);
        if (useProxy)
        {
            // Plain HTTP through a proxy carries the absolute address, so the target is the tile's
            // whole URL on m_server, which itself sees no request.
            EXPECT_EQ(proxy.requests().back().target, at("/t.png"));
        }
    }
}

// An empty file gives 3 here, although an empty 200 answer gives 1 in the download test. A missing
// file, an empty path and a folder share the result 5.
TEST(ImageContentLoaderFileTest, FilesBecomeResults)
{
    ContentLoaderBase::registerImageHandlers();
    TempDir dir;
    TempDir::writeText(dir.file("empty.png"), "");
    const struct
    {
        wxString path;
        long imageType;
        long resultType;
    } cases[] = {
        {TileFixtures::path("tile.png"), wxBITMAP_TYPE_PNG, 1},
        {TileFixtures::path("tile.png"), -1, 1},
        {TileFixtures::path("tile.jpg"), wxBITMAP_TYPE_JPEG, 1},
        {TileFixtures::path("tile.gif"), wxBITMAP_TYPE_GIF, 1},
        {TileFixtures::path("tile.bmp"), wxBITMAP_TYPE_BMP, 1},
        {TileFixtures::path("truncated.png"), wxBITMAP_TYPE_PNG, 3},
        {TileFixtures::path("page.html"), wxBITMAP_TYPE_PNG, 3},
        {dir.file("empty.png"), wxBITMAP_TYPE_PNG, 3},
        {dir.file("missing.png"), wxBITMAP_TYPE_PNG, 5},
        {"", wxBITMAP_TYPE_PNG, 5},
        // A folder is no file.
        {dir.path(), wxBITMAP_TYPE_PNG, 5},
    };
    ImageContentLoaderFile loader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        wxVariantHash record;
        record["filepath"] = c.path;
        // As in download(), -1 stands for a record without the key.
        if (c.imageType >= 0)
            record["imagetype"] = c.imageType;
        EXPECT_EQ(loader.load(record), 1);
        EXPECT_EQ(numberOf(record, "resultType"), c.resultType);
        EXPECT_EQ(hasImage(record), c.resultType == 1);
        // The file loader has no HTTP status to report and leaves the key out instead of writing
        // 0.
        EXPECT_EQ(record.find("resultCode"), record.end());
    }
    // No "filepath" at all reads as an empty path.
    wxVariantHash bare;
    loader.load(bare);
    EXPECT_EQ(numberOf(bare, "resultType"), 5);
}

// A malformed address, an empty one and a refused connection end as 4. What arrives but cannot be
// used, such as page.html or a body over the limit, ends as 3.
TEST(ImageContentLoaderURLTest, AddressesBecomeResults)
{
    ContentLoaderBase::registerImageHandlers();
    HttpTestServer server;
    server.route("/tile.png", picture("tile.png"));
    // Were it read whole, the tile would decode.
    HttpTestServer::Response padded = picture("tile.png");
    // The tile comes on top of padding as long as the limit, so the body is over it by the tile's
    // length.
    padded.body += std::string(ImageContentLoaderURL::kMaxImageBytes, '\0');
    server.route("/padded.png", padded);
    const auto fileUrl = [](const char* name) { return wxFileName::FileNameToURL(wxFileName(TileFixtures::path(name))); };
    const struct
    {
        wxString url;
        long resultType;
    } cases[] = {
        {fileUrl("tile.png"), 1},
        {fileUrl("page.html"), 3},
        {"::not an address::", 4},
        {"", 4},
        // Nothing listens on port 1.
        {"http://127.0.0.1:1/tile.png", 4},
        {wxString::FromUTF8(server.baseUrl()) + "/tile.png", 1},
        {wxString::FromUTF8(server.baseUrl()) + "/padded.png", 3},
    };
    ImageContentLoaderURL loader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url.ToStdString());
        wxVariantHash record;
        record["url"] = c.url;
        EXPECT_EQ(loader.load(record), 1);
        EXPECT_EQ(numberOf(record, "resultType"), c.resultType);
        EXPECT_EQ(hasImage(record), c.resultType == 1);
    }
}

namespace
{
// A GIF of one colour table of two entries and the given frames, each of the screen's size
// with a minimal image data run, then the trailer.
std::string gif(unsigned width, unsigned height, int frames = 1, bool trailer = true)
{
    // GIF stores 16-bit numbers low byte first: 8834 is 0x2282 and becomes 82 22. Larger values
    // than 65535 do not fit.
    auto word = [](unsigned value) { return std::string{char(value & 0xFF), char(value >> 8)}; };
    // The lengths given with the literals are needed, as the plain constructor would stop at the
    // first zero byte. 0x80 announces a global colour table, and its zero low bits mean two
    // entries, the six bytes that follow.
    std::string bytes = "GIF89a" + word(width) + word(height) + std::string("\x80\x00\x00", 3) +
                        std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    // A frame takes 15 bytes: 9 for separator, position and size, then a zero for no local colour
    // table, the code size 2, a data block of 2 bytes with its length, and the empty block that
    // ends the data. With 19 bytes before it and the trailer after, a GIF of one frame has 35
    // bytes.
    for (int i = 0; i < frames; ++i)
        bytes += "\x2C" + word(0) + word(0) + word(width) + word(height) + std::string("\x00\x02\x02\x44\x01\x00", 6);
    if (trailer)
        bytes += "\x3B";
    return bytes;
}
}

// The side counts and not the area: 2049 x 1 is refused although it has just 2049 pixels. The 8834
// x 8834 row would unfold 35 bytes into about 78 million pixels.
TEST(GifTileCheckTest, OnlyWholeGifsOfTileSizePass)
{
    const struct
    {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"a 256 x 256 tile", gif(256, 256), true},
        {"the shipped test tile", TileFixtures::bytes("tile.gif"), true},
        {"64 frames of a tile", gif(256, 256, 64), true},
        {"65 frames of a tile", gif(256, 256, 65), false},
        {"a screen of 8834 x 8834 in 35 bytes", gif(8834, 8834), false},
        {"a frame wider than the bound", gif(2049, 1), false},
        {"no trailer", gif(256, 256, 1, false), false},
        {"a PNG", TileFixtures::bytes("tile.png"), false},
        {"nothing", "", false},
    };
    expectTileChecks<GifTileCheck>(cases);
}

TEST(GifTileCheckTest, ATileThatClaimsAHugeGifIsRefusedByTheLoadersWithALogLine)
{
    ContentLoaderBase::registerImageHandlers();
    TempDir dir;
    const wxString path = dir.file("huge.gif");
    TempDir::writeText(path, gif(8834, 8834));
    wxVariantHash record;
    record["filepath"] = path;
    record["imagetype"] = long(wxBITMAP_TYPE_GIF);
    // One capture covers both loads. Their lines are told apart by how they name the tile: by its
    // path for a file, as "a downloaded tile" for the curl loader.
    LogCapture log;
    ImageContentLoaderFile loader;
    EXPECT_EQ(loader.load(record), 1);
    EXPECT_EQ(numberOf(record, "resultType"), 3) << "a tile that does not decode";
    EXPECT_EQ(record.find("image"), record.end());
    EXPECT_EQ(log.countContaining("The GIF map tile " + path + " was not decoded"), 1u);

    HttpTestServer server;
    server.route("/huge.gif", HttpTestServer::text(200, gif(8834, 8834)));
    ImageContentLoaderCurl curl;
    wxVariantHash downloaded = download(server.baseUrl() + "/huge.gif", wxBITMAP_TYPE_GIF);
    curl.load(downloaded);
    EXPECT_EQ(numberOf(downloaded, "resultType"), 3);
    EXPECT_EQ(log.countContaining("The GIF map tile a downloaded tile was not decoded"), 1u);
}

namespace
{
// A BMP file header and a bitmap header of the given size and sides; 24 bits, no pixels.
std::string bmpHeader(uint32_t headerSize, int32_t width, int32_t height)
{
    // Writes the low `bytes` bytes of the value, lowest first: le(256, 2) gives 00 01. A negative
    // side comes in converted to uint32_t, so -256 is written as 00 FF FF FF.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    // 14 bytes of file header and the 4 of the size field put the width at offset 18 in both
    // header forms.
    std::string bytes = "BM" + le(54, 4) + le(0, 4) + le(54, 4) + le(headerSize, 4);
    // The 12-byte form holds each side in 16 bits, so the low two bytes are all that is written of
    // it.
    if (headerSize == 12)
        bytes += le(uint32_t(width), 2) + le(uint32_t(height), 2) + le(1, 2) + le(24, 2);
    else
        bytes += le(uint32_t(width), 4) + le(uint32_t(height), 4) + le(1, 2) + le(24, 2) + std::string(24, '\0');
    return bytes;
}
}

// A negative height is valid and means that the rows run from the top down, so its magnitude is
// what counts; INT32_MIN has no positive counterpart in 32 bits and has to be refused. A negative
// width has no such meaning. In the cut header the height would lie at offsets 22 to 25, so 25
// bytes stop one short of its end.
TEST(BmpTileCheckTest, OnlyBmpsWithinTheSideBoundPass)
{
    const struct
    {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"the shipped test tile", TileFixtures::bytes("tile.bmp"), true},
        {"a 256 x 256 header", bmpHeader(40, 256, 256), true},
        {"stored top row first", bmpHeader(40, 256, -256), true},
        {"the old 12-byte header", bmpHeader(12, 256, 256), true},
        {"the largest side", bmpHeader(40, 2048, 2048), true},
        {"wider than the bound", bmpHeader(40, 2049, 1), false},
        {"30721 x 33215744 in 60 bytes", bmpHeader(40, 30721, 33215744), false},
        {"the lowest height", bmpHeader(40, 16, INT32_MIN), false},
        {"no width", bmpHeader(40, 0, 16), false},
        {"a negative width", bmpHeader(40, -16, 16), false},
        {"a cut header", bmpHeader(40, 256, 256).substr(0, 25), false},
        {"a PNG", TileFixtures::bytes("tile.png"), false},
        {"nothing", "", false},
    };
    expectTileChecks<BmpTileCheck>(cases);
}

// The toolkit's BMP decoder asserts when the claimed image cannot be allocated.
TEST(BmpTileCheckTest, ATileThatClaimsAHugeBmpIsRefusedByTheLoadersWithALogLineAndNoAssertion)
{
    ContentLoaderBase::registerImageHandlers();
    // 54 header bytes and 64 zeros, 118 in all, claim about a million million pixels.
    const std::string huge = bmpHeader(40, 30721, 33215744) + std::string(64, '\0');
    TempDir dir;
    const wxString path = dir.file("huge.bmp");
    TempDir::writeText(path, huge);
    wxVariantHash record;
    record["filepath"] = path;
    record["imagetype"] = long(wxBITMAP_TYPE_BMP);
    LogCapture log;
    ImageContentLoaderFile loader;
    EXPECT_EQ(loader.load(record), 1);
    EXPECT_EQ(numberOf(record, "resultType"), 3) << "a tile that does not decode";
    EXPECT_EQ(record.find("image"), record.end());
    EXPECT_EQ(log.countContaining("The BMP map tile " + path + " was not decoded"), 1u);

    HttpTestServer server;
    server.route("/huge.bmp", HttpTestServer::text(200, huge));
    server.route("/tile.bmp", HttpTestServer::text(200, TileFixtures::bytes("tile.bmp")));
    ImageContentLoaderCurl curl;
    wxVariantHash downloaded = download(server.baseUrl() + "/huge.bmp", wxBITMAP_TYPE_BMP);
    curl.load(downloaded);
    EXPECT_EQ(numberOf(downloaded, "resultType"), 3);
    EXPECT_EQ(log.countContaining("The BMP map tile a downloaded tile was not decoded"), 1u);
    // The good BMP goes through the same loader after the refusal, so the check must neither shut
    // out the whole kind nor leave the loader unusable.
    wxVariantHash good = download(server.baseUrl() + "/tile.bmp", wxBITMAP_TYPE_BMP);
    curl.load(good);
    EXPECT_EQ(numberOf(good, "resultType"), 1);
    EXPECT_TRUE(hasImage(good));
}

namespace
{
// The shipped PNG tile with one more chunk before its end chunk: `length` is what the chunk
// claims, `data` what it holds; a wrong checksum, as the decoder skips such a chunk.
std::string pngWithChunk(uint32_t length, const std::string& data)
{
    std::string bytes = TileFixtures::bytes("tile.png");
    // An end chunk holds no data and so takes 12 bytes: 4 of length, 4 of type and 4 of checksum.
    // The builder relies on it being the last thing in the fixture.
    const size_t end = bytes.size() - 12;
    // PNG lengths are stored high byte first, so 0x60000025 becomes 60 00 00 25.
    std::string chunk{char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    chunk += "tEXt" + data + std::string(4, '\0');
    return bytes.substr(0, end) + chunk + bytes.substr(end);
}

}

TEST(PngTileCheckTest, OnlyPngsWhoseChunksAreWholePass)
{
    const std::string tile = TileFixtures::bytes("tile.png");
    // The explicit length keeps the zero byte, which parts the keyword "a" from the text "bc" in a
    // tEXt chunk.
    const std::string text("a\0bc", 4);
    // The cuts go by offsets. The signature takes 8 bytes and the header chunk's length the next
    // 4, so its type sits at 12 to 15. pngWithChunk(5, text) puts a 16-byte chunk where the
    // 12-byte end chunk began, so the first tile.size() + 4 bytes end right after it: the chunk
    // claims 5 bytes and a checksum, 9 in all, where 8 are left. The same offsets lift the text
    // chunk out to set it before the header.
    const struct
    {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"the shipped test tile", tile, true},
        {"a whole text chunk", pngWithChunk(4, text), true},
        {"bytes after the end chunk", tile + std::string(100, '\0'), true},
        {"a text chunk that claims 1.6 GB in 300 bytes", pngWithChunk(0x60000025u, "date"), false},
        {"a chunk one byte longer than the file", pngWithChunk(5, text).substr(0, tile.size() + 4), false},
        {"no end chunk", tile.substr(0, tile.size() - 12), false},
        {"a chunk type that is no word", tile.substr(0, 12) + "\x89HDR" + tile.substr(16), false},
        {"a header that declares the largest side", TileFixtures::pngSides(2048, 2048), true},
        {"a header that declares 60000 x 60000 pixels", TileFixtures::pngSides(60000, 60000), false},
        {"a header one pixel wider than the bound", TileFixtures::pngSides(2049, 1), false},
        {"a header without a width", TileFixtures::pngSides(0, 256), false},
        {"a text chunk before the header", pngWithChunk(4, text).substr(0, 8) +
                                               pngWithChunk(4, text).substr(tile.size() - 12, 16) + tile.substr(8),
         false},
        {"the signature alone", tile.substr(0, 8), false},
        {"a GIF", TileFixtures::bytes("tile.gif"), false},
        {"nothing", "", false},
    };
    expectTileChecks<PngTileCheck>(cases);
}

// The toolkit's PNG decoder reads such a chunk for seconds into gigabytes of memory.
TEST(PngTileCheckTest, ATileWithAChunkLongerThanTheFileIsRefusedByEachLoaderWithALogLine)
{
    ContentLoaderBase::registerImageHandlers();
    const std::string hostile = pngWithChunk(0x60000025u, "date");
    TempDir dir;
    const wxString path = dir.file("long.png");
    TempDir::writeText(path, hostile);
    LogCapture log;
    // One time limit spans the loads by all three loaders; a steady clock is used because changes
    // to the system time cannot move it.
    const auto started = std::chrono::steady_clock::now();

    wxVariantHash fromFile;
    fromFile["filepath"] = path;
    ImageContentLoaderFile file;
    EXPECT_EQ(file.load(fromFile), 1);
    EXPECT_EQ(numberOf(fromFile, "resultType"), 3) << "a tile that does not decode";
    EXPECT_EQ(fromFile.find("image"), fromFile.end());
    EXPECT_EQ(log.countContaining("The PNG map tile " + path + " was not decoded: its chunk \"tEXt\" claims"), 1u);

    // Neither this record nor the one above names an image type, so the check has to work with the
    // default type too.
    wxVariantHash fromUrl;
    fromUrl["url"] = wxFileName::FileNameToURL(wxFileName(path));
    ImageContentLoaderURL url;
    EXPECT_EQ(url.load(fromUrl), 1);
    EXPECT_EQ(numberOf(fromUrl, "resultType"), 3);

    HttpTestServer server;
    server.route("/long.png", HttpTestServer::text(200, hostile));
    // The control: an extra chunk with its true length of 4 still decodes, so it is the claimed
    // length that gets the other tile refused.
    server.route("/tile.png", HttpTestServer::text(200, pngWithChunk(4, std::string("a\0bc", 4))));
    ImageContentLoaderCurl curl;
    wxVariantHash downloaded = download(server.baseUrl() + "/long.png", wxBITMAP_TYPE_PNG);
    curl.load(downloaded);
    EXPECT_EQ(numberOf(downloaded, "resultType"), 3);
    EXPECT_EQ(log.countContaining("The PNG map tile a downloaded tile was not decoded"), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));

    wxVariantHash good = download(server.baseUrl() + "/tile.png", wxBITMAP_TYPE_PNG);
    curl.load(good);
    EXPECT_EQ(numberOf(good, "resultType"), 1);
    EXPECT_TRUE(hasImage(good));
}

TEST(JpegTileCheckTest, OnlyJpegsThatDeclareTileSidesBeforeTheirPicturePass)
{
    // The cut points 158, 100 and 283 used below fit the segment layout of the present tile.jpg,
    // so replacing that fixture means finding them again. The first two bytes, kept in the last
    // cut, are the start marker of a JPEG.
    const std::string tile = TileFixtures::bytes("tile.jpg");
    // 60000 still fits the 16-bit side fields of a JPEG, so the format allows such a picture and
    // the bound has to stop it.
    const struct
    {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"the shipped test tile", tile, true},
        {"the largest side", TileFixtures::jpegSides(2048, 2048), true},
        {"60000 x 60000 pixels in a tile of 700 bytes", TileFixtures::jpegSides(60000, 60000), false},
        {"one pixel wider than the bound", TileFixtures::jpegSides(2049, 16), false},
        {"no height", TileFixtures::jpegSides(16, 0), false},
        {"cut before its frame header", tile.substr(0, 158), false},
        {"a table segment longer than the file", tile.substr(0, 100), false},
        {"the picture data before a frame header", tile.substr(0, 2) + tile.substr(283), false},
        {"a PNG", TileFixtures::bytes("tile.png"), false},
        {"nothing", "", false},
    };
    expectTileChecks<JpegTileCheck>(cases);
}

// The toolkit's decoders allocate the declared picture before they read it: gigabytes for a
// tile of a few hundred bytes. Each is refused before, and the record says why in words.
TEST(DeclaredSidesTileTest, ADownloadedTileThatDeclaresHugeSidesIsRefusedWithItsReason)
{
    ContentLoaderBase::registerImageHandlers();
    // At 3 bytes a pixel, 60000 x 60000 would take 10.8 GB. "/any.jpg" leaves the kind to be found
    // from the bytes, and its refusal still has to name JPEG. A null refusal marks the tile that
    // has to load.
    const struct
    {
        const char* path;
        std::string bytes;
        long imageType;
        const char* refusal;
    } cases[] = {
        {"/huge.png", TileFixtures::pngSides(60000, 60000), wxBITMAP_TYPE_PNG,
         "The PNG map tile was not used: it declares 60000 x 60000 pixels, more than 2048 x 2048 or none."},
        {"/huge.jpg", TileFixtures::jpegSides(60000, 60000), wxBITMAP_TYPE_JPEG,
         "The JPEG map tile was not used: it declares 60000 x 60000 pixels, more than 2048 x 2048 or none."},
        {"/any.jpg", TileFixtures::jpegSides(60000, 60000), wxBITMAP_TYPE_ANY,
         "The JPEG map tile was not used: it declares 60000 x 60000 pixels, more than 2048 x 2048 or none."},
        {"/tile.jpg", TileFixtures::bytes("tile.jpg"), wxBITMAP_TYPE_JPEG, nullptr},
    };
    HttpTestServer server;
    for (const auto& c : cases)
        server.route(c.path, HttpTestServer::text(200, c.bytes));
    ImageContentLoaderCurl curl;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // A capture for each case, so that the count of 1 below belongs to this tile and not to
        // one before it.
        LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        wxVariantHash record = download(server.baseUrl() + c.path, c.imageType);
        EXPECT_EQ(curl.load(record), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_EQ(numberOf(record, "resultType"), c.refusal ? 3 : 1);
        EXPECT_EQ(hasImage(record), c.refusal == nullptr);
        // The reason is there for a refused tile and the key is absent for a good one, so a reader
        // can go by its presence.
        const auto said = record.find(ContentLoaderBase::kRefusalKey);
        if (c.refusal)
        {
            // An assertion that ends the test, as the iterator is dereferenced next.
            ASSERT_NE(said, record.end());
            EXPECT_EQ(said->second.GetString(), c.refusal);
            EXPECT_EQ(log.countContaining(" map tile a downloaded tile was not decoded: it declares 60000 x 60000"),
                      1u);
        }
        else
            EXPECT_EQ(said, record.end());
    }
}

// A layer may name any type; the toolkit then picks the decoder by the first bytes, and the
// check of that kind still comes first.
TEST(AnyTypeTileTest, EachKindIsCheckedAsItsBytesShowAndGoodTilesOfEveryKindDecode)
{
    ContentLoaderBase::registerImageHandlers();
    // refusedAs is the start of the expected log line, or null for a tile that has to load.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refusedAs;
    } cases[] = {
        {"tile.png", TileFixtures::bytes("tile.png"), nullptr},
        {"tile.gif", TileFixtures::bytes("tile.gif"), nullptr},
        {"tile.bmp", TileFixtures::bytes("tile.bmp"), nullptr},
        {"tile.jpg", TileFixtures::bytes("tile.jpg"), nullptr},
        {"long.png", pngWithChunk(0x60000025u, "date"), "The PNG"},
        {"huge.gif", gif(8834, 8834), "The GIF"},
        {"huge.bmp", bmpHeader(40, 30721, 33215744) + std::string(64, '\0'), "The BMP"},
        {"sides.png", TileFixtures::pngSides(60000, 60000), "The PNG"},
        {"sides.jpg", TileFixtures::jpegSides(60000, 60000), "The JPEG"},
    };
    TempDir dir;
    ImageContentLoaderFile loader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = dir.file(c.name);
        TempDir::writeText(path, c.bytes);
        wxVariantHash record;
        record["filepath"] = path;
        record["imagetype"] = long(wxBITMAP_TYPE_ANY);
        LogCapture log;
        EXPECT_EQ(loader.load(record), 1);
        EXPECT_EQ(numberOf(record, "resultType"), c.refusedAs ? 3 : 1);
        EXPECT_EQ(hasImage(record), c.refusedAs == nullptr);
        // Counts refusals of this path whatever kind they name. With the check on refusedAs below,
        // it shows that one line was written and that it names the right kind: a GIF line for
        // huge.bmp would pass here and fail there.
        const size_t lines = log.countContaining(" map tile " + path + " was not decoded");
        EXPECT_EQ(lines, c.refusedAs ? 1u : 0u);
        if (c.refusedAs)
        {
            EXPECT_EQ(log.countContaining(wxString(c.refusedAs) + " map tile " + path), 1u);
        }
    }
}
