// Any bytes as a firmware package in the local folder, installed into a projects folder of a
// temporary program tree: nothing appears outside the projects folder, the unpacking folder
// never stays, an install that reports success leaves the package's status "Installed" or
// "Not installed" (never an error), and the status code matches the status text.
#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/FirmwarePackChecker.h"
#include "foundation/web/WebPanelDesc.h"

#include "FuzzSupport.h"
#include "foundation/common/DirHelper.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
FuzzTempDir* tree()
{
    static FuzzTempDir dir;
    return &dir;
}

// Every path below the tree but those below the projects folder.
std::set<std::string> outsideProjects(const std::string& root, const std::string& projects)
{
    std::set<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        const std::string path = it->path().string();
        if (path.compare(0, projects.size(), projects) != 0)
            found.insert(path);
    }
    return found;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(wxString::FromUTF8(tree()->path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (tree()->path().empty() || size > 8192)
        return 0;
    WebPanelDesc desc("packages");
    desc.baseServer = "http://127.0.0.1";
    desc.localFolder = "fw";
    desc.categories["k5"] = "k5firmware";
    fuzzCheck(desc.isValid());
    const std::string projects = DirHelper::getDir(DirHelper::DIR_PROJECTS, true).utf8_string();
    std::error_code error;
    std::filesystem::remove_all(projects, error);
    std::filesystem::create_directories(projects, error);
    const char* const name = "k5_firmware_1.2.3.zip";
    {
        std::ofstream out(desc.packagePath(name).utf8_string(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::set<std::string> before = outsideProjects(tree()->path(), projects);

    FirmwareInstallService installer;
    FirmwarePackChecker checker;
    const int result = installer.install(name, desc);
    fuzzCheck(result == 1 || result == -1);
    fuzzCheck(outsideProjects(tree()->path(), projects) == before);
    for (const auto& entry : std::filesystem::directory_iterator(projects, error))
        fuzzCheck(entry.path().filename().string().rfind(".installing-", 0) != 0);

    const wxString status = checker.getStatus(name, desc);
    if (result == 1)
        fuzzCheck(status == "Installed" || status == "Not installed");
    const int code = checker.getStatusCode(status);
    fuzzCheck(code == (status == "Installed" ? 1 : status == "Not installed" ? 0 : -1));
    return 0;
}
