// Arbitrary bytes as the groups file of the gauge-group store, opened beside a good gauges
// file: the schema check brings its tables up to date, the groups are read into the hot keys,
// and a group is looked up by name and its settings read. A database error that leaves as
// wxSQLite3Exception ends the run's step only, a refused file is an answer; anything else that
// escapes, or a memory error inside SQLite or the wrapper, is a finding.
#include "foundation/common/DirHelper.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class QuietUserLog : public UserLogWindowBase
{
public:
    void addMessage(int, const wxString&, int, int) override {}
    void clear() override {}
    ObserverBase* getObserver() override { return nullptr; }
};

FuzzTempDir& groupsDir()
{
    static FuzzTempDir dir;
    return dir;
}

// A fresh folder each run: a damaged file is set aside beside itself.
wxString freshGroupsFile()
{
    const std::string folder = groupsDir().path() + "/run";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return wxString::FromUTF8((folder + "/groups.db").c_str());
}

const wxString& gaugesFile()
{
    static const wxString path = [] {
        const wxString made = wxString::FromUTF8((groupsDir().path() + "/gauges-1280x1024.db").c_str());
        wxSQLite3Database db;
        db.Open(made);
        db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), group_id "
                         "INTEGER);");
        return made;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(wxString::FromUTF8(groupsDir().path().c_str()));
    static QuietUserLog window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    // No display here: the gauges file's size is taken against one of its own size.
    DisplaySizeProvider::set([] { return wxSize(1280, 1024); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString groups = freshGroupsFile();
    {
        wxFFile file(groups, "wb");
        if (size > 0)
            file.Write(data, size);
    }
    GaugeGroupManagerSQL manager(nullptr, nullptr, nullptr, nullptr);
    try
    {
        if (!manager.openDatabase(gaugesFile(), groups))
            return 0;
        manager.loadHotKeys();
        for (const auto& group : manager.getGroups())
        {
            manager.isSticked(group.first);
            manager.getHotKey(group.first);
            manager.isFloated(group.first);
            manager.getGroupWhere("name", group.first);
            break;
        }
        manager.getGroupById(1);
    }
    catch (const wxSQLite3Exception&)
    {
    }
    catch (const GroupManagerException&)
    {
    }
    return 0;
}
