/*
 * Builds the small settings pages from one pattern: makeFrame opens a frame over the program's
 * settings, the page adds its groups and fields, and finish adds the closing parts and shows it.
 * The fields are tied to the settings by path, so the pages themselves read and write few values.
 * Two pages do extra work first: the GPS page looks for one already open, and the torque page
 * fills its default groups from the shipped settings.
 */
#include "shell/gui/ConfigPages.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FirmwareInfo.h"
#include "shell/gui/GeneralConfigFrame.h"
#include "foundation/platform/SerialPortNames.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <map>
#include <utility>
#include <vector>

const char* const kRestartNote = "Not applied until QuorTune restart!";

namespace
{
GeneralConfigFrame* makeFrame(wxWindow* parent, const wxString& title)
{
    return new GeneralConfigFrame(parent, wxID_ANY, title, getConfigFile(SETTINGS_PROGRAM));
}

// Each page hands its frame over here as its last step, when its fields are complete, because the
// sizing and centring depend on them. The note is added before the button, so that it stands with
// the contents it speaks of.
GeneralConfigFrame* finish(GeneralConfigFrame* frame, bool restartNote)
{
    frame->endGroup();
    if (restartNote)
        frame->addNote(kRestartNote);
    frame->addSaveButton(wxALIGN_RIGHT);
    frame->Centre(wxBOTH);
    frame->Show();
    // Shown controls can be taller than their size estimate before showing.
    frame->fitToContents();
    return frame;
}

// A writable tree of its own starts without the shipped default groups: the group is taken
// from the shipped settings into the program's settings, in memory, when they have none of it.
void takeShippedGroup(const wxString& group)
{
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    // Nothing is taken without settings, without a known shipped directory or without a shipped
    // file. When the shipped directory is the configuration directory itself, source and target
    // would be the same, so that case ends here too.
    if (!settings || shippedDir.empty() || shippedDir == DirHelper::getDir(DirHelper::DIR_CONFIG, true) ||
        !wxFileExists(shippedDir + "k5gui.cfg"))
        return;
    // The settings object keeps a current path that other code may rely on, so it is put back as
    // soon as the entries are counted.
    const wxString remembered = settings->getPath();
    settings->setPath(group);
    const bool has = settings->getNumberOfEntries(false) > 0;
    settings->setPath(remembered);
    // One entry of its own is enough to keep the shipped group out: the two are not merged, and
    // values the user stored are not overwritten.
    if (has)
        return;
    ConfigFile shipped(shippedDir + "k5gui.cfg");
    shipped.setPath(group);
    std::vector<std::pair<wxString, wxString>> entries;
    wxString name;
    long index = 0;
    for (bool more = shipped.getFirstEntry(name, index); more; more = shipped.getNextEntry(name, index))
        entries.emplace_back(name, shipped.read(name, wxString()));
    // Full paths are written because the settings are back at their earlier path. For
    // "/defaultTorqueConfig/" the slash is already there, so an entry "x" goes to
    // "/defaultTorqueConfig/x".
    const wxString prefix = group.EndsWith("/") ? group : group + "/";
    for (const auto& entry : entries)
        settings->write(prefix + entry.first, entry.second);
}

wxArrayString list(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.push_back(item);
    return out;
}

GeneralConfigFrame* findGpsPage(wxWindow* parent)
{
    // A page opened without a parent is found in the toolkit's list of top-level windows instead
    // of a parent's children.
    const wxWindowList& windows = parent ? parent->GetChildren() : wxTopLevelWindows;
    for (wxWindow* window : windows)
    {
        auto* frame = dynamic_cast<GeneralConfigFrame*>(window);
        // A closed frame stays in these lists until the toolkit deletes it at idle time. Without
        // the two deletion checks, a call soon after closing would raise the dying page instead of
        // opening a new one.
        if (frame && !frame->IsBeingDeleted() && !wxPendingDelete.Member(frame) &&
            (frame->GetName() == "GPS Communication" || frame->GetTitle() == "GPS Communication"))
            return frame;
    }
    return nullptr;
}
}

GeneralConfigFrame* showEnvironmentConfigDialog(wxWindow* parent)
{
    GeneralConfigFrame* frame = makeFrame(parent, "Environment Config");
    frame->addGroup(wxString());
    // Only shown and stored here; the main window starts the viewer, never this page.
    frame->addTextEntry("/environment/ExtLogViewer", wxString(), wxString(), wxString());
    frame->addChoice("/graphics_quality_factor", list({"1", "2"}), wxString(), wxString(), wxString());
    return finish(frame, true);
}

GeneralConfigFrame* showDefaultProtocolConfigDialog(wxWindow* parent)
{
    GeneralConfigFrame* frame = makeFrame(parent, "Default Protocol");
    frame->addGroup("Default protocol");
    frame->addChoice("protocol", list({"MEGATUNE", "VORU"}), wxString(), "/devices", wxString());
    frame->addGroup("Default read realtime command");
    frame->addChoice("read_realtime", list({"VORU_RT_MT_NORMAL", "VORU_RT_MT_EXT"}), wxString(), "/devices",
                     wxString());
    return finish(frame, false);
}

GeneralConfigFrame* showGPSConfigDialog(wxWindow* parent)
{
    if (GeneralConfigFrame* open = findGpsPage(parent))
    {
        open->Raise();
        open->SetFocus();
        return open;
    }
    GeneralConfigFrame* frame = makeFrame(parent, "GPS Communication");
    // This name is what findGpsPage compares, so a change here has to be made there too.
    frame->SetName("GPS Communication");
    const wxArrayString ports = SerialPortNames::list();
    frame->addGroup("GPS");
    frame->addChoice("/gps/port", ports, wxString(), wxString(), wxString());
    frame->addNote("Experiences show that ports over COM9 might not work");
    frame->addChoice("/gps/baudrate", list({"4800", "9600", "19200", "38400", "57600", "115200"}), wxString(),
                     wxString(), wxString());
    return finish(frame, true);
}

GeneralConfigFrame* showIniFileConfigDialog(wxWindow* parent)
{
    GeneralConfigFrame* frame = makeFrame(parent, "Inifile Config");
    frame->addGroup("Devices");
    frame->addSelector("/devices/", wxString(), "k5");
    frame->addGroup(wxString());
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG);
    wxArrayString files;
    // wxDIR_DIRS makes the search go down into subdirectories as well. If the directory is missing
    // the list stays empty, and the page opens all the same.
    if (!dir.empty() && wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files, "quorTune*.ini", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    wxArrayString names;
    // The choice offers bare file names, so the folder a file was found in is not part of what is
    // offered.
    for (const wxString& file : files)
        names.push_back(wxFileName(file).GetFullName());
    Logger::logMessage(0, "%s", "MainFrame::OnIniFileConfig()" + dir);
    frame->addChoice("iniFile", names, wxString(), "/devices/", wxString());
    return finish(frame, true);
}

GeneralConfigFrame* showParametersConfigDialog(wxWindow* parent, const FirmwareInfo* identity)
{
    // The application controller sits above this area: the current input's identity is
    // taken from the context it keeps up to date.
    if (!identity)
        identity = wxDynamicCast(QuorContextHelper::getObject("FirmwareInfo"), FirmwareInfo);
    GeneralConfigFrame* frame = makeFrame(parent, "Parameters Config");
    frame->addGroup("Firmware Parameters");
    frame->addGroupEntries(wxString(), "/defaultparams/", "/sessions/", "params/");
    frame->addGroup("Detected Firmware Parameters");
    // Being a map, it lists the flags sorted by name, with 1 for a set flag and 0 for a cleared
    // one. Without an identity from the caller or the context it stays empty.
    std::map<wxString, int> flags;
    if (identity)
        for (const auto& option : identity->getOptionFlags())
            flags[option.first] = option.second ? 1 : 0;
    frame->addValueList(flags);
    return finish(frame, true);
}

GeneralConfigFrame* showTorqueConfigDialog(wxWindow* parent)
{
    // Both groups are filled before the frame is made, since the page below is built from the same
    // paths. The drivetrain group needs a call of its own because a call copies just the entries
    // that stand directly in its group.
    takeShippedGroup("/defaultTorqueConfig/");
    takeShippedGroup("/defaultTorqueConfig/drivetrain/");
    GeneralConfigFrame* frame = makeFrame(parent, "Torque Config");
    frame->addGroup("Projects");
    frame->addSelector("/sessions/", wxString(), wxString());
    frame->addGroup("TorqueConfig");
    frame->addGroupEntries(wxString(), "/defaultTorqueConfig/", "/sessions/", "torqueConfig/");
    frame->addGroup("TorqueConfig / DrivetTrain");
    frame->addGroupEntries(wxString(), "/defaultTorqueConfig/drivetrain/", "/sessions/", "torqueConfig/drivetrain/");
    return finish(frame, true);
}
