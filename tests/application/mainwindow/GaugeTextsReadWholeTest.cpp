// Every shipped gauge group on the page of the running window, at its default size and
// maximised, on the screen this program's X server has (one program for each screen size, with
// a window manager): every needle and bar is moved through its whole range, with its peak and
// minimum markers at the ends of the scale and a quarter in, and at each step the texts it drew
// (title, value, unit, peak and minimum labels) lie clear of the needle's or the bar's whole
// path, of each other, of the numbers of its scale and of the hub, and every text, the scale's
// numbers and the markers' labels too, in a face whose capitals are 9 pixels high at least; no
// gauge's drawing comes nearer than a few pixels to the page's edges, the window's or the status
// bar, as the page's screenshot shows it. The boxes are the ones the gauges recorded as they drew; a screenshot of
// each page is kept in the program's picture folder for a reader. The throttle calibration's
// gauge, reached by its menu row, is held to the same.
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "viewers/gauges/SegmentDesc.h"
#include "viewers/gauges/ArcBarGauge.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "ecusim/SampleFirmwareEcu.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MenuClicks.h"
#include "support/ScreenInput.h"
#include "support/GroupPagesK5Window.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// A text a gauge drew, by what it is.
struct Text
{
    std::string what;
    wxRect box;
    // The face it was drawn in, where the gauge tells, and how high its capitals must be.
    wxFont font = wxFont();
    int least = 9;
};

// The height of a capital letter's drawn pixels in the face: what the eye reads the text's size by.
int capitalInk(const wxFont& font)
{
    wxBitmap bitmap(200, 200);
    int top = -1;
    int bottom = -1;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText("H", 10, 10);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128)
            {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// Whether the convex polygon and the rectangle share a point: no axis of either separates them.
bool convexMeets(const std::vector<wxPoint>& polygon, const wxRect& rect)
{
    if (polygon.size() < 3)
        return false;
    const double box[4][2] = {{double(rect.x), double(rect.y)},
                              {double(rect.x + rect.width), double(rect.y)},
                              {double(rect.x + rect.width), double(rect.y + rect.height)},
                              {double(rect.x), double(rect.y + rect.height)}};
    const auto apart = [&](double ax, double ay) {
        double lowT = 1e300, highT = -1e300, lowR = 1e300, highR = -1e300;
        for (const wxPoint& p : polygon)
        {
            lowT = std::min(lowT, ax * p.x + ay * p.y);
            highT = std::max(highT, ax * p.x + ay * p.y);
        }
        for (const auto& p : box)
        {
            lowR = std::min(lowR, ax * p[0] + ay * p[1]);
            highR = std::max(highR, ax * p[0] + ay * p[1]);
        }
        return highT < lowR || highR < lowT;
    };
    if (apart(1, 0) || apart(0, 1))
        return false;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const wxPoint& a = polygon[i];
        const wxPoint& b = polygon[(i + 1) % polygon.size()];
        if (apart(-(b.y - a.y), b.x - a.x))
            return false;
    }
    return true;
}

// Whether the rectangle reaches into the disc: its nearest point to the centre lies inside.
bool discMeets(const wxPoint& centre, double radius, const wxRect& rect)
{
    const double x = std::max<double>(rect.x, std::min<double>(centre.x, rect.x + rect.width));
    const double y = std::max<double>(rect.y, std::min<double>(centre.y, rect.y + rect.height));
    return std::hypot(x - centre.x, y - centre.y) < radius;
}

// The pixels of the page's background a gauge's drawing keeps from the page's edges: touching
// them, a bezel or a frame reads as cut by the page.
constexpr int kEdgeBerth = 4;

// The box of the pixels inside `within` that are not the page's black background.
wxRect drawnBox(const wxImage& picture, const wxRect& within)
{
    const wxRect part = within.Intersect(wxRect(picture.GetSize()));
    int left = part.GetRight() + 1, right = -1, top = part.GetBottom() + 1, bottom = -1;
    for (int y = part.GetTop(); y <= part.GetBottom(); ++y)
        for (int x = part.GetLeft(); x <= part.GetRight(); ++x)
            if (std::max({picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)}) > 24)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

std::string boxText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class GaugeTextsReadWholeTest : public GroupPagesK5Window
{
protected:
    // Now and then a low and a high reading, else one between: the needles' peak and minimum
    // labels stand apart from the value, the peaks on numbers of the scales.
    void sweepEngine()
    {
        const auto reading = [&](int low, int high, int mid, uint32_t n) {
            const uint32_t phase = n % 40;
            return phase == 0 ? low : phase == 1 ? high : mid;
        };
        std::vector<std::pair<int, SampleFirmwareEcu::Bytes>> frames;
        for (uint32_t phase = 0; phase < 3; ++phase)
        {
            SampleFirmwareEcu::Bytes data(SampleFirmwareEcu::kRealtimeLength - 2, 0);
            const auto put = [&](const char* name, int value, int size) {
                const int at = firmware.channelOffset(name);
                ASSERT_GE(at, 0) << name;
                if (size == 2)
                {
                    data[size_t(at)] = static_cast<uint8_t>(value >> 8);
                    data[size_t(at) + 1] = static_cast<uint8_t>(value & 0xFF);
                }
                else
                    data[size_t(at)] = static_cast<uint8_t>(value);
            };
            put("rpm", reading(1000, 5000, 3120, phase), 2);
            ASSERT_TRUE(firmware.putChannel(data, "map", reading(50, 200, 96, phase)));
            put("clt", reading(60, 160, 120, phase), 1);  // 20, 120, 80 C
            put("mat", reading(50, 110, 70, phase), 1);   // 10, 70, 30 C
            put("tps", reading(20, 180, 85, phase), 1);   // 10, 90, 42.5 %
            put("afr", 132, 1);
            put("batt", 138, 1);
            put("warmCorr", reading(100, 180, 104, phase), 1);
            put("egoCorr", reading(80, 120, 97, phase), 1);
            frames.emplace_back(int(phase), data);
        }
        persona->megatune().setRealtimeSource([frames](uint32_t n) {
            const uint32_t phase = n % 40;
            return frames[phase < 2 ? phase : 2].second;
        });
    }

    // Every needle with its peaks apart from its value and a live reading between them.
    bool needlesSwept(const char* group) const
    {
        for (QuorWidgetBase* gauge : gaugesOf(group))
            if (auto* needle = dynamic_cast<QuorGaugeAgg*>(gauge))
                if (!needle->isValueValid() || !(needle->getPeakMax() > needle->getValue()) ||
                    !(needle->getPeakMin() < needle->getValue()))
                    return false;
        return true;
    }

    // What a gauge's drawings broke, each told once, the first few shown.
    struct Faults
    {
        std::set<std::string> seen;
        std::vector<std::string> told;
        void add(const std::string& fault)
        {
            if (seen.insert(fault).second)
                told.push_back(fault);
        }
        void expectNone(const std::string& gauge) const
        {
            std::string shown;
            for (size_t i = 0; i < told.size() && i < 8; ++i)
                shown += "\n  " + told[i];
            EXPECT_TRUE(told.empty()) << gauge << ": " << told.size() << " faults, among them:" << shown;
        }
    };

    // Each text whole in the gauge, 9 pixels high at least, its face's capitals as high as it
    // asks, a pixel apart from the others and from the scale's numbers.
    static void checkApart(const std::vector<Text>& texts, const std::vector<wxRect>& numerals, const wxSize& gauge,
                           const std::string& when, Faults& faults)
    {
        const wxRect whole(gauge);
        for (size_t i = 0; i < texts.size(); ++i)
        {
            const Text& text = texts[i];
            if (text.box.IsEmpty())
            {
                faults.add(text.what + " not drawn " + when);
                continue;
            }
            const std::string at = text.what + " at " + boxText(text.box);
            if (!whole.Contains(text.box))
                faults.add(at + " cut by the gauge of " + boxText(whole));
            if (text.box.height < 9)
                faults.add(at + " less than 9 pixels high");
            if (text.font.IsOk())
                if (const int ink = capitalInk(text.font); ink < text.least)
                    faults.add(at + " in a face of " + std::to_string(text.font.GetPointSize()) + " points, its capitals " +
                               std::to_string(ink) + " pixels high");
            // A pixel apart at least: touching texts read as one.
            const wxRect apart = wxRect(text.box).Inflate(1);
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (apart.Intersects(texts[j].box))
                    faults.add(at + " over " + texts[j].what + " at " + boxText(texts[j].box) + " " + when);
            // A marker's label close beside a number of the scale reads as one of them.
            const bool marker = text.what.rfind("peak label", 0) == 0;
            const wxRect berth = wxRect(text.box).Inflate(marker ? 2 : 1);
            for (const wxRect& numeral : numerals)
                if (berth.Intersects(numeral))
                    faults.add(at + (marker ? " beside" : " over") + " a scale number at " + boxText(numeral) + " " +
                               when);
        }
    }

    // A face the gauge drew texts in, read at 9 pixels high.
    static void checkFace(const std::string& what, const wxFont& font, Faults& faults)
    {
        if (!font.IsOk())
            faults.add(what + " drawn in no face the gauge tells");
        else if (const int ink = capitalInk(font); ink < 9)
            faults.add(what + " in a face of " + std::to_string(font.GetPointSize()) + " points, its capitals " +
                       std::to_string(ink) + " pixels high");
    }

    // The whole path of the value's needle: its place at each hundredth of the range.
    static std::vector<std::vector<wxPoint>> needlePath(QuorGaugeAgg* needle, double from, double to)
    {
        std::vector<std::vector<wxPoint>> path;
        wxBitmap bitmap(needle->GetClientSize());
        for (int step = 0; step <= 100; ++step)
        {
            needle->SetValue(from + (to - from) * step / 100.0);
            wxMemoryDC dc(bitmap);
            needle->render(dc);
            path.push_back(needle->getLastPaint().valueNeedle);
        }
        return path;
    }

    // The needle run through its whole range with its markers at the ends of the scale, and
    // between markers a quarter in: at every step its title, value and unit lie off the
    // needle's whole path, and the markers' labels off the path it took between them.
    static void sweepNeedle(QuorGaugeAgg* needle, Faults& faults)
    {
        QUORGaugeDesc* desc = needle->getDescriptor();
        ASSERT_NE(desc, nullptr);
        const double lo = desc->getLo();
        const double hi = desc->getHi();
        const std::vector<std::vector<wxPoint>> whole = needlePath(needle, lo, hi);
        const struct
        {
            const char* name;
            double from;
            double to;
        } runs[] = {{"markers at the ends", 0.0, 1.0}, {"markers a quarter in", 0.25, 0.75}};
        for (const auto& run : runs)
        {
            const double from = lo + (hi - lo) * run.from;
            const double to = lo + (hi - lo) * run.to;
            needle->SetValue(from);
            needle->resetPeaks();
            needle->SetValue(to);
            const std::vector<std::vector<wxPoint>> between = needlePath(needle, from, to);
            bool bothLabels = false;
            wxBitmap bitmap(needle->GetClientSize());
            for (int step = 0; step <= 20; ++step)
            {
                const double value = from + (to - from) * step / 20.0;
                needle->SetValue(value);
                {
                    wxMemoryDC dc(bitmap);
                    needle->render(dc);
                }
                const std::string when = std::string("with ") + run.name + " and the needle at " +
                                         wxString::Format("%g", value).ToStdString();
                const QuorGaugeAgg::PaintRecord& drawn = needle->getLastPaint();
                if (drawn.labels <= 2 || !drawn.title || drawn.titleOnArc)
                {
                    faults.add("no scale or no title on the face " + when);
                    continue;
                }
                const int least = 9;
                std::vector<Text> texts = {{"title", drawn.titleRect, drawn.titleFont, least},
                                           {"value", drawn.valueRect, drawn.valueFont, least}};
                // A scale without a unit draws none.
                if (!needle->unitText().empty())
                    texts.push_back({"unit", drawn.unitRect, drawn.unitFont, least});
                const size_t fixed = texts.size();
                for (size_t i = 0; i < drawn.peakLabelRects.size(); ++i)
                    texts.push_back({"peak label " + drawn.peakLabels[i].ToStdString(), drawn.peakLabelRects[i],
                                     i < drawn.peakLabelFonts.size() ? drawn.peakLabelFonts[i] : wxFont(),
                                     least});
                checkFace("the scale's numbers", drawn.labelFont, faults);
                bothLabels = bothLabels || drawn.peakLabels.size() == 2;
                checkApart(texts, drawn.labelRects, needle->GetClientSize(), when, faults);
                for (size_t i = 0; i < texts.size(); ++i)
                {
                    const Text& text = texts[i];
                    if (text.box.IsEmpty())
                        continue;
                    const std::string at = text.what + " at " + boxText(text.box);
                    if (discMeets(drawn.hubCentre, drawn.hubRadius, text.box))
                        faults.add(at + " on the hub of radius " + std::to_string(drawn.hubRadius));
                    const auto& path = i < fixed ? whole : between;
                    for (const std::vector<wxPoint>& place : path)
                        if (convexMeets(place, text.box))
                        {
                            faults.add(at + " under the needle's path " + (i < fixed ? "" : when));
                            break;
                        }
                }
            }
            // Between markers a quarter in there is room beside them off the needle's path.
            if (run.from > 0.0)
            {
                EXPECT_TRUE(bothLabels) << "the peak and the minimum labelled " << run.name;
            }
        }
    }

    // The bar run through its whole range: its texts off every segment of the bar.
    static void sweepBar(ArcBarGauge* bar, Faults& faults)
    {
        QUORGaugeDesc* desc = bar->getDescriptor();
        ASSERT_NE(desc, nullptr);
        std::vector<std::vector<wxPoint>> segments;
        for (const auto& segment : bar->getSegments())
            segments.emplace_back(segment->getIntCorners(), segment->getIntCorners() + 4);
        wxBitmap bitmap(bar->GetClientSize());
        // First the value the live data left on it, as the page shows it.
        {
            wxMemoryDC dc(bitmap);
            bar->render(dc);
        }
        if (!wxRect(bar->GetClientSize()).Contains(bar->getValueInkRect()))
            faults.add("the value as the page shows it at " + boxText(bar->getValueInkRect()) + " cut by the gauge");
        for (int step = 0; step <= 20; ++step)
        {
            const double value = desc->getLo() + (desc->getHi() - desc->getLo()) * step / 20.0;
            bar->SetValue(value);
            {
                wxMemoryDC dc(bitmap);
                bar->render(dc);
            }
            const std::string when = "with the bar at " + wxString::Format("%g", value).ToStdString();
            // The digits' face is read by their drawn pixels, 9 high at least as every box is.
            const std::vector<Text> texts = {{"title", bar->getTitleRect(), bar->getTitleFont()},
                                             {"value", bar->getValueInkRect()},
                                             {"unit", bar->getUnitRect(), bar->getUnitFont()}};
            checkFace("the scale's numbers", bar->getScaleLabelFont(), faults);
            std::vector<wxRect> numerals;
            for (const ArcBarGauge::LabelPlacement& label : bar->getLabelPlacements())
                numerals.push_back(label.box);
            if (numerals.size() <= 2)
                faults.add("no scale " + when);
            checkApart(texts, numerals, bar->GetClientSize(), when, faults);
            for (const Text& text : texts)
                for (const std::vector<wxPoint>& segment : segments)
                    if (!text.box.IsEmpty() && convexMeets(segment, text.box))
                    {
                        faults.add(text.what + " at " + boxText(text.box) + " on the bar");
                        break;
                    }
        }
    }

    static void checkGauge(QuorWidgetBase* gauge)
    {
        SCOPED_TRACE(symbolOf(gauge));
        Faults faults;
        if (auto* needle = dynamic_cast<QuorGaugeAgg*>(gauge))
            sweepNeedle(needle, faults);
        else if (auto* bar = dynamic_cast<ArcBarGauge*>(gauge))
            sweepBar(bar, faults);
        else if (auto* digits = dynamic_cast<QuorGaugeDigital*>(gauge))
        {
            wxBitmap bitmap(gauge->GetClientSize());
            {
                wxMemoryDC dc(bitmap);
                digits->render(dc);
            }
            checkApart({{"title", digits->getTitleRect(), digits->getTitleFont()},
                        {"value", digits->getValueRect()},
                        {"unit", digits->getUnitRect(), digits->getUnitFont()}},
                       {}, gauge->GetClientSize(), "", faults);
        }
        faults.expectNone(symbolOf(gauge).ToStdString() + " of " + boxText(gauge->GetRect()));
        gauge->Refresh();
    }

    void checkGroup(const char* group, const wxString& pictures, const char* size)
    {
        SCOPED_TRACE(group);
        showGroup(group);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(EventPump::until([&] { return needlesSwept(group); }, 20000)) << "the needles' peaks apart";
        EventPump::forMs(300);
        GaugeCarrierAuiMDIChildFrame* carrier = page(group);
        ASSERT_NE(carrier, nullptr);
        wxScrolledWindow* area = carrier->getScrollArea();
        ASSERT_NE(area, nullptr);
        const wxImage picture = CanvasProbes::screenImage(area);
        const wxString name = wxString(group).Lower().BeforeFirst(' ') + "-" + size + "-" +
                              wxString::Format("%dx%d.png", wxGetDisplaySize().x, wxGetDisplaySize().y);
        EXPECT_TRUE(picture.SaveFile(pictures + "/" + name, wxBITMAP_TYPE_PNG)) << name;

        // The page inside the window, above the status bar; every gauge whole inside the page.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect view(area->GetScreenPosition(), area->GetClientSize());
        // The window manager may lay a maximised window's border beyond the screen's edge.
        const wxRect inside(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        EXPECT_TRUE(screen.Contains(inside))
            << "the window's inside at " << boxText(inside) << " on the screen of " << boxText(screen);
        EXPECT_TRUE(inside.Contains(view)) << "the page at " << boxText(view) << " inside the window's " << boxText(inside);
        if (bcStatusBar* status = frame->getQuorStatusBar(); status != nullptr && status->IsShown())
        {
            EXPECT_LE(view.GetBottom(), status->GetScreenRect().GetTop() - 1) << "the page above the status bar";
        }
        const std::vector<QuorWidgetBase*> gauges = gaugesOf(group);
        ASSERT_FALSE(gauges.empty());
        // What the screen shows of each gauge keeps the page's background between it and the
        // page's edges.
        const wxRect berth = wxRect(picture.GetSize()).Deflate(kEdgeBerth);
        for (QuorWidgetBase* gauge : gauges)
        {
            const wxRect at(gauge->GetScreenPosition(), gauge->GetSize());
            EXPECT_TRUE(view.Contains(at)) << symbolOf(gauge) << " at " << boxText(at) << " cut by the page of "
                                           << boxText(view);
            const wxRect drawn = drawnBox(picture, wxRect(at.GetPosition() - view.GetPosition(), at.GetSize()));
            EXPECT_FALSE(drawn.IsEmpty()) << symbolOf(gauge) << " shows nothing at " << boxText(at);
            EXPECT_TRUE(drawn.IsEmpty() || berth.Contains(drawn))
                << symbolOf(gauge) << " drawn at " << boxText(drawn) << ", less than " << kEdgeBerth
                << " pixels from the edges of the page of " << boxText(wxRect(picture.GetSize()));
            checkGauge(gauge);
        }
    }

    // Lets the throttle calibration show, and goes on with the engine running.
    class Dialogs : public NameTheEcuHook
    {
    protected:
        int answer(wxDialog* dialog) override
        {
            auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
            return box != nullptr && box->GetMessage().StartsWith("The engine is running") ? wxID_YES : wxID_NONE;
        }
        int Enter(wxDialog* dialog) override
        {
            if (dynamic_cast<TPSCalibrationWizard*>(dialog))
                return wxID_NONE;
            return NameTheEcuHook::Enter(dialog);
        }
    } dialogs;
};
} // namespace

TEST_F(GaugeTextsReadWholeTest, EveryShippedGroupsGaugesKeepTheirTextsOffTheirPathsAtEveryReading)
{
    startOnline();
    if (HasFatalFailure())
        return;
    sweepEngine();
    const wxString pictures = TB_GAUGE_TEXT_PICTURES;
    ASSERT_TRUE(wxFileName::Mkdir(pictures, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) || wxDirExists(pictures));
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        for (const char* group : {"Engine", "Log review", "Warm-up"})
            checkGroup(group, pictures, "default");
        maximise();
        for (const char* group : {"Engine", "Log review", "Warm-up"})
            checkGroup(group, pictures, "maximised");
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(GaugeTextsReadWholeTest, TheThrottleCalibrationsGaugesKeepTheirTextsOffTheNeedlesPath)
{
    startOnline();
    if (HasFatalFailure())
        return;
    sweepEngine();
    // Tools > TPS Calibration Wizard and Next, through the X server, to the page with the
    // reading's gauge and on to the finish page with its own; then the wizard is cancelled.
    bool ran = false;
    {
        DialogTestSupport::WhenModal<TPSCalibrationWizard> drive([&](TPSCalibrationWizard* wizard) {
            ran = true;
            DialogTestSupport::ModalGuard guard(*wizard, 60000);
            // The reading's page and, two more Nexts on, the finish page's test gauge.
            const struct
            {
                const char* name;
                int index;
                wxWindow* page;
            } pages[] = {{"the reading's page", 1, wizard->getReadingPage(false)},
                         {"the finish page", TPSCalibrationWizard::PAGE_FINISHED, wizard->getFinishedPage()}};
            for (const auto& shown : pages)
            {
                SCOPED_TRACE(shown.name);
                while (wizard->getPageIndex() < shown.index)
                {
                    const int from = wizard->getPageIndex();
                    ASSERT_TRUE(ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)));
                    ASSERT_TRUE(EventPump::until([&] { return wizard->getPageIndex() == from + 1; }, 10000));
                }
                auto* needle = WindowLookup::childOf<QuorGaugeAgg>(shown.page);
                ASSERT_NE(needle, nullptr);
                ASSERT_TRUE(EventPump::until([&] { return needle->isValueValid(); }, 10000)) << "the live reading";
                EXPECT_EQ(needle->getTitle(), "Throttle sensor raw reading");
                checkGauge(needle);
            }
            wizard->EndModal(wxID_CANCEL);
        });
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "TPS Calibration Wizard"}), "");
        EXPECT_TRUE(EventPump::until([&] { return ran && !DialogTestSupport::insideAYield(); }, 30000));
    }
    EXPECT_TRUE(ran) << "the wizard did not open";
    EXPECT_TRUE(dialogs.unexpected.empty());
}
