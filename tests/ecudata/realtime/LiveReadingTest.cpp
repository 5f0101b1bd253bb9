// The one way a viewer reads a live channel out of a push, and a walk over every viewer of the
// program's sources that holds them to it.
#include "ecudata/realtime/LiveReading.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <regex>
#include <string>

namespace
{
const double kNone = LiveValue::kNone;

// The body of the function whose opening brace is at the place, braces counted.
std::string bodyAt(const std::string& text, size_t brace)
{
    int depth = 0;
    for (size_t i = brace; i < text.size(); ++i)
    {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return text.substr(brace, i - brace + 1);
    }
    return text.substr(brace);
}

// Every viewer's refresh of the sources: the class, and whether its body reads the pushed map
// by itself (a look-up, an index, an iteration) rather than through LiveReading.
std::map<std::string, bool> viewerReads()
{
    std::map<std::string, bool> found;
    wxArrayString files;
    wxDir::GetAllFiles(TestPaths::source("/src"), &files, "*.cpp");
    const std::regex definition(R"((\w+)::refresh\(DoubleHash\s*\*\s*(\w*)\)\s*\{)");
    for (const wxString& path : files)
    {
        wxFFile file(path, "rb");
        wxString content;
        if (!file.IsOpened() || !file.ReadAll(&content))
            continue;
        const std::string text = content.ToStdString();
        for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
        {
            const std::string viewer = (*it)[1];
            const std::string param = (*it)[2];
            const std::string body = bodyAt(text, static_cast<size_t>(it->position(0) + it->length(0) - 1));
            bool raw = false;
            if (!param.empty())
            {
                const std::regex lookUp("\\b" + param + R"(\s*->\s*(find|at|begin|count|operator)\b)");
                const std::regex index(R"(\(\s*\*\s*)" + param + R"(\s*\)\s*[\[.])");
                const std::regex walk(R"(:\s*\*\s*)" + param + R"(\s*\))");
                raw = std::regex_search(body, lookUp) || std::regex_search(body, index) ||
                      std::regex_search(body, walk);
            }
            found[viewer] = found[viewer] || raw;
        }
    }
    return found;
}
} // namespace

TEST(LiveReadingTest, AReadingIsLiveOrTheMarkAndAnAbsentNameLeavesWhatTheViewerHas)
{
    DoubleHash values;
    values["rpm"] = 3190.0;
    values["zero"] = 0.0;
    values["negative"] = -40.0;
    values["withdrawn"] = kNone;
    values["belowTheMark"] = -2e6;
    const struct
    {
        const char* name;
        bool carried;
        double reading;
    } cases[] = {{"rpm", true, 3190.0},       {"zero", true, 0.0},          {"negative", true, -40.0},
                 {"withdrawn", true, kNone}, {"belowTheMark", true, kNone}, {"absent", false, 12.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        double held = 12.5;
        EXPECT_EQ(LiveReading::read(&values, c.name, held), c.carried);
        EXPECT_EQ(held, c.reading);
        EXPECT_EQ(LiveReading::value(&values, c.name), c.carried ? c.reading : kNone);
        EXPECT_EQ(LiveReading::isLive(&values, c.name), c.carried && c.reading > kNone);

        // A name the push lacks is left in it with 0 for the viewers after; a present one stays.
        DoubleHash added = values;
        EXPECT_EQ(LiveReading::valueOrAdded(&added, c.name), c.carried ? c.reading : 0.0);
        EXPECT_EQ(added.count(c.name), 1u);
        EXPECT_EQ(added[c.name], c.carried ? values[c.name] : 0.0);

        LiveReading::Slot slot;
        double slotHeld = 12.5;
        EXPECT_EQ(slot.read(values, c.name, slotHeld), c.carried);
        EXPECT_EQ(slotHeld, c.reading);
    }
    double held = 1.0;
    EXPECT_FALSE(LiveReading::read(nullptr, "rpm", held));
    EXPECT_EQ(held, 1.0);
}

// A slot that holds an entry sees the map's later writes, and a source lost after it was held.
TEST(LiveReadingTest, ASlotFollowsTheEntryItHolds)
{
    DoubleHash values;
    values["course"] = 90.0;
    LiveReading::Slot slot;
    double held = 0.0;
    ASSERT_TRUE(slot.read(values, "course", held));
    EXPECT_EQ(held, 90.0);
    values["course"] = kNone - 1.0;
    ASSERT_TRUE(slot.read(values, "course", held));
    EXPECT_EQ(held, kNone);
    values.erase("course");
    EXPECT_FALSE(slot.read(values, "course", held));
}

// Every viewer of the program reads the values pushed to it through LiveReading, so that a
// new viewer cannot show a lost source's value as live by reading the map its own way.
TEST(LiveReadingTest, EveryViewerReadsThePushedValuesThroughTheOnePlace)
{
    const std::map<std::string, bool> viewers = viewerReads();
    ASSERT_GT(viewers.size(), 20u) << "the viewers of " << TestPaths::source("/src") << " were not found";
    for (const char* routed : {"QuorWidgetBase", "TableEditor", "CurveEditor", "InterpolationWidget", "GPSRouteGauge",
                               "TPSCalibrationWizard", "WBO2CalibrationDialog", "MultiValueGraph", "IACControl",
                               "AIMDisplayPanel", "Quor2DHistogramWidget", "GridByTime", "WriteInFileByTime"})
        EXPECT_EQ(viewers.count(routed), 1u) << routed << " not found among the viewers";
    for (const auto& viewer : viewers)
    {
        SCOPED_TRACE(viewer.first);
        EXPECT_FALSE(viewer.second) << "reads the pushed map by itself, not through LiveReading";
    }
}
