#pragma once

#include "common/wxVariantHash.h"

#include <wx/string.h>

class GaugeProperties;
class wxEvtHandler;

// What widgets and title bars ask of the gauge-group manager. Published as
// "GaugeGroupManager"; every widget may be given none.
class GaugeGroupManagerIF
{
public:
    virtual ~GaugeGroupManagerIF() = default;

    virtual bool isEditMode() = 0;
    // To every carrier of the command's "groupname" (of every group without one); the
    // sender receives its own command too.
    virtual void sendGroupCommand(wxVariantHash& command) = 0;
    virtual void updateGaugeTheme(int gaugeId, const wxString& themeName) = 0;
    virtual void resetGroupPeaks(const wxString& groupName) = 0;
    // -1 until a widget was chosen as its group's focus widget.
    virtual int getFocusWidgetId() = 0;
    virtual void setGaugeSymbol(int gaugeId, const wxString& symbolName) = 0;
    virtual void setGaugeDescriptor(int gaugeId, const wxString& descriptorName) = 0;
    virtual void createGauge(GaugeProperties& properties) = 0;
    // Where keys a widget does not use go for its group; none by default.
    virtual wxEvtHandler* getGroupHandler(const wxString& /*groupName*/) { return nullptr; }
};
