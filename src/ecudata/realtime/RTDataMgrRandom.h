#pragma once

#include "ecudata/realtime/RTDataMgrBase.h"

// A manager for tests whose every value is a pseudo-random number from 10 to 42.
class RTDataMgrRandom : public RTDataMgrBase
{
public:
    RTDataMgrRandom();
    ~RTDataMgrRandom() override;

    int poll() override { return 0; }
    bool accepts(int) override { return true; }
    int updateViewerModel() override { return 0; }
    double getValue(const wxString& name) override;

private:
    wxDECLARE_ABSTRACT_CLASS(RTDataMgrRandom);
};
