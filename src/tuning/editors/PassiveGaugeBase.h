#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/widgets/QuorControlBase.h"

// A member of a gauge group that shows no live data and keeps no theme: every viewer and
// theme hook is empty until a derived gauge fills it.
class PassiveGaugeBase : public QuorControlBase, public RTDataViewerBase, public StaticViewersController
{
public:
    void storeThemeName(const wxString& /*name*/) override {}
    void applyTheme(const WidgetThemeTable* /*theme*/) override {}
    void reserved() override {}
    using StaticViewersController::refresh;
    void refresh(DoubleHash* /*values*/) override {}
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int /*index*/) override {}
};
