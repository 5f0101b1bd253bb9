#pragma once

#include "ecudata/staticdata/STDataIOBase.h"

// A link to the ECU that takes no write and no burn, as one whose commands the device
// controller refuses; it counts what it was asked.
class RefusingLink : public STDataIOBase
{
public:
    bool readAllPages() override { return false; }
    void idle() override {}
    bool burn() override
    {
        ++burns;
        return false;
    }
    bool writeByte(int, int, int) override
    {
        ++writes;
        return false;
    }
    int burns = 0;
    int writes = 0;
};
