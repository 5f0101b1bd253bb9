// Arbitrary bytes as the rows of a stored tool bar: each line "type|key|param" becomes one
// item row, read back by the layout handler's loader, which places a tool through createTool
// for every "Icon" row with a key it knows and skips the rest. The tool bar is a real one,
// so the run brings up an X server of its own when it has no display. Every known key gives
// exactly one placed tool labelled with its key, unknown keys place nothing, every "Flag" row
// one flag whatever its name, and clearing leaves neither tools, flags nor needs behind.
#include "foundation/common/DirHelper.h"
#include "foundation/platform/UnicodeText.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/frame.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
struct LayoutFuzzWorld
{
    wxFrame* frame = nullptr;
    FrameLayoutHandler* layout = nullptr;
};

LayoutFuzzWorld& world()
{
    static LayoutFuzzWorld made = [] {
        startFuzzToolkit("tb_fuzz_toolbar_layout_rows");
        // No icons directory: every tool falls back to the missing-image picture.
        DirHelper::init(fuzzTempPath("tree"));
        LayoutFuzzWorld w;
        w.frame = new wxFrame(nullptr, wxID_ANY, "layout");
        w.layout = new FrameLayoutHandler(w.frame, nullptr, nullptr);
        return w;
    }();
    return made;
}

const std::set<wxString>& placingKeys()
{
    static const std::set<wxString> keys = {"ECUState",   "Devices", "InputSource", "isLogging",     "isAdvLogging",
                                            "GPS",        "ConfigValidate", "StaticControl", "SerialMode", "Play",
                                            "Stop",       "Pause",   "PlaySpeed",   "Repeat",        "EditMode",
                                            "GaugeGroup"};
    return keys;
}

std::vector<std::string> splitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
} // namespace

// The server and the toolkit start before libFuzzer arms its timers: on a loaded machine the
// start alone can outlast an input's time-out, and the alarm would cut the wait for the server.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LayoutFuzzWorld& w = world();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const wxString path = fuzzTempPath("layout.s3db");
    std::remove(path.utf8_str());
    size_t expected = 0;
    size_t expectedFlags = 0;
    {
        wxSQLite3Database db;
        db.Open(path);
        // Nothing here needs to survive a crash of the machine; the runs go faster without.
        db.ExecuteUpdate("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        db.Begin();
        db.ExecuteUpdate("CREATE TABLE toolbars (id INTEGER PRIMARY KEY, name TEXT, bitmap_size INTEGER);"
                         "CREATE TABLE items (id INTEGER PRIMARY KEY, toolbar_id INTEGER, type TEXT, name TEXT, "
                         "param1 TEXT, size INTEGER);"
                         "INSERT INTO toolbars VALUES (1, 'Main', 16);");
        wxSQLite3Statement insert =
            db.PrepareStatement("INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, ?, ?, ?, 0);");
        for (const std::string& line : splitOn(text, '\n'))
        {
            std::vector<std::string> fields = splitOn(line, '|');
            fields.resize(3);
            const wxString type = wxString::FromUTF8(fields[0].c_str());
            const wxString key = wxString::FromUTF8(fields[1].c_str());
            const wxString param = wxString::FromUTF8(fields[2].c_str());
            // A stored text is UTF-8: characters that have no UTF-8 form never reach the table.
            if (!UnicodeText::isEncodable(type) || !UnicodeText::isEncodable(key) ||
                !UnicodeText::isEncodable(param))
                continue;
            insert.Bind(1, type);
            insert.Bind(2, key);
            insert.Bind(3, param);
            insert.ExecuteUpdate();
            insert.Reset();
            if (type == "Icon" && placingKeys().count(key))
                ++expected;
            if (type == "Flag")
                ++expectedFlags;
        }
        db.Commit();
    }
    fuzzCheck(w.layout->openLayoutStore(path));
    fuzzCheck(w.layout->LoadFromSQL());
    const std::vector<QuorToolBarToolBase*> tools = w.layout->getTools();
    fuzzCheck(tools.size() == expected);
    fuzzCheck(w.layout->getFlags().size() == expectedFlags);
    for (QuorToolBarToolBase* tool : tools)
    {
        wxToolBarToolBase* item = tool->getToolBar()->FindById(tool->getToolId());
        fuzzCheck(item != nullptr && placingKeys().count(item->GetLabel()) == 1);
    }
    w.layout->Clear();
    fuzzCheck(w.layout->getTools().empty() && w.layout->getNeeds().empty() && w.layout->getToolBars().empty() &&
              w.layout->getFlags().empty());
    return 0;
}
