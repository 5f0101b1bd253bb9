#include "tools/gaugedesign/ConfigMgrFrameLayout.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "foundation/config/MainGuiConfig.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace
{
wxString classNameOf(const wxWindow* frame)
{
    const wxClassInfo* info = frame ? frame->GetClassInfo() : nullptr;
    return info && info->GetClassName() ? wxString(info->GetClassName()) : wxString();
}
}

ConfigMgrFrameLayout::ConfigMgrFrameLayout(ConfigFile* file, const wxString& name)
    : ConfigMgrBase(file), m_baseGroup("/autosavedlayout/"), m_name(name)
{
}

void ConfigMgrFrameLayout::load(wxObject* record)
{
    Logger::logMessage(0, "ConfigMgrFrameLayout::load START 10");
    auto* config = castRecord<MainGuiConfig>(record, "ConfigMgrFrameLayout::load START 20 cast failed");
    if (!config)
        return;
    Logger::logMessage(0, "ConfigMgrFrameLayout::load START 30");
    if (!m_configFile)
        return;
    ConfigFile& file = *m_configFile;
    file.setPath(getGroup());
    config->x = static_cast<int>(file.readLong("x", 50));
    config->y = static_cast<int>(file.readLong("y", 50));
    config->width = static_cast<int>(file.readLong("width", 500));
    config->height = static_cast<int>(file.readLong("height", 100));
    config->maximized = file.readLong("maximized", 0) != 0;
    config->fullscreen = file.readLong("fullscreen", 0) != 0;
}

bool ConfigMgrFrameLayout::save(wxObject* record)
{
    auto* config = castRecord<MainGuiConfig>(record, nullptr);
    if (!config || !m_configFile)
        return false;
    ConfigMgrMainGui::writeWindowState(*m_configFile, getGroup(), *config);
    return saveFile();
}

void ConfigMgrFrameLayout::clampToArea(MainGuiConfig& config, const wxRect& area)
{
    wxRect bounds = area;
    if (area == wxDefaultRect)
    {
        const wxSize display = DisplaySizeProvider::get();
        bounds = wxRect(0, 0, display.x, display.y);
    }
    if (!(bounds.x < config.x && config.x < bounds.x + bounds.width - 1))
        config.x = 50;
    if (!(bounds.y < config.y && config.y < bounds.y + bounds.height - 1))
        config.y = 50;
    if (config.width > bounds.width)
        config.width = 500;
    if (config.height > bounds.height)
        config.height = 400;
}

void ConfigMgrFrameLayout::loadLayout(wxWindow* frame, const wxString& name, const wxRect& area)
{
    m_name = name;
    MainGuiConfig config;
    load(&config);
    clampToArea(config, area);
    if (!frame)
        return;
    frame->SetClientSize(wxSize(config.width, config.height));
    frame->Move(config.x, config.y);
    if (auto* topLevel = wxDynamicCast(frame, wxTopLevelWindow))
    {
        topLevel->Maximize(config.maximized);
        topLevel->ShowFullScreen(config.fullscreen, wxFULLSCREEN_ALL);
    }
}

void ConfigMgrFrameLayout::loadLayout(wxWindow* frame, const wxRect& area)
{
    loadLayout(frame, classNameOf(frame), area);
}

bool ConfigMgrFrameLayout::saveLayout(wxWindow* frame, const wxString& name)
{
    m_name = name;
    MainGuiConfig config;
    // The inside, not the outside: a frame closed by the window manager is gone from the screen
    // before its layout is saved at its deletion, and its outside then no longer counts the
    // manager's frame, so it would open smaller after every such close.
    if (frame)
        config.setRect(wxRect(frame->GetPosition(), frame->GetClientSize()));
    if (auto* topLevel = wxDynamicCast(frame, wxTopLevelWindow))
    {
        config.fullscreen = topLevel->IsFullScreen();
        config.maximized = topLevel->IsMaximized();
    }
    return save(&config);
}

bool ConfigMgrFrameLayout::saveLayout(wxWindow* frame)
{
    return saveLayout(frame, classNameOf(frame));
}
