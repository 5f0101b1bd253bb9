#include "widgets/GPSRouteGauge.h"

#include "platform/wxKeyBind.h"

GPSRouteGauge::GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* history)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_history(history)
{
    wxHotKeyManager::setDefaultProfile(wxS("GPSRouteGauge"), defaultHotKeys());
    m_hotKeys = std::make_unique<wxHotKeyManager>(wxS("GPSRouteGauge"));
    Bind(wxEVT_KEY_DOWN, &GPSRouteGauge::OnKeyDown, this);
}

GPSRouteGauge::~GPSRouteGauge() = default;

std::vector<wxHotKeyManager::Binding> GPSRouteGauge::defaultHotKeys()
{
    const wxString ctrl = wxKeyBind::KeyModifierToString(wxKeyBind::MOD_CONTROL);
    return {
        {wxKeyBind::KeyCodeToString('+'), wxS("ZOOM_PLUS"), wxS("Zoom in")},
        {wxKeyBind::KeyCodeToString('-'), wxS("ZOOM_MINUS"), wxS("Zoom out")},
        {wxKeyBind::KeyCodeToString(WXK_LEFT), wxS("MOVE_LEFT"), wxS("Move map left")},
        {wxKeyBind::KeyCodeToString(WXK_RIGHT), wxS("MOVE_RIGHT"), wxS("Move map right")},
        {wxKeyBind::KeyCodeToString(WXK_UP), wxS("MOVE_UP"), wxS("Move map up")},
        {wxKeyBind::KeyCodeToString(WXK_DOWN), wxS("MOVE_DOWN"), wxS("Move map down")},
        {wxKeyBind::KeyCodeToString(WXK_F1), wxS("HELP"), wxS("Show or hide the key help")},
        {wxKeyBind::KeyCodeToString('I'), wxS("INFO"), wxS("Show or hide the map cache information")},
        {ctrl + wxKeyBind::KeyCodeToString('D'), wxS("DRAW_ALL_DEBUG_INFO"), wxS("Show or hide debug drawing")},
    };
}

wxString GPSRouteGauge::commandOf(const wxKeyEvent& event) const
{
    return m_hotKeys ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
}

void GPSRouteGauge::OnKeyDown(wxKeyEvent& event)
{
    // The map the commands move is not drawn yet: a bound key only repaints, any other goes on.
    if (commandOf(event).empty())
        event.Skip();
    else
        Refresh(false);
}

void GPSRouteGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void GPSRouteGauge::updateWidget()
{
    Refresh(false);
}

wxRegion GPSRouteGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
