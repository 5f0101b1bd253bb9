#include "viewers/widgets/GaugeProperties.h"

GaugeProperties defaultGaugeProperties;

GaugeProperties::GaugeProperties()
    : name(wxS("rpm"))
{
}

GaugeProperties::~GaugeProperties() = default;

GaugeProperties::GaugeProperties(const GaugeProperties& other)
    : id(other.id)
    , windowId(other.windowId)
    , x(other.x)
    , y(other.y)
    , width(other.width)
    , height(other.height)
    , name(other.name)
    , descriptor(other.descriptor)
    , type(other.type)
    , groupName(other.groupName)
    , extra(other.extra)
    , theme(other.theme)
    , hotkey(other.hotkey)
    , initLater(other.initLater)
    , properties(other.properties)
{
}

GaugeProperties& GaugeProperties::operator=(const GaugeProperties& other)
{
    if (this == &other)
        return *this;
    id = other.id;
    windowId = other.windowId;
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    name = other.name;
    descriptor = other.descriptor;
    type = other.type;
    groupName = other.groupName;
    extra = other.extra;
    theme = other.theme;
    hotkey = other.hotkey;
    initLater = other.initLater;
    // Emptied first: keys the source lacks must not survive in the target.
    properties.clear();
    for (const auto& entry : other.properties)
        properties[entry.first] = entry.second;
    return *this;
}
