/*
 * Checks a calibration that switches a device mode on and off by text commands and watches the
 * live value stallO2. It rests in state 2, start moves it to 0, stop moves it back to 2, and a
 * reading above 9 moves it to 1. A receiver collects the texts in place of the device, and
 * readings go in through refresh as a map from name to value. The receiver must outlive the
 * calibration, whose destructor may still send a text.
 */
#include "tools/calibration/CalibrationWBO2.h"

#include "tools/calibration/STDataViewerCalibration.h"
#include "foundation/config/Symbol.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The device's command entry: keeps the texts and the send options of what it is given.
class TextReceiver : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override
    {
        // Takes over the command handed in, so it is freed on every way out, also when the ASSERT
        // below returns early.
        std::unique_ptr<QuorCommand> owned(command);
        const auto* text = dynamic_cast<const StringCommand*>(command);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->sleepAfterWrite, 0);
        EXPECT_FALSE(text->sendAck);
        texts.push_back(text->stringCmd.ToStdString());
    }
    std::vector<std::string> texts;
};

// A manager whose own work is stubbed out: it accepts every kind and reads 0, which leaves the use
// counting of the base as the part under test.
class LiveValues : public RTDataMgrBase
{
public:
    LiveValues() : RTDataMgrBase(nullptr) {}
    int poll() override { return 0; }
    bool accepts(int /*kind*/) override { return true; }
    int updateViewerModel() override { return 0; }
    double getValue(const wxString& /*name*/) override { return 0; }
};
}

TEST(CalibrationWBO2Test, StartAndStopSendTheirTextsAndMoveTheState)
{
    struct Case
    {
        const char* name;
        std::vector<int> steps; // 1 start, 0 stop
        std::vector<std::string> texts;
        int state;
    };
    const Case cases[] = {
        {"start then stop", {1, 0}, {"Manmde02bye", "Manmde00bye"}, 2},
        {"stop alone", {0}, {"Manmde00bye"}, 2},
        {"start", {1}, {"Manmde02bye"}, 0},
    };
    for (const Case& c : cases)
    {
        // Declared outside the inner scope so that it is still there to record what the
        // calibration's destructor sends.
        TextReceiver receiver;
        {
            CalibrationWBO2 calibration;
            EXPECT_EQ(calibration.getState(), 2);
            calibration.setCommandRequest(&receiver);
            for (int step : c.steps)
                step ? calibration.start() : calibration.stop();
            EXPECT_EQ(calibration.getState(), c.state) << c.name;
            EXPECT_EQ(receiver.texts, c.texts) << c.name;
            // Emptied just before the calibration dies, so the comparison after the scope sees the
            // destructor's texts alone.
            receiver.texts.clear();
        }
        // Going away switches a running calibration off, and only a running one.
        const std::vector<std::string> onDestruction =
            c.state == 0 ? std::vector<std::string>{"Manmde00bye"} : std::vector<std::string>{};
        EXPECT_EQ(receiver.texts, onDestruction) << c.name;
    }
}

TEST(CalibrationWBO2Test, NeverStartedCalibrationSendsNothingWhenDestroyed)
{
    TextReceiver receiver;
    {
        CalibrationWBO2 calibration;
        calibration.setCommandRequest(&receiver);
    }
    EXPECT_TRUE(receiver.texts.empty());
}

// The limit is strict: 9.0 leaves the state as it was, 9.01 moves it to 1. The move does not need
// a start, as the last row shows with 12.0.
TEST(CalibrationWBO2Test, SensorAboveNineSetsStateOneWhetherRunningOrNot)
{
    struct Case
    {
        bool started;
        bool hasValue;
        double value;
        int state;
    };
    // In the third row the value 20.0 is never put into the map, so a started calibration stays in
    // state 0.
    const Case cases[] = {
        {true, true, 9.0, 0}, {true, true, 9.01, 1}, {true, false, 20.0, 0},
        {false, true, 9.0, 2}, {false, true, 12.0, 1},
    };
    for (const Case& c : cases)
    {
        CalibrationWBO2 calibration;
        if (c.started)
            calibration.start();
        DoubleHash values;
        // An unrelated name with a value far above 9 is in the map each time; it must not be taken
        // for the sensor.
        values["rpm"] = 50.0;
        if (c.hasValue)
            values["stallO2"] = c.value;
        calibration.refresh(&values);
        EXPECT_EQ(calibration.getState(), c.state) << c.started << " " << c.value;
    }
    CalibrationWBO2 calibration;
    // A null map is accepted and changes nothing.
    calibration.refresh(nullptr);
    EXPECT_EQ(calibration.getState(), 2);
}

// No receiver is set here, so start and stop have nowhere to send their texts and must still move
// the state.
TEST(CalibrationWBO2Test, WithoutCommandRequestOnlyTheStateChanges)
{
    CalibrationWBO2 calibration;
    calibration.start();
    EXPECT_EQ(calibration.getState(), 0);
    EXPECT_TRUE(calibration.isRunning());
    calibration.stop();
    EXPECT_EQ(calibration.getState(), 2);
    EXPECT_DOUBLE_EQ(calibration.getTarget(), 20.9);
}

// The viewers are declared before the calibration, which is given only their addresses, so they
// outlive it. A second viewer under the same name takes the place of the first, and an unknown
// name gives null.
TEST(CalibrationWBO2Test, StaticViewerIsKeptByNameAndReplacedAndIsPassive)
{
    Symbol symbol;
    symbol.setDefinition("wbo2_calibration", wxString(), true, 1, 4);
    STDataViewerCalibration first(symbol);
    STDataViewerCalibration second(symbol);
    EXPECT_EQ(first.getName(), "STDataViewerCalibration - wbo2_calibration");
    EXPECT_TRUE(first.getSymbols().empty());
    // Nothing is compared after these four calls; the point is that they return although the
    // viewer has no manager and no symbols.
    first.update();
    first.storeValues();
    first.commitValues();
    first.requestRead();

    CalibrationWBO2 calibration;
    calibration.addStaticViewer("wbo2_calibration", &first);
    calibration.addStaticViewer("wbo2_calibration", &second);
    EXPECT_EQ(calibration.getStaticViewer("wbo2_calibration"), &second);
    EXPECT_EQ(calibration.getStaticViewer("other"), nullptr);
}

TEST(CalibrationWBO2Test, ReleasingSymbolsLetsGoOfTheSensorValue)
{
    LiveValues manager;
    manager.requestSymbol("stallO2");
    CalibrationWBO2 calibration;
    // No manager is set yet, so this call has nothing to release and must simply return. The
    // second call gives back the one use requested above.
    calibration.unregisterSymbols();
    calibration.m_manager = &manager;
    calibration.unregisterSymbols();
    EXPECT_EQ(manager.getUseCount("stallO2"), 0);
}

// The main window and the viewers controller know a calibration only by its base.
TEST(CalibrationWBO2Test, BaseAloneWiresDrivesAndDisposesTheCalibration)
{
    TextReceiver receiver;
    LiveValues manager;
    Symbol symbol;
    symbol.setDefinition("wbo2_calibration", wxString(), true, 1, 4);
    STDataViewerCalibration viewer(symbol);
    auto* wbo2 = new CalibrationWBO2;
    // From here on the calls go through base pointers, so they reach the derived class only as
    // long as the functions stay virtual; the derived pointer is kept to read the state.
    CalibrationBase* calibration = wbo2;
    calibration->setCommandRequest(&receiver);
    calibration->addStaticViewer("wbo2_calibration", &viewer);
    EXPECT_EQ(calibration->getStaticViewer("wbo2_calibration"), &viewer);
    EXPECT_EQ(calibration->getDataMgr(), nullptr);

    // As the manager sees it.
    RTDataViewerBase* asViewer = calibration;
    asViewer->m_manager = &manager;
    manager.requestSymbol("stallO2");
    calibration->start();
    DoubleHash values;
    // 9.5 lies above the limit of 9, so the running calibration goes from state 0 to 1.
    values["stallO2"] = 9.5;
    asViewer->refresh(&values);
    EXPECT_EQ(wbo2->getState(), 1);
    asViewer->unregisterSymbols();
    EXPECT_EQ(manager.getUseCount("stallO2"), 0);

    // Deleting through the base relies on a virtual destructor. The stop text is expected although
    // the state had already moved on from 0, and it can be checked only after the delete.
    delete calibration;
    EXPECT_EQ(receiver.texts, (std::vector<std::string>{"Manmde02bye", "Manmde00bye"}));
}
