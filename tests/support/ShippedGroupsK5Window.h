#pragma once

#include "config/DisplaySizeProvider.h"
#include "gui/DisplayHelper.h"
#include "widgets/GaugeGroupManagerSQL.h"

#include "support/EventPump.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

// The sample window with the screen's size learnt as at the program's start, which chooses
// the shipped gauge groups, started until the simulated K5 is found and its start-up group
// shows.
class ShippedGroupsK5Window : public SampleK5Window
{
protected:
    ShippedGroupsK5Window() { DisplayHelper::installDisplaySize(); }
    ~ShippedGroupsK5Window() override { DisplaySizeProvider::set(DisplaySizeProvider::Lookup()); }

    void startOnline()
    {
        ASSERT_TRUE(startedOnline()) << "the simulated K5 was not found";
        // The start-up group comes once the ECU is found.
        GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000));
    }
};
