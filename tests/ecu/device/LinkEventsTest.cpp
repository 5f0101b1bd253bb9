/*
 * Creates each listed event by class name through wxWidgets' runtime class table, checks its
 * defaults and its clone, then checks that the listed event types are all different.
 */
#include "tuning/aim/AIMEvent.h"
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/ecuclients/SerialPortScannerEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/ProgressEvent.h"
#include "foundation/events/TableEvent.h"
#include "ecu/triggerframes/TriggerLogEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

// The events of the ECU link and those of the areas below them share one type space.
TEST(LinkEventsTest, EventsOfEveryAreaCloneWithTheirOwnTypes)
{
    const struct
    {
        const char* className;
        wxEventType type;
        // Expected id straight after default construction, before the loop sets its own.
        int id;
    } cases[] = {
        {"InputEvent", wxEVT_INPUT, 0},
        {"InputBatchEvent", wxEVT_INPUT_BATCH, 0},
        {"QuorDeviceControllerEvent", wxEVT_QUOR_DEVICE_CONTROLLER, 0},
        {"CommunicationEvent", wxEVT_COMMUNICATION, 0},
        {"SerialPortScannerEvent", wxEVT_SERIAL_PORT_SCANNER, 0},
        {"ECUEvent", wxEVT_ECU, 0},
        {"SDCardEvent", wxEVT_SD_CARD, 0},
        {"TriggerLogEvent", wxEVT_TRIGGER_LOG, 0},
        {"GeneralEvent", wxEVT_GENERAL, 0},
        {"ProgressEvent", wxEVT_PROGRESS, -1},
        {"TableEvent", wxEVT_TABLE, -1},
        {"AIMEvent", wxEVT_AIM, 0},
    };
    std::set<wxEventType> types;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.className);
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(c.className));
        // An unregistered name gives a null object and the cast keeps it null, so the next
        // assertion catches that as well as a class not derived from wxEvent.
        auto* event = dynamic_cast<wxEvent*>(object.get());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetEventType(), c.type);
        EXPECT_EQ(event->GetId(), c.id);
        // 17 differs from both defaults, 0 and -1, so a clone that was merely default-constructed
        // fails the id check below.
        event->SetId(17);
        std::unique_ptr<wxEvent> clone(event->Clone());
        EXPECT_EQ(wxString(clone->GetClassInfo()->GetClassName()), c.className);
        EXPECT_EQ(clone->GetEventType(), c.type);
        EXPECT_EQ(clone->GetId(), 17);
        types.insert(c.type);
    }
    // The set drops duplicates: two of the twelve rows sharing a type would leave eleven.
    EXPECT_EQ(types.size(), std::size(cases));
}
