#pragma once

#include "foundation/common/DirHelper.h"

#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/TestPaths.h"

#include <wx/arrstr.h>

#include <initializer_list>

// The trigger settings on page 2 of a real configuration image: a 60-2 wheel, four cylinders,
// TDC 10 degrees after the trigger, first trigger tooth 10. A test adds what else it needs
// and then says the configuration is there.
class TriggerSettingsFixture : public ManagerFixture
{
protected:
    TriggerSettingsFixture()
    {
        DirHelper::init(TestPaths::programDir());
        symbols.bits("primary_trig1", 2, 30, 0, 1).m_bitFields = names({"Missing tooth", "Multi tooth", "Cam"});
        symbols.bits("primary_trig_miss", 2, 31, 0, 0).m_bitFields = names({"Two missing", "One missing"});
        symbols.bits("primary_trigger_sel", 2, 32, 0, 1).m_bitFields = names({"None", "INVALID", "Custom"});
        // Two bytes, so that a stored TDC can lie past what the wheel accepts.
        symbols.scalar("ign_tdcdelay", 2, 40, 2, 0.5);
        symbols.scalar("tooth_wheel", 2, 34);
        symbols.scalar("trigger_tooth", 2, 35);
        symbols.scalar("nCylinders", 2, 36);
        set("tooth_wheel", 58);
        set("trigger_tooth", 10);
        set("ign_tdcdelay", 10);
        set("nCylinders", 3);
    }

    void set(const char* name, double value) { working.setCellValue(*symbols.table().at(name), 0, 0, value); }

    static wxArrayString names(std::initializer_list<const char*> list)
    {
        wxArrayString result;
        for (const char* name : list)
            result.Add(name);
        return result;
    }
};
