#pragma once

#include "ecudata/realtime/RTDataInputBase.h"

// A live-data input that is always ready, reads nothing and reports the id a test sets.
class InputOfId : public RTDataInputBase
{
public:
    void prepare() override {}
    int updateViewerModel() override { return 0; }
    int poll() override { return 0; }
    double getValue(const wxString&) override { return 0; }
    bool accepts(int) override { return true; }
    bool isReady() override { return true; }
    int getId() override { return id; }
    void reset() override {}

    int id = 0;
};
