#pragma once

#include "tuning/editors/PassiveGaugeBase.h"

class GaugeDescManager;
class GaugeGroupManagerIF;
class GaugeProperties;

// The type-14 placeholder of a carrier: a plain panel with no content and no shape that takes
// part in its gauge group like a gauge (selected, moved and sized by the other selected
// members). Every data hook is empty.
class UserConfigGauge : public PassiveGaugeBase
{
public:
    // Created hidden; the factory shows it.
    UserConfigGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                    GaugeProperties& properties);
    ~UserConfigGauge() override;

    void CreateWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                      GaugeDescManager* descManager, GaugeProperties& properties);

    void onGroupCommand(wxVariantHash& command) override;
    // Empty, with a log line on every call.
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;

    GaugeGroupManagerIF* m_groupMgr = nullptr;
    // Kept, not used.
    GaugeDescManager* m_descMgr = nullptr;
};
