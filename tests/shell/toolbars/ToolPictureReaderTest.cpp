#include "shell/toolbars/ToolPictureReader.h"

#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace
{
// The program registers its image handlers before any tool bar.
void registerPng()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

wxString shippedPath(const char* name)
{
    return wxString(TestPaths::programDir()) + "/graphics/icons/" + name;
}

// The shipped picture as a bar of the width shows it: scaled bicubic unless it has the width.
wxImage onTheSpot(const char* name, int width)
{
    wxLogNull quiet;
    wxImage image(shippedPath(name), wxBITMAP_TYPE_PNG);
    return image.GetWidth() == width ? image : image.Scale(width, width, wxIMAGE_QUALITY_BICUBIC);
}

long long modifiedMs(const wxString& path)
{
    return wxFileName(path).GetModificationTime().GetValue().GetValue();
}

struct ReadCase
{
    const char* file;
    int width;
};

const ReadCase kReadCases[] = {
    {"tbInputEcu48.png", 24},      {"tbInputEcu48.png", 32}, {"tbInputEcu48.png", 48},
    {"tbRead48-active.png", 24},   {"tbGaugeGroup48-off.png", 24}, {"tbEcuState48-offline.png", 16},
    {"check-48-red-broken.png", 24},
};
} // namespace

TEST(ToolPictureReaderTest, PicturesReadAheadAreTheOnesReadOnTheSpotEachHandedOverOnce)
{
    registerPng();
    std::vector<ToolPictureReader::Request> requests;
    for (const ReadCase& c : kReadCases)
        requests.push_back({shippedPath(c.file), wxSize(c.width, c.width)});
    // Asked twice, read once.
    requests.push_back({shippedPath("tbInputEcu48.png"), wxSize(24, 24)});
    requests.push_back({shippedPath("no-such-picture48.png"), wxSize(24, 24)});
    ToolPictureReader reader(requests);
    ASSERT_TRUE(EventPump::until([&] { return reader.finished(); }, 20000));

    for (const ReadCase& c : kReadCases)
    {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.width);
        const wxSize size(c.width, c.width);
        wxImage image;
        long long stamp = 0;
        ASSERT_TRUE(reader.take(shippedPath(c.file), size, image, stamp));
        EXPECT_TRUE(samePicture(image, onTheSpot(c.file, c.width)));
        EXPECT_TRUE(samePicture(ToolPictureReader::readScaled(shippedPath(c.file), size), image));
        EXPECT_EQ(stamp, modifiedMs(shippedPath(c.file)));
        EXPECT_FALSE(reader.take(shippedPath(c.file), size, image, stamp)) << "handed over once";
    }
    wxImage image;
    long long stamp = 0;
    EXPECT_FALSE(reader.take(shippedPath("no-such-picture48.png"), wxSize(24, 24), image, stamp));
    EXPECT_FALSE(reader.take(shippedPath("tbInputEcu48.png"), wxSize(20, 20), image, stamp)) << "never asked for";
    EXPECT_FALSE(ToolPictureReader::readScaled(shippedPath("no-such-picture48.png"), wxSize(24, 24)).IsOk());
    EXPECT_FALSE(ToolPictureReader::readScaled(shippedPath("tbInputEcu48.png"), wxSize(0, 0)).IsOk());
    EXPECT_EQ(ToolPictureReader::fileStamp(shippedPath("no-such-picture48.png")), -1);
}

TEST(ToolPictureReaderTest, TakenWhileTheWorkerReadsEachIsTheRightPictureOrLeftToTheCaller)
{
    registerPng();
    // Enough pictures that the main thread overtakes the worker somewhere along the list.
    std::vector<ToolPictureReader::Request> requests;
    for (int width = 8; width <= 120; ++width)
        for (const ReadCase& c : kReadCases)
            requests.push_back({shippedPath(c.file), wxSize(width, width)});
    ToolPictureReader reader(requests);
    int taken = 0;
    int left = 0;
    for (const ToolPictureReader::Request& request : requests)
    {
        wxImage image;
        long long stamp = 0;
        if (!reader.take(request.path, request.size, image, stamp))
        {
            ++left;
            continue;
        }
        ++taken;
        if (!samePicture(image, ToolPictureReader::readScaled(request.path, request.size)))
            ADD_FAILURE() << request.path << " at " << request.size.GetWidth();
    }
    EXPECT_EQ(taken + left, static_cast<int>(requests.size()));
    EXPECT_TRUE(reader.finished()) << "nothing is left once every picture was asked for";
}

TEST(ToolPictureReaderTest, ADroppedReaderStopsAfterThePictureInHand)
{
    std::vector<ToolPictureReader::Request> requests;
    for (int width = 8; width <= 256; ++width)
        requests.push_back({shippedPath("tbInputEcu48.png"), wxSize(width, width)});
    auto reader = std::make_unique<ToolPictureReader>(requests);
    std::future<void> dropped = std::async(std::launch::async, [&reader] { reader.reset(); });
    EXPECT_EQ(dropped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    dropped.wait();
}
