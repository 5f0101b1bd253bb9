// Every XML reader of the program against a document nested a hundred thousand deep and one
// larger than any reader takes: each refuses both without a crash and names the document in
// the log, and still reads a good document of its kind.

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "formats/description/ConfigCriteriaData.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "ecu/gps/GPSMapPlanner.h"
#include "foundation/maps/MapsConfig.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/settings/QTPreferencesDialog.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/wfstream.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Deeper than any bound, and small enough for the smallest size bound (1 MB).
constexpr size_t kDeep = 140000;
// Larger than the largest size bound (16 MB).
constexpr size_t kHuge = 17 * 1024 * 1024;

// Carries a non-empty name, since the project name reader counts as having read the file only when
// the name it returns is not empty.
const std::string kGoodProject =
    "<QuorTuneProjectFile><ProjectSettings><set name=\"good\"/></ProjectSettings></QuorTuneProjectFile>";

// The root of the kind around 140000 nested elements.
std::string deepDocument(const std::string& root)
{
    std::string text = "<" + root + ">";
    // Each level takes seven bytes, "<x>" and "</x>", so 140000 levels make 980000; the 64 more
    // hold the root's own tags, 43 bytes for the longest root, QuorTuneProjectFile. The whole
    // stays below 1 MB, so a refusal comes from the depth and not from the size.
    text.reserve(kDeep * 7 + 64);
    for (size_t i = 0; i < kDeep; ++i)
        text += "<x>";
    // Every element is closed again, which leaves the document well formed with nothing but its
    // depth to object to.
    for (size_t i = 0; i < kDeep; ++i)
        text += "</x>";
    return text + "</" + root + ">";
}

// Well-formed and flat: only its size is wrong.
std::string hugeDocument(const std::string& root)
{
    // The 17825792 spaces are plain text directly inside the root, so the nesting stays at one
    // level and no depth bound is reached.
    return "<" + root + ">" + std::string(kHuge, ' ') + "</" + root + ">";
}

// For the reader that takes text instead of a path: the document is still written to a file like
// the others and read back here.
wxString fileText(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

// The settings folder is a member, so it stands before the constructor's body asks DirHelper for
// the configuration folder, and it is still there while the destructor's body closes the windows.
class XmlReadersBoundsTest : public ::testing::Test
{
protected:
    // RecentProjects.xml is written straight into this folder, so the folder has to exist first.
    XmlReadersBoundsTest() { wxMkdir(DirHelper::getDir(DirHelper::DIR_CONFIG, true)); }
    ~XmlReadersBoundsTest() override
    {
        // Goes over a copy of the list, because a window that is destroyed leaves
        // wxTopLevelWindows and would upset a loop over the list itself. Windows already waiting
        // for deletion are passed over.
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        // Gives the event loop a turn in which the windows marked by Destroy() are really deleted.
        EventPump::forMs(20);
    }

    SettingsDir dir;
    TempDir scratch;
};

// One row of the test's table: the document goes to the path from place, read turns the reader's
// own result into yes or no, and name gives the words to look for in the log.
struct Reader
{
    const char* what;
    // The bad documents get this root too, so they are not turned away for being of the wrong
    // kind.
    std::string root;
    // Empty for the recent project list alone, whose text needs a path that is known only when the
    // test runs.
    std::string good;
    // Where the reader finds its document; a scratch file when not given.
    std::function<wxString(const TempDir& scratch)> place;
    // Whether the reader took the document.
    std::function<bool(const wxString& path)> read;
    // What the refusal calls the document, from its path.
    std::function<wxString(const wxString& path)> name;
};

wxString byPath(const wxString& path)
{
    return path;
}
}

// Each reader gets the good document first and the bad ones at the same path after it. The good
// one proves that the reader looks at this path and can succeed, without which a refusal would
// mean nothing.
TEST_F(XmlReadersBoundsTest, EveryReaderRefusesDeepAndHugeDocumentsNamingThemAndReadsGoodOnes)
{
    // Parent for the preferences dialog; the fixture's destructor destroys it.
    auto* parent = new wxFrame(nullptr, wxID_ANY, "main");
    const std::vector<Reader> readers = {
        {"project file", "QuorTuneProjectFile", kGoodProject, nullptr,
         [](const wxString& path) { return Project::open(path) != nullptr; }, byPath},
        {"project name", "QuorTuneProjectFile", kGoodProject, nullptr,
         [](const wxString& path) { return !ProjectManager::getProjectName(path).empty(); }, byPath},
        {"recent project list", "RecentProjects", "",
         [](const TempDir&) { return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml"; },
         [](const wxString&) { return !ProjectManager().getProjects().empty(); }, byPath},
        {"maps file", "MapsConfig",
         "<MapsConfig><MapServer title=\"a\"><Layer server=\"http://t/%zoom/%x/%y\" cachedir=\"%quortunedir%/m\" "
         "imagetype=\"wxBITMAP_TYPE_PNG\"/></MapServer></MapsConfig>",
         nullptr,
         [](const wxString& path) {
             // The reader works on a stream and gets the path besides, and the log is searched for
             // that path.
             wxFileInputStream stream(path);
             return readMapsConfig(stream, path);
         },
         byPath},
        {"trigger-log colours", "colors", "<colors><background>#010203</background></colors>", nullptr,
         [](const wxString& path) {
             // The colours are static and outlive a call, so they are reset before each read.
             // Otherwise the #010203 of the good document would still be set when the deep one is
             // tried, and a refusal could not be told from a success.
             TriggerLogGraphColors::setDefaults();
             const wxColour before = TriggerLogGraphColors::backgroundColor;
             TriggerLogGraphColors::load(path);
             return TriggerLogGraphColors::backgroundColor != before;
         },
         byPath},
        {"widget themes", "WidgetThemes", "<WidgetThemes><Theme name=\"A\"/></WidgetThemes>", nullptr,
         [](const wxString& path) { return ThemesHelper::loadThemesFrom(path); }, byPath},
        {"descriptor items", "GDDs",
         "<GDDs><Page name=\"Rows\"><DescriptorItem name=\"Lo\" title=\"Low end\"/></Page></GDDs>", nullptr,
         [](const wxString& path) { return GaugeDescManager().loadGDDesc(path); }, byPath},
        {"configuration rules", "ConfigCriteria", "<ConfigCriteria/>", nullptr,
         [](const wxString& path) { return ConfigCriteriaData().loadFile(path); }, byPath},
        {"message catalogue", "ErrorMessages",
         "<ErrorMessages><Message type=\"error\" name=\"n\" message=\"m\">text</Message></ErrorMessages>", nullptr,
         [](const wxString& path) {
             QuorMessageHashClass catalogue;
             return QuorMessageHashHelper::LoadMessages(catalogue, path);
         },
         byPath},
        {"preferences description", "prefs", "<prefs><panel name='One'></panel></prefs>",
         [](const TempDir&) {
             // The document is written to the path returned below, so its folder is made
             // beforehand.
             wxMkdir(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "preferences");
             return QTPreferencesDialog::getDefinitionPath();
         },
         [parent](const wxString&) {
             // Stands by while the dialog is built, so that a modal box raised there meets the
             // recorder and does not wait for a user.
             ModalRecorder boxes;
             auto* dialog = new QTPreferencesDialog(parent, nullptr);
             const bool read = dialog->getBook() != nullptr;
             dialog->Destroy();
             return read;
         },
         byPath},
        {"route planner reply", "response",
         "<response><route><legs><leg><maneuvers><maneuver><startPoint><lat>1</lat><lng>2</lng></startPoint>"
         "</maneuver></maneuvers></leg></legs></route></response>",
         nullptr,
         [](const wxString& path) {
             // Only the stream is handed over, no path, so this row looks for a fixed phrase in
             // the log.
             wxFileInputStream stream(path);
             return !GPSMapPlanner::readRouteXml(stream).empty();
         },
         [](const wxString&) { return wxString("the route planner's reply"); }},
        {"route file", "kml",
         "<kml><Document><Placemark><GeometryCollection><LineString><coordinates>1,2,0</coordinates>"
         "</LineString></GeometryCollection></Placemark></Document></kml>",
         nullptr, [](const wxString& path) { return !GPSMapPlanner::readKml(path).empty(); }, byPath},
        {"gauge set on the clipboard", "GaugeSet", "<GaugeSet/>", nullptr,
         [](const wxString& path) { return GaugeSetIO::isGaugeSet(fileText(path)); },
         [](const wxString&) { return wxString("the gauge set on the clipboard"); }},
    };

    // The project the good recent list names.
    const wxString goodProject = scratch.file("good.quorprj");
    // Written before the loop, so that the recent list's good document points at a project that
    // can be read.
    TempDir::writeText(goodProject, kGoodProject);
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.what);
        // Without a place the file is named after the row, for example "maps file.xml".
        const wxString path = reader.place ? reader.place(scratch) : scratch.file(wxString(reader.what) + ".xml");
        const std::string good =
            reader.good.empty() ? "<RecentProjects><File path=\"" + goodProject.ToStdString() + "\"/></RecentProjects>"
                                : reader.good;
        TempDir::writeText(path, good);
        EXPECT_TRUE(reader.read(path)) << "a good document is read as before";

        const struct
        {
            // The words expected in the log besides the document's name; left empty for the huge
            // document, where the name alone is checked.
            const char* what;
            std::string text;
            wxString why;
        } bad[] = {
            {"deep", deepDocument(reader.root), "nest deeper than 256 levels"},
            {"huge", hugeDocument(reader.root), ""},
        };
        for (const auto& document : bad)
        {
            SCOPED_TRACE(document.what);
            TempDir::writeText(path, document.text);
            // Starts anew for each document and after the good read, so that earlier lines naming
            // the same path do not count.
            LogCapture log;
            EXPECT_FALSE(reader.read(path));
            EXPECT_GE(log.countContaining(reader.name(path)), 1u) << "the refusal names the document";
            if (!document.why.empty())
            {
                EXPECT_GE(log.countContaining(document.why), 1u);
            }
        }
    }
}

// The probe's case: a project of the recent list that nests a million deep is dropped from it
// at the start, and the others stay.
TEST_F(XmlReadersBoundsTest, TheRecentListDropsTheProjectsItRefuses)
{
    const wxString good = scratch.file("good.quorprj");
    const wxString deep = scratch.file("deep.quorprj");
    const wxString huge = scratch.file("huge.quorprj");
    TempDir::writeText(good, kGoodProject);
    std::string million = "<QuorTuneProjectFile>";
    // Opening tags only, a million of three bytes each, which makes about 3 MB.
    for (int i = 0; i < 1000000; ++i)
        million += "<x>";
    TempDir::writeText(deep, million);
    TempDir::writeText(huge, hugeDocument("QuorTuneProjectFile"));
    // The good project stands between the two refused ones: a refusal before it must not end the
    // reading of the list, and one after it must not drop what was already taken.
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml",
                       "<RecentProjects><File path=\"" + deep.ToStdString() + "\"/><File path=\"" +
                           good.ToStdString() + "\"/><File path=\"" + huge.ToStdString() + "\"/></RecentProjects>");
    // Set up before the manager, so that lines logged during its construction are caught as well.
    LogCapture log;
    ProjectManager manager;
    // Has to hold before the next line takes the first element.
    ASSERT_EQ(manager.getProjects().size(), 1u);
    EXPECT_EQ(manager.getProjects()[0]->getPath(), good);
    EXPECT_GE(log.countContaining(deep), 1u);
    EXPECT_GE(log.countContaining(huge), 1u);
}
