/*
 * Shows the statistics panel and the help panel in real frames and checks what a user would read
 * on them. ShownPage builds the frame around a panel, pumps events until it is on screen and takes
 * it down again, and both fixtures rely on it. The statistics tests write figures by key and read
 * the labels back. The help tests must put the page on disk before they show the panel, then look
 * at the parsed HTML text and cells. One test calls the path rewriting directly and needs no
 * window.
 */
#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"

#include "foundation/common/DirHelper.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// One page in a shown frame.
class ShownPage
{
public:
    // Call it once per object: m_frame holds a single frame, and the destructor destroys just that
    // one. The returned page is a child of the frame and dies with it, so it must not be used
    // after the ShownPage is gone.
    template <class Page>
    Page* show()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "page");
        auto* page = new Page(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->SetClientSize(640, 400);
        m_frame->Show();
        // Layout and positions mean something only once the frame is on screen; the short extra
        // pump lets pending size and paint events through.
        EventPump::until([&] { return m_frame->IsShownOnScreen(); }, 3000);
        EventPump::forMs(50);
        return page;
    }
    ~ShownPage()
    {
        if (m_frame)
            m_frame->Destroy();
        // Destroy() on a top-level window only queues the deletion, which happens in idle time.
        // Without this pump the frame would still be alive when the next test starts.
        EventPump::forMs(20);
    }

private:
    wxFrame* m_frame = nullptr;
};

class AnalyzerStatPageTest : public ::testing::Test
{
protected:
    void SetUp() override { panel = shown.show<RTLiveAnalyzerStatPanel>(); }
    std::vector<wxString> shownValues() const
    {
        std::vector<wxString> out;
        // Row i belongs to key i, so the values come out in the order of keys().
        for (size_t i = 0; i < panel->keys().size(); ++i)
            out.push_back(panel->row(i).valueText->GetLabel());
        return out;
    }
    ShownPage shown;
    RTLiveAnalyzerStatPanel* panel = nullptr;
};

using Strings = std::vector<wxString>;

// The colour a colour cell switches to; the toolkit keeps it to itself.
struct ColourPeek : wxHtmlColourCell
{
    // The member pointer is named through the derived class, which gives access to the protected
    // member, but its type belongs to wxHtmlColourCell. It therefore works on a plain colour cell
    // with no cast.
    static wxColour of(const wxHtmlColourCell& cell) { return cell.*(&ColourPeek::m_Colour); }
};

wxArrayString oneLine(const char* text)
{
    wxArrayString lines;
    lines.Add(text);
    return lines;
}
} // namespace

TEST_F(AnalyzerStatPageTest, SixBoldFiguresStartAtZeroInTwoRowsOfThree)
{
    std::vector<wxStaticText*> texts;
    WindowLookup::collect(panel, texts);
    // Twelve texts are six pairs of label and value in turn: even indexes are labels, odd ones
    // values. The loop below steps by two for that reason, and texts[4] and texts[6] are the third
    // and fourth labels.
    ASSERT_EQ(texts.size(), 12u);
    Strings labels;
    for (size_t i = 0; i < texts.size(); i += 2)
        labels.push_back(texts[i]->GetLabel());
    EXPECT_EQ(labels, (Strings{"Total data: ", "Outlier values: ", "Filtered out: ", "Cells altered: ",
                               "Avg. cell change: ", "Max. cell change: "}));
    EXPECT_EQ(shownValues(), Strings(6, "0"));
    for (wxStaticText* t : texts)
        EXPECT_EQ(t->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << t->GetLabel();
    // Three figures a row: the fourth label sits below the first.
    EXPECT_GT(texts[6]->GetPosition().y, texts[0]->GetPosition().y);
    EXPECT_EQ(texts[4]->GetPosition().y, texts[0]->GetPosition().y);
    // A refresh before any value was set must show the same zeros, so the store starts out filled
    // as well as the labels.
    panel->refreshValues();
    EXPECT_EQ(shownValues(), Strings(6, "0"));
}

TEST_F(AnalyzerStatPageTest, ValuesGoToTheirKeyOnlyAndRefreshShowsTheStoredTexts)
{
    // The steps build on each other: each expected list carries the changes of the steps before
    // it. An empty value is a real value and blanks the "0", while "Total", "unknown" and the
    // empty key match no row, so keys are case sensitive and strangers are ignored.
    const struct
    {
        const char* key;
        const char* value;
        Strings expected;
    } steps[] = {
        {"total", "12", {"12", "0", "0", "0", "0", "0"}},
        {"max_cellchange", "--", {"12", "0", "0", "0", "0", "--"}},
        {"filtered", "", {"12", "0", "", "0", "0", "--"}},
        {"Total", "99", {"12", "0", "", "0", "0", "--"}},
        {"unknown", "99", {"12", "0", "", "0", "0", "--"}},
        {"", "99", {"12", "0", "", "0", "0", "--"}},
    };
    for (const auto& step : steps)
    {
        panel->setValue(step.key, step.value);
        EXPECT_EQ(shownValues(), step.expected) << step.key;
    }
    // What is shown is put back from the store, not from zeros.
    for (size_t i = 0; i < 6; ++i)
        panel->row(i).valueText->SetLabel("x");
    panel->refreshValues();
    EXPECT_EQ(shownValues(), (Strings{"12", "0", "", "0", "0", "--"}));
}

TEST_F(AnalyzerStatPageTest, TheSameTextLeavesTheValueTextUntouched)
{
    // A relabel drops the text's cached best size; the same text must not, since the
    // analysis writes "total" with every sample.
    wxStaticText* total = panel->row(0).valueText;
    panel->setValue("total", "5");
    // The false size of 1x1 is a marker. It survives as long as nobody sets the label, so reading
    // it back after the second "5" proves that no relabel took place, and losing it after "6"
    // proves that one did.
    total->CacheBestSize(wxSize(1, 1));
    panel->setValue("total", "5");
    EXPECT_EQ(total->GetBestSize(), wxSize(1, 1));
    panel->setValue("total", "6");
    EXPECT_NE(total->GetBestSize(), wxSize(1, 1));
    EXPECT_EQ(total->GetLabel(), "6");
}

namespace
{
class AnalyzerHelpPageTest : public ::testing::Test
{
protected:
    wxString helpDir() const { return DirHelper::getDir(DirHelper::DIR_HELP_HTML, true); }
    // Call it before the panel is shown. The folders are made with their parents, as the help tree
    // may not hold them yet. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void writeHelp(const std::string& text)
    {
        const wxString path = helpDir() + "main/tools/live_analyzer.html";
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        TempDir::writeText(path, text);
    }
    wxHtmlWindow* html(RTLiveAnalyzerHelpPanel* page) const
    {
        auto* window = WindowLookup::childOf<wxHtmlWindow>(page);
        // An ASSERT needs a function returning void, so a missing window is reported by EXPECT and
        // the null pointer is still returned.
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Every cell of the parsed page, depth first.
    static void cells(const wxHtmlCell* cell, const std::function<void(const wxHtmlCell*)>& visit)
    {
        // Siblings are walked by the loop and children by recursion; a null cell ends both, so a
        // leaf needs no special case.
        for (; cell; cell = cell->GetNext())
        {
            visit(cell);
            cells(cell->GetFirstChild(), visit);
        }
    }
    // Declared before the shown page so that it is destroyed after it: the panel is gone before
    // its folder tree is.
    SettingsDir tree;
    ShownPage shown;
};
} // namespace

TEST_F(AnalyzerHelpPageTest, TheLinesOfTheFileRunTogetherWithoutASpace)
{
    // The line break is put inside a word on purpose. HTML would turn it into a space and show
    // "thro ugh"; only joining the lines with nothing between them gives "through".
    writeHelp("<html><body><p>Drive slowly thro\nugh every cell</p></body></html>\n");
    auto* page = shown.show<RTLiveAnalyzerHelpPanel>();
    EXPECT_EQ(html(page)->ToText().Trim(false), "Drive slowly through every cell");
    EXPECT_EQ(html(page)->GetName(), "htmlWindow");
}

TEST_F(AnalyzerHelpPageTest, AnImageWrittenUpTwoFoldersIsShownFromTheHelpFolder)
{
    // PNG needs its handler registered, both to save the picture here and to load it in the page.
    wxInitAllImageHandlers();
    ASSERT_TRUE(wxFileName::Mkdir(helpDir() + "images", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // An unusual size makes the picture recognisable: the cell that measures 37 by 23 is the
    // loaded image, which a broken path would not produce.
    wxImage picture(37, 23);
    ASSERT_TRUE(picture.SaveFile(helpDir() + "images/curve.png", wxBITMAP_TYPE_PNG));
    writeHelp("<html><body><img src=\"../../images/curve.png\"></body></html>");
    auto* page = shown.show<RTLiveAnalyzerHelpPanel>();
    int found = 0;
    cells(html(page)->GetInternalRepresentation(), [&](const wxHtmlCell* cell) {
        found += cell->GetWidth() == 37 && cell->GetHeight() == 23;
    });
    EXPECT_EQ(found, 1);
}

TEST(AnalyzerHelpPageRewrite, OnlyTheDoubleQuotedUpTwoFormPointsIntoTheHelpFolder)
{
    const wxString dir = "/opt/tb/help2/htmls/";
    // The match is literal text. Single quotes, capitals, one folder up or a second space after
    // "img" leave the tag as written, while two matching tags on one line are both rewritten.
    const struct
    {
        const char* written;
        const char* shown;
    } cases[] = {
        {"<img src=\"../../images/curve.png\">", "<img src=\"/opt/tb/help2/htmls/images/curve.png\">"},
        {"<img src=\"../../a.png\"><img src=\"../../b.png\">",
         "<img src=\"/opt/tb/help2/htmls/a.png\"><img src=\"/opt/tb/help2/htmls/b.png\">"},
        {"<img src='../../images/curve.png'>", "<img src='../../images/curve.png'>"},
        {"<IMG SRC=\"../../images/curve.png\">", "<IMG SRC=\"../../images/curve.png\">"},
        {"<img src=\"../images/curve.png\">", "<img src=\"../images/curve.png\">"},
        {"<img  src=\"../../x.png\">", "<img  src=\"../../x.png\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RTLiveAnalyzerHelpPanel::rewritePage(oneLine(c.written), dir), c.shown) << c.written;
    // A folder written with back slashes is addressed with forward ones.
    EXPECT_EQ(RTLiveAnalyzerHelpPanel::rewritePage(oneLine("<img src=\"../../i.png\">"), "D:\\tools\\help2\\htmls\\"),
              "<img src=\"D:/tools/help2/htmls/i.png\">");
}

TEST_F(AnalyzerHelpPageTest, AMissingFileShowsTheErrorInRedAndTheOtherPagesStillWork)
{
    // No page was written beforehand, so the panel finds no file to open.
    auto* page = shown.show<RTLiveAnalyzerHelpPanel>();
    EXPECT_EQ(html(page)->ToText(), "Error opening help file");
    bool red = false;
    cells(html(page)->GetInternalRepresentation(), [&](const wxHtmlCell* cell) {
        // The colour is not in the text but in a separate cell that switches it, so the cells are
        // searched for one that switches to red.
        if (auto* colour = dynamic_cast<const wxHtmlColourCell*>(cell))
            red = red || ColourPeek::of(*colour) == *wxRED;
    });
    EXPECT_TRUE(red);
    // A second page is opened while the failed one is still up, to show that the failure stays
    // within its own panel.
    ShownPage other;
    auto* stats = other.show<RTLiveAnalyzerStatPanel>();
    stats->setValue("total", "3");
    EXPECT_EQ(stats->row(0).valueText->GetLabel(), "3");
}

TEST_F(AnalyzerHelpPageTest, TheShippedPageReadsWellWithItsLinesJoined)
{
    const std::string shipped =
        TempDir::readText(TestPaths::data("/../../resources/tree/help2/htmls/main/tools/live_analyzer.html"));
    ASSERT_FALSE(shipped.empty());
    // The shipped page is copied into the test's own help folder, so the panel reads it by its
    // normal path.
    writeHelp(shipped);
    auto* page = shown.show<RTLiveAnalyzerHelpPanel>();
    const wxString text = html(page)->ToText();
    EXPECT_TRUE(text.Contains("VE Live Analyze")) << text;
    EXPECT_FALSE(text.Contains("Error opening help file"));
    // Words at line ends would run into the next line's first word.
    EXPECT_TRUE(text.Contains("burn the configuration to the ECU")) << text;
    // This is what "Analyze" at a line end and "while" at the start of the next would become if
    // the file lacked a space between them.
    EXPECT_FALSE(text.Contains("Analyzewhile")) << text;
}
