#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "viewers/loggraph/NumValueBoxes.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>

// Every text of the log graph read back from what the graph drew, on a graph as large as a
// maximised main window leaves it on a 1280x800 and a 1920x1080 screen, with both shipped
// themes and the shipped profile: at least 9 px high and 4.5:1 against what lies behind it.

namespace
{
// The relative-luminance contrast of two colours, reckoned here: (L1 + 0.05) / (L2 + 0.05).
double luminance(const wxColour& colour)
{
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
}

double contrast(const wxColour& a, const wxColour& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text as its pixels show it: the background is the area's commonest colour, the ink every
// pixel that stands out from it. Its lines are the bands of rows with ink, the colour of the
// text the ink pixel that stands out most (a fully covered one).
struct ShownText
{
    wxColour background;
    wxColour text;
    std::vector<int> lineHeights;
    bool found() const { return !lineHeights.empty(); }
    int lowestLine() const { return *std::min_element(lineHeights.begin(), lineHeights.end()); }
    double ratio() const { return contrast(text, background); }
};

wxColour shownAt(const wxImage& image, int x, int y, const wxColour& under)
{
    if (!image.HasAlpha())
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    const double a = image.GetAlpha(x, y) / 255.0;
    const auto blend = [a](unsigned char top, unsigned char below) {
        return static_cast<unsigned char>(std::lround(top * a + below * (1 - a)));
    };
    return wxColour(blend(image.GetRed(x, y), under.Red()), blend(image.GetGreen(x, y), under.Green()),
                    blend(image.GetBlue(x, y), under.Blue()));
}

// under: what a picture with alpha lies on. framed: bands that reach the top or the bottom
// of the area are a frame's (a border, a tip's pointer), not lines of the text.
ShownText readText(const wxImage& image, const wxRect& area, const wxColour& under, bool framed = false)
{
    ShownText shown;
    const wxRect within = area.Intersect(wxRect(image.GetSize()));
    if (within.IsEmpty())
        return shown;
    std::map<unsigned long, int> counts;
    for (int y = within.y; y <= within.GetBottom(); ++y)
        for (int x = within.x; x <= within.GetRight(); ++x)
            ++counts[shownAt(image, x, y, under).GetRGB()];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    shown.background.SetRGB(static_cast<wxUint32>(commonest->first));
    double best = 1.0;
    int bandTop = -1;
    for (int y = within.y; y <= within.GetBottom() + 1; ++y)
    {
        bool ink = false;
        for (int x = within.x; y <= within.GetBottom() && x <= within.GetRight(); ++x)
        {
            const wxColour pixel = shownAt(image, x, y, under);
            const double r = contrast(pixel, shown.background);
            if (r < 1.5)
                continue;
            ink = true;
            if (r > best)
            {
                best = r;
                shown.text = pixel;
            }
        }
        if (ink && bandTop < 0)
            bandTop = y;
        if (!ink && bandTop >= 0)
        {
            if (!framed || (bandTop > within.y && y <= within.GetBottom()))
                shown.lineHeights.push_back(y - bandTop);
            bandTop = -1;
        }
    }
    return shown;
}

struct WindowSize
{
    const char* what;
    int width;
    int height;
};

// What a maximised main window leaves its log graph page, less the menu, tool and status bars
// and the page tabs.
const WindowSize kSizes[] = {{"1280x800 maximised", 1272, 650}, {"1920x1080 maximised", 1912, 930}};

struct ShippedTheme
{
    const char* what;
    const char* id;
};
const ShippedTheme kThemes[] = {{"the shipped dark theme", "1"}, {"the shipped light theme", "2"}};

// The shipped profile's symbols with the titles the descriptor store gives them.
const std::pair<const char*, const char*> kSymbols[] = {
    {"rpm", "Engine speed"}, {"throttle", "Throttle"}, {"map", "MAP"},          {"clt", "Coolant"},
    {"mat", "Air temp"},     {"lambda", "Lambda"},     {"egoCorr", "EGO corr"}, {"pw", "Pulse width"}};

class GraphTextTest : public MultiValueGraphFixture
{
protected:
    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        for (const auto& symbol : kSymbols)
        {
            m_store->setSymbolRecord({"engine", symbol.first, symbol.second, "Engine"});
            m_store->fields[{symbol.first, "numformat"}] = wxString("%.1f");
            m_store->fields[{symbol.first, "unit"}] = wxString("u");
        }
        fillLog(900, [](int i) { return i * 0.1; });
    }

    // n records of every shipped symbol, their times in seconds from timeOf.
    void fillLog(int n, const std::function<double(int)>& timeOf)
    {
        m_log.records.clear();
        for (int i = 0; i < n; ++i)
        {
            DoubleHash record;
            record["rtidx"] = i;
            record["time"] = timeOf(i);
            double value = 10.0 + i % 50;
            for (const auto& symbol : kSymbols)
                record[symbol.first] = value++;
            m_log.records.push_back(record);
        }
    }

    MultiValueGraph* shownGraph(const WindowSize& size, const char* themeId)
    {
        m_width = size.width;
        m_height = size.height;
        m_frame->SetClientSize(size.width, size.height);
        MultiValueGraph* graph = makeGraph(0, "1", themeId);
        graph->InitGauge();
        graph->Show();
        EventPump::forMs(100);
        return graph;
    }

    wxColour backgroundOf(const char* themeId)
    {
        return theme(std::atoi(themeId))->getColour("bgcolor", wxNullColour);
    }

    static wxImage layer(MultiValueGraph* graph, int id)
    {
        wxBitmap* bitmap = graph->getLayerBitmap(id);
        return bitmap != nullptr ? bitmap->ConvertToImage() : wxImage();
    }

    static void expectReadable(const ShownText& shown, const wxString& what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(shown.found());
        EXPECT_GE(shown.lowestLine(), 9);
        EXPECT_GE(shown.ratio(), 4.5) << shown.text.GetAsString(wxC2S_HTML_SYNTAX) << " on "
                                      << shown.background.GetAsString(wxC2S_HTML_SYNTAX);
    }
};
} // namespace

// Titles and scale labels in the lanes, the caption, the ruler's times, the value boxes with and
// without their statistics lines, the time box, the status line's items and the hover tip.
TEST_F(GraphTextTest, EveryTextStandsNinePixelsHighAndReadsOnWhatLiesBehindIt)
{
    for (const WindowSize& size : kSizes)
        for (const ShippedTheme& shipped : kThemes)
        {
            SCOPED_TRACE(std::string(size.what) + ", " + shipped.what);
            MultiValueGraph* graph = shownGraph(size, shipped.id);
            ASSERT_TRUE(graph->isInitialized());
            const wxColour background = backgroundOf(shipped.id);
            ASSERT_TRUE(background.IsOk());

            const wxImage backdrop = layer(graph, MultiValueGraph::LAYER_BACKDROP);
            ASSERT_TRUE(backdrop.IsOk());
            ASSERT_GE(graph->m_symbolTitleRegions.size(), 5u);
            for (const auto& title : graph->m_symbolTitleRegions)
            {
                // The region ends at the baseline; descenders go below it.
                wxRect area = title.second.GetBox();
                area.height += 6;
                expectReadable(readText(backdrop, area, background), "title of " + title.first);
            }
            // The scale labels at the right of the lanes, under the lane's band or above the next.
            const MultiGraphProfile* profile = graph->getProfile();
            ASSERT_NE(profile, nullptr);
            const int nodes = static_cast<int>(profile->nodes.size());
            const int laneHeight =
                (m_height - graph->topReserve() - graph->bottomReserve() - graph->m_cellSeparator) / nodes;
            const int cs = graph->m_cellSeparator;
            int limits = 0;
            for (int i = 0; i < nodes; ++i)
                for (size_t j = 0; j < profile->nodes[i].symbols.size(); ++j)
                {
                    const wxVariantHash& symbol = profile->nodes[i].symbols[j];
                    const wxString name = symbol.find("name")->second.GetString();
                    const int laneTop = graph->topReserve() + i * laneHeight;
                    const int limitX = m_width - static_cast<int>(j + 1) * (m_width / 16);
                    if (symbol.find("limit_max") != symbol.end())
                    {
                        ++limits;
                        const wxRect area(limitX - 2, laneTop + cs, m_width / 16, 14);
                        expectReadable(readText(backdrop, area, background), "upper limit of " + name);
                    }
                    if (symbol.find("limit_min") != symbol.end())
                    {
                        ++limits;
                        const wxRect area(limitX - 2, laneTop + laneHeight - 18, m_width / 16, 17);
                        expectReadable(readText(backdrop, area, background), "lower limit of " + name);
                    }
                }
            EXPECT_GE(limits, 1);
            expectReadable(
                readText(backdrop, wxRect(0, 0, graph->m_captionTextWidth + 5, graph->m_captionSize), background),
                "caption");

            graph->drawTimeRuler();
            const wxImage ruler = layer(graph, MultiValueGraph::LAYER_TIME_RULER);
            ASSERT_GE(graph->m_timeRulerLabelRects.size(), 3u);
            for (const wxRect& label : graph->m_timeRulerLabelRects)
                expectReadable(readText(ruler, wxRect(label.x - 1, 0, label.width + 2, 13), background),
                               wxString::Format("time label at x %i", label.x));

            // Value boxes, first plain, then with the statistics lines to the right.
            graph->m_cursorIdx = graph->m_columns[graph->m_columns.size() / 2]->recordIndex;
            graph->refreshValueBoxes(false, true);
            std::map<wxString, int> plainWidths;
            for (const auto& box : graph->m_valueBoxes)
            {
                ASSERT_NE(box.second->getBitmap(), nullptr) << box.first;
                const wxImage image = box.second->getBitmap()->ConvertToImage();
                plainWidths[box.first] = image.GetWidth();
                expectReadable(readText(image, wxRect(image.GetSize()), background), "value of " + box.first);
            }
            for (const auto& symbol : kSymbols)
            {
                graph->m_symbolStats[symbol.first]["max"] = 4321.5;
                graph->m_symbolStats[symbol.first]["min"] = 12.5;
            }
            graph->refreshValueBoxes(false, true);
            for (const auto& box : graph->m_valueBoxes)
            {
                const wxImage image = box.second->getBitmap()->ConvertToImage();
                const int plain = plainWidths[box.first];
                ASSERT_GT(image.GetWidth(), plain + 10) << box.first;
                const ShownText lines =
                    readText(image, wxRect(plain, 0, image.GetWidth() - plain, image.GetHeight()), background);
                EXPECT_EQ(lines.lineHeights.size(), 2u) << box.first;
                expectReadable(lines, "statistics of " + box.first);
            }

            ASSERT_NE(graph->getTimeBox()->getBitmap(true), nullptr);
            const wxImage timeBox = graph->getTimeBox()->getBitmap(true)->ConvertToImage();
            expectReadable(readText(timeBox, wxRect(timeBox.GetSize()), background), "time box");

            // The status line painted as the window paints it, over the graph's background.
            AggStatusLine* status = graph->getStatusBar();
            graph->m_selectionIdx = graph->m_cursorIdx - 20;
            graph->updateSelectionInfo();
            ASSERT_EQ(status->getItemStyle("time_selected"), "enabled");
            wxBitmap painted(m_width, m_height, 24);
            {
                wxMemoryDC dc(painted);
                dc.SetBackground(wxBrush(background));
                dc.Clear();
                status->paint(dc);
            }
            const wxImage line = painted.ConvertToImage();
            ASSERT_FALSE(status->getItemText("magnify").empty());
            expectReadable(readText(line, status->getItemRect("magnify").Deflate(3, 0), background, true),
                           "status: " + status->getItemText("magnify"));
            expectReadable(readText(line, status->getItemRect("time_selected").Deflate(3, 0), background, true),
                           "status: " + status->getItemText("time_selected"));
            graph->m_selectionIdx = -1;
            graph->updateSelectionInfo();
            ASSERT_EQ(status->getItemStyle("time_selected"), "disabled");
            {
                wxMemoryDC dc(painted);
                dc.SetBackground(wxBrush(background));
                dc.Clear();
                status->paint(dc);
            }
            const wxRect none = status->getItemRect("time_selected").Deflate(3, 0);
            expectReadable(readText(painted.ConvertToImage(), none, background, true),
                           "status: " + status->getItemText("time_selected"));

            // The hover tip: two lines inside its frame.
            graph->updateHoverToolTip(graph->m_cursorIdx);
            const wxImage tip = layer(graph, MultiValueGraph::LAYER_TOOL_TIP);
            ASSERT_TRUE(tip.IsOk());
            const ShownText tipText = readText(tip, wxRect(tip.GetSize()).Deflate(5, 0), background, true);
            EXPECT_EQ(tipText.lineHeights.size(), 2u);
            expectReadable(tipText, "hover tip");
            graph->Destroy();
        }
}

// The red notice of a log too short to draw reads on the light theme as well.
TEST_F(GraphTextTest, TheTooShortLogNoticeReadsOnEitherTheme)
{
    fillLog(3, [](int i) { return i * 0.1; });
    for (const ShippedTheme& shipped : kThemes)
    {
        SCOPED_TRACE(shipped.what);
        MultiValueGraph* graph = shownGraph(kSizes[0], shipped.id);
        const wxImage backdrop = layer(graph, MultiValueGraph::LAYER_BACKDROP);
        ASSERT_TRUE(backdrop.IsOk());
        const wxColour background = backgroundOf(shipped.id);
        const ShownText notice = readText(backdrop, wxRect(0, m_height / 2 - 20, m_width, 26), background);
        expectReadable(notice, "notice");
        // Still a red.
        EXPECT_GT(notice.text.Red(), notice.text.Green() + 60);
        graph->Destroy();
    }
}

// Crowded rulers: records that share a time stamp, and a log paused for minutes, put several
// ticks at one place. The labels drawn never touch one another, and some are drawn (where
// nearly all the ticks fall in the pause, they stand at its end under one label).
TEST_F(GraphTextTest, TimeRulerLabelsNeverOverlapWhereTicksCrowd)
{
    const struct
    {
        const char* what;
        int records;
        std::function<double(int)> timeOf;
        int magnify;
        int resolution;
        int first;
        size_t fewestLabels;
    } cases[] = {
        {"a time channel in whole seconds, ten records a second, magnified 13 times", 6000,
         [](int i) { return std::floor(i / 10.0); }, 13, 1, 3000, 3},
        {"a time channel in whole seconds, the whole log", 6000, [](int i) { return std::floor(i / 10.0); }, 1, 5,
         0, 3},
        {"a log paused for five minutes", 4000, [](int i) { return i * 0.1 + (i >= 2000 ? 300.0 : 0.0); }, 1, 4,
         0, 2},
        {"a log paused for five minutes, magnified", 4000,
         [](int i) { return i * 0.1 + (i >= 2000 ? 300.0 : 0.0); }, 2, 1, 1600, 1},
    };
    for (const WindowSize& size : kSizes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(size.what) + ", " + c.what);
            fillLog(c.records, c.timeOf);
            MultiValueGraph* graph = shownGraph(size, "1");
            ASSERT_TRUE(graph->setMagnifyZoom(c.magnify, c.resolution, false) || graph->m_magnifyRatio == c.magnify);
            graph->scrollTo(c.first);
            graph->drawTimeRuler();
            const std::vector<wxRect>& labels = graph->m_timeRulerLabelRects;
            EXPECT_GE(labels.size(), c.fewestLabels);
            for (size_t i = 0; i < labels.size(); ++i)
            {
                EXPECT_GE(labels[i].x, 0);
                EXPECT_LE(labels[i].GetRight(), m_width);
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].Intersects(labels[j]))
                        << "labels at x " << labels[i].x << " and " << labels[j].x;
            }
            graph->Destroy();
        }
}
