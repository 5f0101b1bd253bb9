// The firmware chooser's walk of the installed firmware and sensor patches (`SimpleFwPanel`
// building its controls: the projects folders of the writable and the shipped tree, then the
// air and coolant patch folders of the program tree). The input plants the trees, one entry a
// line, its first character the kind: 'o' a folder of the writable projects folder, 's' one of
// the shipped projects folder, 'f' a file below the folder planted last (a relative path),
// 'a' an air patch file, 'c' a coolant patch file; names are the bytes as they stand, other
// lines are passed over. Every listed firmware lies directly in one projects folder under a
// safe name, listed once, the writable one hiding a shipped one of the same name; every
// planted firmware folder with an ASCII name is listed; its second build is there exactly
// when that build's image is; every version the chooser offers finds its firmware; every
// listed patch is a file of its folder with the folder's prefix. The windows are real, so the
// run brings up an X server of its own when it has no display.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareConfigItem.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FwDeviceTable.h"
#include "foundation/config/FwPath.h"
#include "tools/firmware/SimpleFwPanel.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct CatalogueWorld
{
    wxFrame* frame = nullptr;
    fs::path program;
    fs::path own;
    fs::path shipped;
};

CatalogueWorld& world()
{
    static CatalogueWorld made = [] {
        startFuzzToolkit("tb_fuzz_firmware_catalogue");
        CatalogueWorld w;
        w.program = fs::path(std::string(fuzzTempPath("program").utf8_str()));
        const fs::path writable = fs::path(std::string(fuzzTempPath("writable").utf8_str()));
        std::error_code ignored;
        fs::create_directories(w.program, ignored);
        fs::create_directories(writable, ignored);
        // Two trees, so the walk has a shipped projects folder beside the user's own.
        wxSetEnv("QUORDIR_RW", wxString::FromUTF8(writable.string().c_str()));
        DirHelper::init(wxString::FromUTF8(w.program.string().c_str()));
        w.own = fs::path(std::string(DirHelper::getDir(DirHelper::DIR_PROJECTS).utf8_str()));
        w.shipped = w.program / "quorprojects";
        w.frame = new wxFrame(nullptr, wxID_ANY, "firmware");
        return w;
    }();
    return made;
}

// A name of one folder entry: no separator, not empty, not a dot or two.
bool isEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        if (!isEntryName(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

void touch(const fs::path& file)
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file) << "x";
}

struct Planted
{
    // The folders planted under names in ASCII.
    std::vector<wxString> folders;
};

Planted plant(const CatalogueWorld& w, const std::string& text)
{
    std::error_code ignored;
    for (const fs::path& folder : {w.own, w.shipped, w.program / "matfactor", w.program / "coolantfactor"})
    {
        fs::remove_all(folder, ignored);
        fs::create_directories(folder, ignored);
    }
    Planted planted;
    fs::path last;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() < 2)
            continue;
        const std::string name = line.substr(1);
        switch (line[0])
        {
        case 'o':
        case 's':
            if (isEntryName(name))
            {
                last = (line[0] == 'o' ? w.own : w.shipped) / name;
                if (fs::create_directories(last, ignored) || fs::is_directory(last, ignored))
                {
                    // How other bytes of a name come back from a listing depends on the locale.
                    const bool ascii = std::all_of(name.begin(), name.end(),
                                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                    if (ascii)
                        planted.folders.push_back(wxString::FromUTF8(name.c_str()));
                }
            }
            break;
        case 'f':
            if (!last.empty() && isRelativePath(name))
                touch(last / name);
            break;
        case 'a':
        case 'c':
            if (isEntryName(name))
                touch(w.program / (line[0] == 'a' ? "matfactor" : "coolantfactor") / name);
            break;
        default:
            break;
        }
    }
    return planted;
}

wxString withSeparator(const fs::path& folder)
{
    return wxString::FromUTF8(folder.string().c_str()) + DirHelper::getSeparator();
}

void checkCatalogue(const CatalogueWorld& w, SimpleFwPanel& panel, const Planted& planted)
{
    const wxString own = withSeparator(w.own);
    const wxString shipped = withSeparator(w.shipped);
    std::set<wxString> listed;
    for (const auto& device : panel.getCatalogue())
    {
        fuzzCheck(device.first == "k5" || device.first == "orbel");
        fuzzCheck(panel.getDeviceCombo()->FindString(device.first, true) != wxNOT_FOUND);
        for (const FwPath* entry : device.second)
        {
            fuzzCheck(entry->m_device == device.first);
            const bool inOwn = entry->m_folder.StartsWith(own);
            fuzzCheck(inOwn || entry->m_folder.StartsWith(shipped));
            const wxString name = entry->m_folder.Mid((inOwn ? own : shipped).length()).BeforeLast('/');
            fuzzCheck(DirHelper::isSafeFolderName(name) && wxDirExists(entry->m_folder));
            fuzzCheck(listed.insert(name).second);
            // The user's own folder of a name hides the shipped one.
            fuzzCheck(inOwn || !wxDirExists(own + name));
            const wxString prefix = FwDeviceTable::getString(entry->m_device, "dir_prefix");
            fuzzCheck(name == prefix + entry->m_versionText);
            if (entry->m_device == "orbel")
                fuzzCheck(entry->m_has16x14 == -1 && entry->m_folder16x14.empty());
            else
                fuzzCheck((entry->m_has16x14 == 1) ==
                          wxFileExists(entry->m_folder + "my_make.16x14/" + entry->m_fileName));
        }
    }
    fuzzCheck(panel.getDeviceCombo()->GetCount() == panel.getCatalogue().size());
    for (const wxString& folder : planted.folders)
    {
        const bool firmware = folder.StartsWith("firmware_") || folder.StartsWith("orbel_");
        fuzzCheck(listed.count(folder) == (firmware && DirHelper::isSafeFolderName(folder) ? 1u : 0u));
    }
}

void checkChoices(SimpleFwPanel& panel)
{
    for (const auto& device : panel.getCatalogue())
    {
        panel.FillVersionCombo(device.first, true);
        wxComboBox* versions = panel.getVersionCombo();
        for (unsigned i = 0; i < versions->GetCount(); ++i)
        {
            wxString name = device.first;
            wxString version = versions->GetString(i);
            FwPath* entry = panel.FindFirmware(name, version);
            fuzzCheck(entry != nullptr && entry->m_device == device.first);
            panel.FillTableCombo(entry);
        }
    }
    FirmwareConfigItemList items;
    panel.GetFirmwareItems(items);
}

void checkPatches(const CatalogueWorld& w, const PatchFileList& files, const char* folder, const char* prefix)
{
    const wxString program = withSeparator(w.program);
    for (const auto& patch : files)
    {
        fuzzCheck(patch->m_path.StartsWith(wxString(folder) + "/"));
        const wxString fileName = patch->m_path.Mid(wxStrlen(folder) + 1);
        fuzzCheck(fileName.StartsWith(prefix) && !fileName.Contains("/"));
        fuzzCheck(wxFileExists(program + patch->m_path));
        fuzzCheck(patch->m_type == "NTC" || patch->m_type == "PTC");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CatalogueWorld& w = world();
    const Planted planted = plant(w, std::string(reinterpret_cast<const char*>(data), size));
    auto* panel = new SimpleFwPanel(w.frame, FirmwareInfo());
    panel->CreateControls(nullptr);
    checkCatalogue(w, *panel, planted);
    checkChoices(*panel);
    checkPatches(w, panel->getAirPatchFiles(), "matfactor", "airXfactor");
    checkPatches(w, panel->getCoolantPatchFiles(), "coolantfactor", "cltfactor");
    delete panel;
    return 0;
}
