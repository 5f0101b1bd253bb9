/*
 * Typed getters over the property map of one stored gauge group: texts go through getText,
 * switches through getFlag, and the two ids are converted where they are read. Nothing is checked
 * on the way in, so each getter falls back to a default when a key is missing or does not fit.
 */
#include "viewers/widgets/GaugeGroupDesc.h"

GaugeGroupDesc::GaugeGroupDesc(int id, const wxString& name)
{
    properties[wxS("id")] = static_cast<long>(id);
    properties[wxS("name")] = name;
}

wxVariant GaugeGroupDesc::get(const wxString& key, const wxVariant& defaultValue) const
{
    const auto found = properties.find(key);
    return found == properties.end() ? defaultValue : found->second;
}

wxString GaugeGroupDesc::getText(const wxString& key) const
{
    const wxVariant value = get(key, wxString());
    return value.IsNull() ? wxString() : value.GetString();
}

bool GaugeGroupDesc::getFlag(const wxString& key) const
{
    // A null value or one that does not convert to a number counts as off; a converted number
    // other than 0 is on.
    const wxVariant value = get(key, 0L);
    long flag = 0;
    return !value.IsNull() && value.Convert(&flag) && flag != 0;
}

int GaugeGroupDesc::getId() const
{
    long value = -1;
    return get(wxS("id"), -1L).Convert(&value) ? static_cast<int>(value) : -1;
}

wxString GaugeGroupDesc::getName() const
{
    return getText(wxS("name"));
}

wxString GaugeGroupDesc::getShortName() const
{
    return getText(wxS("short_name"));
}

wxString GaugeGroupDesc::getHotkey() const
{
    return getText(wxS("hotkey"));
}

bool GaugeGroupDesc::isSticked() const
{
    return getFlag(wxS("sticked"));
}

wxString GaugeGroupDesc::getTheme() const
{
    return getText(wxS("theme"));
}

bool GaugeGroupDesc::isFloated() const
{
    return getFlag(wxS("floated"));
}

int GaugeGroupDesc::getSetToFocusGaugeId() const
{
    long value = -1;
    return get(wxS("settofocus_gaugeid"), -1L).Convert(&value) ? static_cast<int>(value) : -1;
}

int GaugeGroupDesc::getStartupMode() const
{
    // The first flag that is set decides: with show_on_startup and show_on_startup_online both on,
    // the result is 2.
    if (getFlag(wxS("show_on_startup")))
        return 2;
    if (getFlag(wxS("show_on_startup_online")))
        return 1;
    if (getFlag(wxS("show_on_startup_offline_cfg")))
        return 3;
    return 0;
}
