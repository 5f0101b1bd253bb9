#pragma once

#include <wx/string.h>

#include <functional>

class GaugeDescManager;
class MultiSymbolGaugeDescMgr;
class QuorWidgetBase;
class wxWindow;

// How the multi-symbol gauges open their profile editor. The editor lives with the program's
// editors, above this area, so the program installs the opening at start-up.
class MultiGaugeDescEditorLauncher
{
public:
    struct Request
    {
        wxWindow* parent = nullptr;
        wxString title;
        GaugeDescManager* descManager = nullptr;
        MultiSymbolGaugeDescMgr* store = nullptr;
        // The list of all profiles; without it the editor shows profileId alone.
        bool showProfileList = false;
        // Told after every save.
        QuorWidgetBase* gauge = nullptr;
        // -1 for none.
        int profileId = -1;
    };
    using Opener = std::function<void(const Request&)>;

    MultiGaugeDescEditorLauncher() = delete;

    static void install(Opener opener);
    static bool isInstalled();
    // False, opening nothing, without an installed opener or without a store.
    static bool open(const Request& request);
    // The request of a gauge for its own profiles: the gauge is the parent and is told.
    static bool openFor(QuorWidgetBase* gauge, const wxString& title, GaugeDescManager* descManager,
                        MultiSymbolGaugeDescMgr* store, bool showProfileList, int profileId);
};
