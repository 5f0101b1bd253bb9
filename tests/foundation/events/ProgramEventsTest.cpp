/*
 * Checks the program's wxWidgets event classes, chiefly that cloning one gives an independent
 * object of the same class. This matters because wxWidgets clones an event when it is queued, and
 * the clone may be handled on another thread while the poster goes on using the original. The
 * tests therefore change one side after cloning and look at the other, and some send events
 * through a real handler queue. The rest cover creation by class name, distinct event types and
 * values derived from the payload, such as percentages, cells and texts.
 */
#include "tuning/aim/AIMEvent.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUEvent.h"
#include "foundation/events/DownloadingStatusEvent.h"
#include "foundation/events/ECUCommEvent.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/OffsetReaderEvent.h"
#include "foundation/events/PagePerformEvent.h"
#include "foundation/events/ProgressEvent.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "foundation/events/SelectInputEvent.h"
#include "foundation/events/SliderPosEvent.h"
#include "foundation/events/TableEditorEvent.h"
#include "foundation/events/TableEvent.h"
#include "foundation/events/UpdateViewerEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Clone() returns an owning pointer to the base class. The cast is checked while the first smart
// pointer still holds the object, and only then does ownership pass to the typed pointer, so there
// is never more than one owner.
template <class E>
std::unique_ptr<E> cloneOf(const E& event)
{
    std::unique_ptr<wxEvent> clone(event.Clone());
    E* typed = dynamic_cast<E*>(clone.get());
    EXPECT_NE(typed, nullptr) << "Clone() returned another class";
    clone.release();
    return std::unique_ptr<E>(typed);
}

struct FactoryCase
{
    const char* className;
    wxEventType type;
    int id;
};

// Records what reaches it, so tests see exactly what a GUI-thread handler would get.
class Receiver : public wxEvtHandler
{
public:
    // Holds copies, because the event passed to a handler belongs to the queue and does not
    // outlive the call.
    std::vector<std::unique_ptr<GeneralEvent>> received;
    void onGeneral(GeneralEvent& event) { received.emplace_back(new GeneralEvent(event)); }
    // Each call handles one queued event.
    void processAll()
    {
        // The list of pending events is created when the first event is queued, so it can still be
        // null here and has to be tested before it is asked whether it is empty.
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }
};
}

// Creates each class from its name through the wxWidgets runtime class information. Default ids
// are 0 except for the progress and table events, which start at -1, the value wxWidgets uses for
// any id.
TEST(ProgramEventsTest, FactoryBuildsEveryClassWithItsTypeAndIdAndClonesByValue)
{
    const FactoryCase cases[] = {
        {"GeneralEvent", wxEVT_GENERAL, 0},
        {"DownloadingStatusEvent", wxEVT_DOWNLOADING_STATUS, 0},
        {"ECULogEvent", wxEVT_ECU_LOG, 0},
        {"ECUCommEvent", wxEVT_ECU_COMM, 0},
        {"EepromRawDataEvent", wxEVT_EEPROM_RAW_DATA, 0},
        {"FirmwareUploadEvent", wxEVT_FIRMWARE_UPLOAD, 0},
        {"FirmwareUploadedEvent", wxEVT_FIRMWARE_UPLOADED, 0},
        {"FirmwareVerifyEvent", wxEVT_FIRMWARE_VERIFY, 0},
        {"GPSCommEvent", wxEVT_GPS_COMM, 0},
        {"GPSEvent", wxEVT_GPS, 0},
        {"OffsetReaderEvent", wxEVT_OFFSET_READER, 0},
        {"PagePerformEvent", wxEVT_PAGE_PERFORM_SHOW, 0},
        {"ProgressEvent", wxEVT_PROGRESS, -1},
        {"RawTriggerLogEvent", wxEVT_RAW_TRIGGER_LOG, 0},
        {"SelectInputEvent", wxEVT_SELECT_INPUT, 0},
        {"SliderPosEvent", wxEVT_SLIDER_POS, 0},
        {"TableEvent", wxEVT_TABLE, -1},
        {"UpdateViewerEvent", wxEVT_UPDATE_VIEWER, 0},
        {"TableEditorEvent", wxEVT_TABLE_EDITOR, 0},
        {"QuorGUICommandEvent", wxEVT_QUOR_GUI_COMMAND, 0},
        {"AIMEvent", wxEVT_AIM, 0},
        {"CommunicationEvent", wxEVT_COMMUNICATION, 0},
        {"ECUEvent", wxEVT_ECU, 0},
    };
    for (const FactoryCase& c : cases)
    {
        SCOPED_TRACE(c.className);
        // An unregistered name gives null, which also makes the cast null, and the assertion then
        // ends the whole test. The trace set above tells which class was at fault.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(c.className));
        auto* event = dynamic_cast<wxEvent*>(object.get());
        ASSERT_NE(event, nullptr);
        EXPECT_STREQ(event->GetClassInfo()->GetBaseClassName1(), wxT("wxEvent"));
        EXPECT_EQ(event->GetEventType(), c.type);
        EXPECT_EQ(event->GetId(), c.id);

        // 42 differs from both default ids, so a clone built with the default constructor instead
        // of the copy constructor would be noticed.
        event->SetId(42);
        std::unique_ptr<wxEvent> clone(event->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), event);
        // A class that inherited Clone() without overriding it would hand back its base class
        // here.
        EXPECT_STREQ(clone->GetClassInfo()->GetClassName(), event->GetClassInfo()->GetClassName());
        EXPECT_EQ(clone->GetEventType(), c.type);
        EXPECT_EQ(clone->GetId(), 42);
    }
}

// A set drops duplicates, so equal sizes mean that no two types share a number; two equal types
// would send one event to the other's handlers. There is one more type than there are classes in
// the factory test, as the page event serves both showing and hiding.
TEST(ProgramEventsTest, EveryEventTypeIsDistinct)
{
    const wxEventType types[] = {
        wxEVT_GENERAL, wxEVT_DOWNLOADING_STATUS, wxEVT_ECU_LOG, wxEVT_ECU_COMM, wxEVT_EEPROM_RAW_DATA,
        wxEVT_FIRMWARE_UPLOAD, wxEVT_FIRMWARE_UPLOADED, wxEVT_FIRMWARE_VERIFY, wxEVT_GPS_COMM, wxEVT_GPS,
        wxEVT_OFFSET_READER, wxEVT_PAGE_PERFORM_SHOW, wxEVT_PAGE_PERFORM_HIDE, wxEVT_PROGRESS,
        wxEVT_RAW_TRIGGER_LOG, wxEVT_SELECT_INPUT, wxEVT_SLIDER_POS, wxEVT_TABLE, wxEVT_UPDATE_VIEWER,
        wxEVT_TABLE_EDITOR, wxEVT_QUOR_GUI_COMMAND, wxEVT_AIM, wxEVT_COMMUNICATION, wxEVT_ECU,
    };
    std::set<wxEventType> unique(std::begin(types), std::end(types));
    EXPECT_EQ(unique.size(), std::size(types));
    EXPECT_EQ(unique.count(wxEVT_NULL), 0u);
}

TEST(ProgramEventsTest, GeneralEventCloneOwnsItsMapAndKeepsEverythingElse)
{
    int owner = 0;
    GeneralEvent event(7);
    event.setIntValue(1);
    event.setText("EEPROM_DL_PROGRESS");
    event.setDoubleValue(55.5);
    event.setVariant(wxVariant("payload"));
    event.getValues()["step"] = 3L;
    // The sender is carried as a bare address. The clone points at the same object and does not
    // own it, so the sender has to exist for as long as a handler may use it.
    event.setSender(&owner);

    auto clone = cloneOf(event);
    clone->getValues()["extra"] = true;
    EXPECT_EQ(event.getValues().size(), 1u);
    EXPECT_EQ(clone->getValues().size(), 2u);
    EXPECT_EQ(clone->GetId(), 7);
    EXPECT_EQ(clone->getIntValue(), 1);
    EXPECT_EQ(clone->getText(), "EEPROM_DL_PROGRESS");
    EXPECT_DOUBLE_EQ(clone->getDoubleValue(), 55.5);
    EXPECT_EQ(clone->getVariant().GetString(), "payload");
    EXPECT_EQ(clone->getSender(), &owner);
}

// Copying a wxVariant normally shares its data through a reference count that is not atomic. A
// clone handled on another thread must therefore have data of its own, so the test compares the
// data addresses and not just the values.
TEST(ProgramEventsTest, ClonesShareNoVariantDataWithThePoster)
{
    GeneralEvent event;
    event.setVariant(wxVariant(5L));
    event.getValues()["name"] = "x";
    auto clone = cloneOf(event);
    EXPECT_NE(clone->getVariant().GetData(), event.getVariant().GetData());
    EXPECT_NE(clone->getValues()["name"].GetData(), event.getValues()["name"].GetData());

    // The first argument is the command and the second the id, here 12 and 3. They differ so that
    // a swap would show up.
    QuorGUICommandEvent command(12, 3);
    command.setVariant(wxVariant("/tmp/log.quorlog"));
    command.getValues()["a"] = 1L;
    auto commandClone = cloneOf(command);
    EXPECT_EQ(commandClone->getCommand(), 12);
    EXPECT_EQ(commandClone->GetId(), 3);
    EXPECT_NE(commandClone->getVariant().GetData(), command.getVariant().GetData());
    EXPECT_EQ(commandClone->getValues()["a"].GetLong(), 1L);
}

// Queuing takes the copy at once, so the changes made after posting, a new text, a new value and
// an extra key, must not reach the handler.
TEST(ProgramEventsTest, QueuedEventIsACopyThePosterMayReuse)
{
    Receiver receiver;
    // Binding with id 5 filters by event id. The event with id 6 below has the right type but is
    // still dropped.
    receiver.Bind(wxEVT_GENERAL, &Receiver::onGeneral, &receiver, 5);

    GeneralEvent event(5);
    event.setText("first");
    event.getValues()["n"] = 1L;
    receiver.AddPendingEvent(event);
    event.setText("changed");
    event.getValues()["n"] = 2L;
    event.getValues()["m"] = 3L;

    GeneralEvent otherCode(6);
    receiver.AddPendingEvent(otherCode);
    receiver.processAll();

    ASSERT_EQ(receiver.received.size(), 1u) << "only the connected code is handled";
    EXPECT_EQ(receiver.received[0]->getText(), "first");
    EXPECT_EQ(receiver.received[0]->getValues().size(), 1u);
    EXPECT_EQ(receiver.received[0]->getValues()["n"].GetLong(), 1L);
}

TEST(ProgramEventsTest, EventsPostedFromAWorkerArriveIntact)
{
    Receiver receiver;
    // Bound without an id, so that all ids from 0 to 199 are accepted.
    receiver.Bind(wxEVT_GENERAL, &Receiver::onGeneral, &receiver);
    const int count = 200;
    std::thread worker([&receiver] {
        for (int i = 0; i < count; ++i)
        {
            GeneralEvent event(i);
            event.setVariant(wxVariant(wxString::Format("value %d", i)));
            event.getValues()["i"] = static_cast<long>(i);
            receiver.AddPendingEvent(event);
        }
    });
    // Joining first ensures that all 200 events are queued before processing starts. With a single
    // poster they arrive in posting order, which is why the loop below can match position i with
    // value i.
    worker.join();
    receiver.processAll();
    ASSERT_EQ(receiver.received.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(receiver.received[i]->getVariant().GetString(), wxString::Format("value %d", i));
        EXPECT_EQ(receiver.received[i]->getValues()["i"].GetLong(), i);
    }
}

// ProcessEvent returns false when no handler took the event. The receiver is bound to another
// event type, so none of the three may reach it.
TEST(ProgramEventsTest, EventsWithoutAConnectedHandlerAreDiscarded)
{
    Receiver receiver;
    receiver.Bind(wxEVT_GENERAL, &Receiver::onGeneral, &receiver);
    SelectInputEvent select;
    OffsetReaderEvent offsets;
    PagePerformEvent hide(1, wxEVT_PAGE_PERFORM_HIDE);
    EXPECT_FALSE(receiver.ProcessEvent(select));
    EXPECT_FALSE(receiver.ProcessEvent(offsets));
    EXPECT_FALSE(receiver.ProcessEvent(hide));
    EXPECT_TRUE(receiver.received.empty());
}

// Looking up key 3 returns the caller's default and must not insert it, as the index operator of a
// map would; the size therefore stays 1. Setting key 0 twice replaces 10 by 12 and does not add an
// entry.
TEST(ProgramEventsTest, ProgressValueForAMissingKeyIsTheDefaultAndAddsNothing)
{
    ProgressEvent event;
    event.setValue(0, wxVariant(10L));
    event.setValue(0, wxVariant(12L));
    EXPECT_EQ(event.getValue(0, wxVariant(-1L)).GetLong(), 12L);
    EXPECT_EQ(event.getValue(3, wxVariant("none")).GetString(), "none");
    EXPECT_EQ(event.getValues().size(), 1u);

    auto clone = cloneOf(event);
    clone->setValue(1, wxVariant(true));
    EXPECT_EQ(event.getValues().size(), 1u);
    EXPECT_EQ(clone->getValue(0, wxVariant()).GetLong(), 12L);
}

// A cell counts as a whole: one negative coordinate turns both into -1, so (5, -1) becomes (-1,
// -1) and not a half-valid cell. Zero is valid, as (0, 0) shows.
TEST(ProgramEventsTest, TableCellIsInvalidWhenEitherCoordinateIsNegative)
{
    const struct
    {
        int x;
        int y;
        TableEvent::Cell expected;
    } cases[] = {
        {5, -1, {-1, -1}}, {-1, 5, {-1, -1}}, {-3, -3, {-1, -1}}, {0, 0, {0, 0}}, {7, 2, {7, 2}},
    };
    for (const auto& c : cases)
    {
        TableEvent event(1, c.x, c.y);
        EXPECT_EQ(event.getCell(), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(TableEvent().getCell(), TableEvent::s_invalidCell);
}

// Lets a parent window handle an event raised by one of its children. Both constructors have to
// switch this on, and so does the clone, since a queued event is delivered as a clone. The general
// event stays with its own handler.
TEST(ProgramEventsTest, TableEventClimbsTheWindowTree)
{
    TableEvent byId(3);
    // With three arguments the first is the kind, 2, and not the id, which stays at -1.
    TableEvent byCell(2, 1, 1);
    EXPECT_TRUE(byId.ShouldPropagate());
    EXPECT_TRUE(byCell.ShouldPropagate());
    EXPECT_EQ(byCell.GetId(), -1);
    EXPECT_EQ(byCell.getKind(), 2);
    auto clone = cloneOf(byCell);
    EXPECT_TRUE(clone->ShouldPropagate());
    EXPECT_FALSE(GeneralEvent().ShouldPropagate());
}

// The percentage is position divided by count, times 100: 1 of 3 gives 33.33 and 3 of 3 gives 100.
// While the count is 0 it stays at -1, which avoids a division by zero. Setting either value
// brings it up to date, so the order of the two calls does not matter.
TEST(ProgramEventsTest, SliderPercentFollowsPositionAndCount)
{
    SliderPosEvent event;
    EXPECT_DOUBLE_EQ(event.getPercent(), -1.0);
    event.setPosition(1);
    EXPECT_DOUBLE_EQ(event.getPercent(), -1.0) << "count 0 keeps the unknown percent";
    event.setCount(3);
    EXPECT_NEAR(event.getPercent(), 33.3333333, 1e-6);
    event.setPosition(3);
    EXPECT_DOUBLE_EQ(event.getPercent(), 100.0);
    auto clone = cloneOf(event);
    EXPECT_EQ(clone->getPosition(), 3u);
    EXPECT_EQ(clone->getCount(), 3u);
    EXPECT_DOUBLE_EQ(clone->getPercent(), 100.0);
}

// The tests on this fixture run once for each type listed below. An event class that offers
// getBuffer() in the same way can be added to that list.
template <class E>
class BufferEventTest : public ::testing::Test
{
};
using BufferEvents = ::testing::Types<EepromRawDataEvent, RawTriggerLogEvent>;
// The empty last argument takes the default test names; without it, clang's pedantic check warns.
TYPED_TEST_SUITE(BufferEventTest, BufferEvents, );

// The buffer starts with room for at least 1024 bytes but a data length of 0. Readers have to go
// by the length, as the reserved space holds no data.
TYPED_TEST(BufferEventTest, EmptyBufferClonesEmpty)
{
    TypeParam event;
    EXPECT_EQ(event.getBuffer().GetDataLen(), 0u);
    EXPECT_GE(event.getBuffer().GetBufSize(), 1024u);
    EXPECT_EQ(cloneOf(event)->getBuffer().GetDataLen(), 0u);
}

TYPED_TEST(BufferEventTest, CloneOwnsACopyOfTheBytes)
{
    TypeParam event;
    const unsigned char bytes[] = {0x01, 0x02, 0x7E, 0xFF};
    event.getBuffer().AppendData(bytes, sizeof(bytes));
    auto clone = cloneOf(event);
    // Copies of a wxMemoryBuffer share their storage, so a clone made by plain copying would see
    // this write to the first byte. The byte appended next checks that the length is separate too.
    static_cast<unsigned char*>(event.getBuffer().GetData())[0] = 0xAA;
    event.getBuffer().AppendByte(0x10);
    ASSERT_EQ(clone->getBuffer().GetDataLen(), sizeof(bytes));
    EXPECT_EQ(static_cast<const unsigned char*>(clone->getBuffer().GetData())[0], 0x01);
    EXPECT_EQ(static_cast<const unsigned char*>(clone->getBuffer().GetData())[3], 0xFF);
}

// Sets values other than the defaults on each small event, so that a member forgotten in a copy
// constructor shows up as a default value in the clone.
TEST(ProgramEventsTest, SmallPayloadsSurviveTheClone)
{
    ECULogEvent log;
    log.setState(1);
    log.setAdvanced(true);
    auto logClone = cloneOf(log);
    EXPECT_EQ(logClone->getState(), 1);
    EXPECT_TRUE(logClone->isAdvanced());

    // The id comes first and the state second, 4 and 1, and the two checks tell them apart.
    ECUCommEvent comm(4, 1);
    EXPECT_EQ(cloneOf(comm)->getState(), 1);
    EXPECT_EQ(cloneOf(comm)->GetId(), 4);

    FirmwareUploadEvent upload(6);
    upload.setPageCount(120);
    upload.setPageIndex(7);
    auto uploadClone = cloneOf(upload);
    EXPECT_EQ(uploadClone->GetId(), 6);
    EXPECT_EQ(uploadClone->getPageCount(), 120);
    EXPECT_EQ(uploadClone->getPageIndex(), 7);

    FirmwareVerifyEvent verify(2);
    verify.setPageCount(10);
    verify.setPageIndex(10);
    verify.setMessage("Verify failed at page 3");
    auto verifyClone = cloneOf(verify);
    EXPECT_EQ(verifyClone->getMessage(), "Verify failed at page 3");
    EXPECT_EQ(verifyClone->getPageIndex(), 10);

    GPSCommEvent gpsComm;
    gpsComm.setState(1);
    EXPECT_EQ(cloneOf(gpsComm)->getState(), 1);

    GPSEvent gps;
    gps.setState(2);
    gps.getValues()["lat"] = 48.2;
    auto gpsClone = cloneOf(gps);
    // Adds a key on the clone's side this time; the original must keep its single entry.
    gpsClone->getValues()["lon"] = 16.3;
    EXPECT_EQ(gpsClone->getState(), 2);
    EXPECT_EQ(gps.getValues().size(), 1u);

    SelectInputEvent select;
    select.setInputCode(12);
    EXPECT_EQ(cloneOf(select)->getInputCode(), 12);

    // The event type is chosen at construction. A clone that fell back to the default type would
    // ask to show the page instead of hiding it.
    PagePerformEvent hide(9, wxEVT_PAGE_PERFORM_HIDE);
    EXPECT_EQ(cloneOf(hide)->GetEventType(), wxEVT_PAGE_PERFORM_HIDE);
    EXPECT_EQ(cloneOf(hide)->GetId(), 9);
}

// Here the original is changed after cloning, by overwriting a value or emptying the map, and the
// clone has to keep what it held at the moment it was made.
TEST(ProgramEventsTest, ValueMapsOfTheCloneAreIndependent)
{
    OffsetReaderEvent offsets;
    offsets.getValues()["tps"] = 1.5;
    auto offsetsClone = cloneOf(offsets);
    offsets.getValues()["tps"] = 9.0;
    EXPECT_DOUBLE_EQ(offsetsClone->getValues()["tps"], 1.5);

    DownloadingStatusEvent download;
    download.getValues()["tryCount"] = 2L;
    auto downloadClone = cloneOf(download);
    download.getValues()["tryCount"] = 3L;
    EXPECT_EQ(downloadClone->getValues()["tryCount"].GetLong(), 2L);

    UpdateViewerEvent update;
    update.getValues()["loadValue"] = true;
    auto updateClone = cloneOf(update);
    update.getValues().clear();
    EXPECT_TRUE(updateClone->getValues()["loadValue"].GetBool());
}

// The arguments are id, column, row and value, all different here so that no mix-up passes. Cell
// coordinates default to -1, meaning no cell. Setting the second flag must leave the first one
// off, in the clone as well.
TEST(ProgramEventsTest, TableEditorEventCarriesCellValueTextAndFlags)
{
    TableEditorEvent defaults;
    EXPECT_EQ(defaults.getCellX(), -1);
    EXPECT_EQ(defaults.getCellY(), -1);
    EXPECT_DOUBLE_EQ(defaults.getValue(), 0.0);
    EXPECT_FALSE(defaults.isFlag1());

    TableEditorEvent event(3, 4, 5, 12.5);
    event.setText("cell");
    event.setFlag2(true);
    auto clone = cloneOf(event);
    EXPECT_EQ(clone->GetId(), 3);
    EXPECT_EQ(clone->getCellX(), 4);
    EXPECT_EQ(clone->getCellY(), 5);
    EXPECT_DOUBLE_EQ(clone->getValue(), 12.5);
    EXPECT_EQ(clone->getText(), "cell");
    EXPECT_FALSE(clone->isFlag1());
    EXPECT_TRUE(clone->isFlag2());
}

// Codes 0 to 4 have names, and anything else, negative numbers included, reads as INVALID, so a
// lookup must check both ends of the range. The clone is asked as well, because its name has to
// follow from the copied code.
TEST(ProgramEventsTest, CommunicationCodesHaveTheirNames)
{
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {0, "CANNOT_OPEN_PORT"}, {1, "COMMUNICATION_ERROR"}, {2, "TIMEOUT"}, {3, "PORT_CLOSED"},
        {4, "REMOVE_USB"},       {5, "INVALID"},             {-1, "INVALID"}, {99, "INVALID"},
    };
    for (const auto& c : cases)
    {
        CommunicationEvent event(c.code);
        EXPECT_EQ(event.getTypeName(), c.name) << c.code;
        EXPECT_EQ(cloneOf(event)->getTypeName(), c.name) << c.code;
    }
}

// States 1 to 3 have their own texts. Others, such as 4 or -1, read the same as state 0, so an
// unknown state is never reported as connected. The text is asked of the clone, which shows that
// the state was copied.
TEST(ProgramEventsTest, ECUStatesHaveTheirTexts)
{
    const struct
    {
        int state;
        const char* text;
    } cases[] = {
        {0, "ECU not connected!"}, {1, "ECU connected!"}, {2, "ECU in boot mode!"},
        {3, "ECU in AIM mode!"},   {4, "ECU not connected!"}, {-1, "ECU not connected!"},
    };
    for (const auto& c : cases)
    {
        ECUEvent event;
        event.setState(c.state);
        EXPECT_EQ(cloneOf(event)->getText(), c.text) << c.state;
    }
}
