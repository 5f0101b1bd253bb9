/*
 * Checks how key presses become map commands, first with the built-in keys and then with a loaded
 * hot key profile. Key events are built by hand; commandOf() tells which command a key stands for,
 * and sending the event to the gauge shows whether it is consumed or skipped.
 */
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "support/FreshHotKeyTree.h"

#include <set>

namespace
{
class GPSRouteGaugeTest : public GaugeWidgetFixture
{
protected:
    void TearDown() override
    {
        // Profiles are set through a static call and outlive the gauge, so one left behind would
        // change the keys that the next test sees.
        wxHotKeyManager::clearProfiles();
        GaugeWidgetFixture::TearDown();
    }
    GPSRouteGauge* make()
    {
        GaugeProperties properties = record(300, 300, 12);
        auto* gauge = new GPSRouteGauge(m_frame, wxID_ANY, &m_groups, m_descriptors, properties, nullptr);
        return bind(gauge, "latitudeDec");
    }
    static wxKeyEvent key(GPSRouteGauge* gauge, int code, bool control = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = control;
        event.SetEventObject(gauge);
        return event;
    }
};
} // namespace

TEST_F(GPSRouteGaugeTest, WithoutALoadedProfileTheUsualKeysRunTheMapCommands)
{
    FreshHotKeyTree hotKeyTree;
    GPSRouteGauge* gauge = make();
    const struct
    {
        int code;
        bool control;
        const char* command;
    } keys[] = {
        {'+', false, "ZOOM_PLUS"},       {'-', false, "ZOOM_MINUS"},  {WXK_LEFT, false, "MOVE_LEFT"},
        {WXK_RIGHT, false, "MOVE_RIGHT"}, {WXK_UP, false, "MOVE_UP"}, {WXK_DOWN, false, "MOVE_DOWN"},
        {WXK_F1, false, "HELP"},         {'I', false, "INFO"},        {'D', true, "DRAW_ALL_DEBUG_INFO"},
        {'D', false, ""},                {WXK_F5, false, ""},
    };
    std::set<wxString> commands;
    for (const auto& k : keys)
    {
        wxKeyEvent event = key(gauge, k.code, k.control);
        EXPECT_EQ(gauge->commandOf(event), k.command) << k.code;
        gauge->GetEventHandler()->ProcessEvent(event);
        // A key of no command goes on to the carrier; a bound one ends here.
        EXPECT_EQ(event.GetSkipped(), wxString(k.command).empty()) << k.code;
        if (*k.command)
            commands.insert(k.command);
    }
    // Nine of the eleven rows name a command, each a different one. D without Ctrl and F5 have
    // none and must be skipped.
    EXPECT_EQ(commands.size(), 9u);
    // Every command has a title for the key help.
    wxHotKeyManager profile(wxS("GPSRouteGauge"));
    for (const wxString& command : commands)
        EXPECT_FALSE(profile.GetHotKeyTitleBySymbol(command).empty()) << command;
}

TEST_F(GPSRouteGaugeTest, ALoadedProfileTakesThePlaceOfTheBuiltInKeys)
{
    wxHotKeyManager::setProfile("GPSRouteGauge", {{"Ctrl+Z", "ZOOM_PLUS", "Zoom"}});
    GPSRouteGauge* gauge = make();
    EXPECT_EQ(gauge->commandOf(key(gauge, 'Z', true)), "ZOOM_PLUS");
    // A profile replaces the built-in keys and is not merged with them: it binds only Ctrl+Z, so
    // plus has no command any more.
    EXPECT_EQ(gauge->commandOf(key(gauge, '+')), "");
}
