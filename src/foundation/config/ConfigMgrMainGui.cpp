/*
 * Loads and stores the main window's geometry, its flags and its docking perspective. The window
 * state lives in one fixed group, while the perspective's group follows from the record's
 * deviceType through getLayoutPath. Saving writes the window state first, then switches to the
 * layout group and puts the file on disk once, at the end.
 */
#include "foundation/config/ConfigMgrMainGui.h"

#include "foundation/common/DeviceKind.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/MainGuiConfig.h"

namespace
{
const char* const kMainGroup = "/layout/maingui";

wxString decimal(int value)
{
    return wxString::Format("%i", value);
}
}

void ConfigMgrMainGui::load(wxObject* record)
{
    Logger::logMessage(0, "ConfigMgrMainGui::load START 10");
    auto* config = castRecord<MainGuiConfig>(record, "ConfigMgrMainGui::load START 20 cast failed");
    if (!config)
        return;
    Logger::logMessage(0, "ConfigMgrMainGui::load START 30");
    if (!m_configFile)
        return;
    ConfigFile& file = *m_configFile;
    const wxString x = file.readFromGroup(kMainGroup, "x", "50");
    const wxString y = file.readFromGroup(kMainGroup, "y", "50");
    const wxString width = file.readFromGroup(kMainGroup, "width", "500");
    const wxString height = file.readFromGroup(kMainGroup, "height", "100");
    const wxString maximized = file.readFromGroup(kMainGroup, "maximized", "0");
    const wxString fullscreen = file.readFromGroup(kMainGroup, "fullscreen", "0");
    config->x = toInt(x);
    config->y = toInt(y);
    config->width = toInt(width);
    config->height = toInt(height);
    config->maximized = toInt(maximized) != 0;
    config->fullscreen = toInt(fullscreen) != 0;
    // The device kind is an input: the caller sets it in the record before loading, as it is not
    // read from the file. With -1 the record keeps the perspective it already had.
    if (config->deviceType != -1)
        config->perspective = file.readFromGroup(getLayoutPath(config->deviceType), "perspective", "");
}

bool ConfigMgrMainGui::save(wxObject* record)
{
    auto* config = castRecord<MainGuiConfig>(record, nullptr);
    if (!config || !m_configFile)
        return false;
    writeWindowState(*m_configFile, kMainGroup, *config);
    // Needed before the perspective is written, since writeWindowState leaves the current group at
    // the main window's.
    m_configFile->setPath(getLayoutPath(config->deviceType));
    // An empty perspective is not written, so a layout stored earlier for this kind survives.
    if (!config->perspective.empty())
        m_configFile->write("perspective", config->perspective);
    return saveFile();
}

wxString ConfigMgrMainGui::getLayoutPath(int deviceType)
{
    switch (deviceType)
    {
    case kDeviceK5:
        return "/layout/k5";
    case kDeviceOrbel:
        return "/layout/orbel";
    default:
        return "/layout/default";
    }
}

// Uses no member, so it can store a window's state under any group without a manager. The caller
// has to save the file afterwards.
void ConfigMgrMainGui::writeWindowState(ConfigFile& file, const wxString& group, const MainGuiConfig& config)
{
    file.setPath(group);
    file.write("fullscreen", decimal(config.fullscreen ? 1 : 0));
    // The maximized entry on disk also stays as it was. A window at x 50 that goes full screen and
    // is saved changes only "fullscreen" to 1, and the stored x remains 50.
    if (config.fullscreen)
        return;
    file.write("maximized", decimal(config.maximized ? 1 : 0));
    if (config.maximized)
        return;
    file.write("x", decimal(config.x));
    file.write("y", decimal(config.y));
    file.write("width", decimal(config.width));
    file.write("height", decimal(config.height));
}
