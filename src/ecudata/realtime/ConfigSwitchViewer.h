#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/string.h>

class CommandRequestBase;

// Watches isConfsw, which of the ECU's two configuration sets is active, and has the whole
// configuration read again when the ECU switches sets. The first value only sets the
// reference.
class ConfigSwitchViewer : public RTDataViewerBase
{
public:
    // The device controller's command entry; not owned, may be null.
    explicit ConfigSwitchViewer(CommandRequestBase* commandTarget);
    ~ConfigSwitchViewer() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int) override {}

private:
    CommandRequestBase* m_commandTarget;
    wxString m_symbolName;
    bool m_symbolsRequested;
    bool m_firstValue;
    bool m_lastState;
};
