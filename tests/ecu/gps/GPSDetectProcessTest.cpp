/*
 * Runs the receiver search against pseudo-terminals and checks what it tells an observer, then
 * checks the two static helpers it builds on, the one that turns a sample into text and the one
 * that reads a sample from a port. A search works on its own thread and calls the SearchRecorder
 * from there, so the recorder guards its list with a mutex and hands out copies. The tests wait by
 * pumping events until the worker has gone, and only then compare the whole list with the expected
 * order. Each try gives a record first and then a running count, and a search that is not stopped
 * closes with the total.
 */
#include "ecu/gps/GPSDetectProcess.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/common/wxVariantHash.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/gps/NMEAParse.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/EventPump.h"
#include "support/PtyLink.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// The first-try test needs a readable GGA sentence from the simulated receiver within this wait;
// too short a value would turn its find into a NO_GGA record.
const int kTestSampleWaitMs = 200;

// Everything a search tells, in order, from its worker thread.
class SearchRecorder : public ObserverBase
{
public:
    // One type holds both kinds of notice, so that their order relative to each other is kept in a
    // single list. The defaults 99 and -1 are values no test expects, so a key that was not
    // converted shows up as a mismatch.
    struct Told
    {
        bool isRecord = false;
        void* sender = nullptr;
        long status = 99;
        wxString port;
        long rate = -1;
        bool hasRate = false;
        bool hasPosition = false;
        wxString position;
        int count = -1;
    };

    // Takes the hash apart into plain values at once, so the tests never touch the hash after the
    // call returns.
    void notify(wxVariantHash& values) override
    {
        Told told;
        told.isRecord = true;
        told.sender = values["sender"].GetVoidPtr();
        values["status"].Convert(&told.status);
        told.port = values["comport"].GetString();
        // Presence is asked with find before the key is read, so a record without a rate stays
        // distinguishable: hasRate is false and rate keeps its -1.
        told.hasRate = values.find("baudrate") != values.end();
        if (told.hasRate)
            values["baudrate"].Convert(&told.rate);
        told.hasPosition = values.find("position") != values.end();
        if (told.hasPosition)
            told.position = values["position"].GetString();
        add(told);
    }
    // The count is stored before the callback runs, and add has released the lock by then, so a
    // callback may itself call counts() without a deadlock.
    void notify(int value) override
    {
        Told told;
        told.count = value;
        add(told);
        if (onCount)
            onCount(value);
    }

    // Returns a copy made under the lock; a reference would let a test read the vector while the
    // worker appends to it.
    std::vector<Told> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_told;
    }
    // Filters the copy from all() and takes no lock itself. Locking here as well would deadlock,
    // because std::mutex cannot be locked twice by one thread.
    std::vector<int> counts() const
    {
        std::vector<int> out;
        for (const Told& t : all())
            if (!t.isRecord)
                out.push_back(t.count);
        return out;
    }
    std::vector<Told> records() const
    {
        std::vector<Told> out;
        for (const Told& t : all())
            if (t.isRecord)
                out.push_back(t);
        return out;
    }

    // Runs on the worker after each count, before the next try.
    std::function<void(int)> onCount;

private:
    // The only place that writes the list; both notify overloads pass through it, which makes the
    // list order the order of the calls.
    void add(const Told& told)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_told.push_back(told);
    }
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<Told> m_told;
};

wxArrayString textList(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(item);
    return out;
}

// The number of entries matters to the expected totals: three ports give 3 x 10 = 30, and a port
// that cannot be opened adds ten at once. The records test also compares the rates by position, so
// the order counts too.
wxArrayString tenRates()
{
    return textList({"600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"});
}

// Both callbacks hold the terminal by reference, so the PtyPair has to outlive the receiver. The
// second one reports the speed the line is set to at that moment, which the receiver compares with
// its own rate.
std::unique_ptr<GpsReceiverPersona> searchReceiverOn(PtyPair& pty, int rate)
{
    return std::make_unique<GpsReceiverPersona>([&pty](const GpsReceiverPersona::Bytes& b) { return pty.send(b); },
                                                [&pty] { return pty.lineBaudRate(); }, rate);
}

// Until the worker thread of the search has gone.
bool searchEnded(GPSDetectProcess& search, int ms = 30000)
{
    return EventPump::until([&] { return !search.isRunning(); }, ms);
}
}

// The total is ports times readable rates, worked out at construction without opening anything, so
// made-up port names will do.
TEST(GPSDetectProcessTest, RatesThatDoNotReadAsNumbersAreLeftOutOfTheTotal)
{
    struct Case
    {
        wxArrayString ports;
        wxArrayString rates;
        unsigned total;
    };
    // In the first row "abc" drops out and 2 ports x 2 rates give 4. In the third row an empty
    // text, trailing letters and a lone blank are all refused, which leaves 1 x 0 = 0.
    const Case cases[] = {
        {textList({"COM1", "COM2"}), textList({"4800", "abc", "9600"}), 4},
        {textList({}), tenRates(), 0},
        {textList({"COM1"}), textList({"", "12x", " "}), 0},
        {textList({"a", "b", "c"}), tenRates(), 30},
    };
    for (const Case& c : cases)
    {
        GPSDetectProcess search(c.ports, c.rates);
        EXPECT_EQ(search.getTotal(), c.total);
    }
    // The rates that remain keep the order they were given in.
    GPSDetectProcess search(textList({"COM1"}), textList({"4800", "abc", "9600"}));
    ASSERT_EQ(search.getRates().size(), 2u);
    EXPECT_EQ(search.getRates()[0], 4800);
    EXPECT_EQ(search.getRates()[1], 9600);
}

TEST(GPSDetectProcessTest, AnEmptyPortListSendsTheTotalAtOnce)
{
    SearchRecorder recorder;
    GPSDetectProcess search(wxArrayString(), tenRates());
    search.addObserver(&recorder);
    search.start(50);
    ASSERT_TRUE(searchEnded(search, 5000));
    // With no port there is no try and so no record; the single notice is the closing total, 0 x
    // 10 = 0.
    EXPECT_EQ(recorder.counts(), std::vector<int>{0});
    EXPECT_TRUE(recorder.records().empty());
}

// The find is told as a record and then the total, with no running count for the try between them.
TEST(GPSDetectProcessTest, AReceiverAtTheFirstTryEndsTheSearchWithoutOpeningAnotherPort)
{
    PtyPair gps;
    PtyPair other;
    ASSERT_TRUE(gps.ok() && other.ok());
    auto receiver = searchReceiverOn(gps, 4800);
    SearchRecorder recorder;
    wxArrayString ports;
    ports.Add(gps.path());
    ports.Add(other.path());
    // A port the search opens takes the try's rate.
    const int otherRateBefore = other.lineBaudRate();
    GPSDetectProcess search(ports, textList({"4800", "9600"}));
    search.setSampleWait(kTestSampleWaitMs);
    search.addObserver(&recorder);
    search.start(50);
    ASSERT_TRUE(searchEnded(search));

    const auto told = recorder.all();
    // The closing count is the full 2 ports x 2 rates = 4, although only one try was made.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].isRecord);
    EXPECT_EQ(told[0].sender, &search);
    EXPECT_EQ(told[0].status, GPSDetectProcess::STATUS_FOUND);
    EXPECT_EQ(told[0].port, gps.path());
    EXPECT_EQ(told[0].rate, 4800);
    EXPECT_EQ(told[0].position, "Current position:\nN47.476208, E19.233717");
    EXPECT_EQ(told[1].count, 4);
    EXPECT_EQ(other.lineBaudRate(), otherRateBefore) << "the other port was never opened";
    // Nothing went to the receiver.
    EXPECT_TRUE(gps.receive(1, 100).empty());
    EXPECT_FALSE(search.isSearching());

    // It runs once.
    search.start(50);
    // Long enough for a second run with its 200 ms sample wait to add a notice, if one had
    // started.
    EventPump::forMs(300);
    EXPECT_EQ(recorder.all().size(), 2u);
}

TEST(GPSDetectProcessTest, EachTryIsToldAndFailingPortsSkipTheirRemainingRates)
{
    PtyPair silent;
    PtyPair dying;
    ASSERT_TRUE(silent.ok() && dying.ok());
    const wxString unopenable = "/dev/ttyTB_NONE0";
    // The third port is reached through a name that is cut after its third try, before the
    // fourth opens it.
    PtyLink dyingName(dying.path());
    ASSERT_TRUE(dyingName.ok());
    SearchRecorder recorder;
    // A plain int is enough, since only the worker changes it through the callback and the test
    // thread does not read it.
    int seen = 0;
    recorder.onCount = [&](int) {
        // Counts arrive as ten for the silent port, one for the port that cannot be opened and
        // then one per try on the third. The 14th therefore follows the third try there, and
        // because the callback runs on the worker, the name is gone before the next open.
        if (++seen == 10 + 1 + 3)
            dyingName.cut();
    };
    wxArrayString ports;
    ports.Add(silent.path());
    ports.Add(unopenable);
    const wxString dyingPath = dyingName.path();
    ports.Add(dyingPath);
    GPSDetectProcess search(ports, tenRates());
    // No receiver is attached to any of these ports, so a longer wait would only slow down the
    // tries that have to fail.
    search.setSampleWait(30);
    search.addObserver(&recorder);
    search.start(50);
    ASSERT_TRUE(searchEnded(search, 60000));

    const auto records = recorder.records();
    // Ten silent tries, one failed open, and on the third port three silent tries plus the failed
    // fourth open: 15 records.
    ASSERT_EQ(records.size(), 10u + 1u + 4u);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(records[i].status, GPSDetectProcess::STATUS_NO_GGA) << i;
        EXPECT_EQ(records[i].rate, wxAtol(tenRates()[i])) << i;
        EXPECT_FALSE(records[i].hasPosition) << i;
    }
    EXPECT_EQ(records[10].status, GPSDetectProcess::STATUS_CANNOT_OPEN);
    EXPECT_EQ(records[10].port, unopenable);
    // A failure to open concerns the port and not one rate, so the record carries no rate at all.
    EXPECT_FALSE(records[10].hasRate);
    for (size_t i = 11; i < 14; ++i)
        EXPECT_EQ(records[i].status, GPSDetectProcess::STATUS_NO_GGA) << i;
    EXPECT_EQ(records[14].status, GPSDetectProcess::STATUS_CANNOT_OPEN);
    EXPECT_EQ(records[14].port, dyingPath);

    // The running count goes 1 to 10, then 20, 21, 22, 23 and 30. The 7 stands for the rate that
    // failed and the six after it.
    std::vector<int> expected;
    for (int i = 1; i <= 10; ++i)
        expected.push_back(i);
    // The unopenable port counts its ten rates at once; the dying one 1, 1, 1, then 7.
    for (int step : {10, 1, 1, 1, 7})
        expected.push_back(expected.back() + step);
    // The total comes as a notice of its own, so 30 appears twice at the end.
    expected.push_back(30);
    EXPECT_EQ(recorder.counts(), expected);
}

TEST(GPSDetectProcessTest, AStopDuringATryLetsItsNoticesOutAndSendsNoTotal)
{
    PtyPair silent;
    ASSERT_TRUE(silent.ok());
    SearchRecorder recorder;
    wxArrayString ports;
    ports.Add(silent.path());
    GPSDetectProcess search(ports, tenRates());
    // Long enough that the 100 ms pause below still falls within the third try.
    search.setSampleWait(400);
    search.addObserver(&recorder);
    search.start(50);
    // The third try is under way once two counts are in.
    ASSERT_TRUE(EventPump::until([&] { return recorder.counts().size() == 2; }, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Returns only after the worker has ended, so the checks that follow need no waiting. The
    // third try still delivers its record and its count.
    search.stop();
    EXPECT_FALSE(search.isRunning());
    EXPECT_EQ(recorder.counts(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.records().size(), 3u);
    // Longer than one sample wait of 400 ms, so a fourth try would have been counted by now.
    EventPump::forMs(600);
    EXPECT_EQ(recorder.counts().size(), 3u);
    // A stopped search cannot start again.
    search.start(50);
    EventPump::forMs(200);
    EXPECT_FALSE(search.isRunning());
    EXPECT_EQ(recorder.counts().size(), 3u);
}

TEST(GPSDetectProcessTest, APositionTextComesFromTheSampleSentences)
{
    // 48.1173 S 11.516667 W, its GGA's checksum not matching a changed digit.
    const auto damagedCycle = [] {
        std::string cycle = GpsReceiverPersona::cycleAt("4807.0380", 'S', "01131.0000", 'W', 3);
        // Changes only the first 4807, to 5807, and leaves the checksum as it was. The checksum is
        // an XOR over the characters, and '4' and '5' differ in one bit, so it no longer matches.
        cycle[cycle.find("4807")] = '5';
        return cycle;
    };
    struct Case
    {
        std::string sample;
        wxString text;
    };
    // The two leading digits of a latitude, or three of a longitude, are degrees and the rest
    // minutes: 4728.5725 is 47 + 28.5725 / 60 = 47.476208, and 01131.0000 is 11 + 31 / 60 =
    // 11.516667. A whole sentence reporting zero satellites gives the same text as no whole
    // sentence.
    const Case cases[] = {
        {GpsReceiverPersona::cycle(), "Current position:\nN47.476208, E19.233717"},
        {GpsReceiverPersona::cycleAt("4807.0380", 'S', "01131.0000", 'W', 3),
         "Current position:\nS48.117300, W11.516667"},
        // Cut off before the satellites field: nothing was read of it.
        {"$GPGGA,160339.000,4728.5725,N,0191", "No satellite in use"},
        {"", "No satellite in use"},
        {GpsReceiverPersona::cycleAt("4728.5725", 'N', "01914.0230", 'E', 0), "No satellite in use"},
        // A sample ends wherever the receiver was: a cut sentence mixes none of its fields in.
        {GpsReceiverPersona::cycle() + "$GPGGA,160340.000,4807.0380,S,0113", "Current position:\nN47.476208, E19.233717"},
        // Nor does a damaged one, nor one cut at the sample's start.
        {GpsReceiverPersona::cycle() + damagedCycle(), "Current position:\nN47.476208, E19.233717"},
        {GpsReceiverPersona::cycle().substr(30) + GpsReceiverPersona::cycleAt("4807.0380", 'S', "01131.0000", 'W', 3),
         "Current position:\nS48.117300, W11.516667"},
        {damagedCycle(), "No satellite in use"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPSDetectProcess::getPositionText(wxString(c.sample.c_str(), wxConvISO8859_1)), c.text) << c.sample;
}

// A receiver at 47.498 N 19.041 E was reported at 47.2988 N 19.0246 E: the search read the
// degrees and minutes as decimal degrees, while the settings dialog's test converted them.
// Both read the fix the same way, in every quarter of the globe.
TEST(GPSDetectProcessTest, TheSearchAndTheTestReadDegreesAndMinutesAlike)
{
    struct Case
    {
        const char* sentence;
        double latitude;
        double longitude;
        const char* text;
    };
    // The first row works out as 47 + 29.88 / 60 = 47.498 and 19 + 2.46 / 60 = 19.041. The text
    // shows the hemisphere as a letter before an unsigned number, while the expected doubles carry
    // it as a sign.
    const Case cases[] = {
        {"$GPGGA,092750.000,4729.8800,N,01902.4600,E,1,8,1.03,118.0,M,40.6,M,,*55\r\n", 47.498, 19.041,
         "Current position:\nN47.498000, E19.041000"},
        {"$GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*48\r\n", -48.1173, -11.516667,
         "Current position:\nS48.117300, W11.516667"},
        {"$GPGGA,134658.00,4042.7710,N,07400.3590,W,2,09,1.0,10.4,M,-34.2,M,,*6A\r\n", 40.71285, -74.005983,
         "Current position:\nN40.712850, W74.005983"},
        {"$GPGGA,002153.000,3351.5400,S,15112.5300,E,1,04,1.8,58.0,M,22.3,M,,*72\r\n", -33.859, 151.208833,
         "Current position:\nS33.859000, E151.208833"},
        // Next to the equator and the prime meridian only minutes remain.
        {"$GPGGA,101010,0000.3000,N,00000.6000,W,1,05,1.2,3.0,M,0.0,M,,*61\r\n", 0.005, -0.01,
         "Current position:\nN0.005000, W0.010000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sentence);
        // The search's text, and the settings dialog's test from the fix it is handed.
        EXPECT_EQ(GPSDetectProcess::getPositionText(c.sentence), c.text);
        // Fed one character at a time and stopped at COMPLETE, so the record is looked at exactly
        // when its sentence ends.
        NMEAParse parser;
        int answer = NMEAParse::NO_SENTENCE;
        for (const char* p = c.sentence; *p && answer != NMEAParse::COMPLETE; ++p)
            answer = parser.parseChar(static_cast<uint8_t>(*p));
        ASSERT_EQ(answer, NMEAParse::COMPLETE);
        EXPECT_EQ(parser.gpsdata.errorbyte, 0) << "the checksum is right";
        const GpsData& fix = parser.gpsdata;
        const double latitude = QUORLogBuffer::toDecimalDegrees(fix.latitude);
        const double longitude = QUORLogBuffer::toDecimalDegrees(fix.longnitude);
        // The parser keeps the hemisphere apart from the value, so the sign is applied here. The
        // tolerance is half a unit of the sixth decimal, to which the expected values are rounded.
        EXPECT_NEAR(fix.latitudeindicator == 'S' ? -latitude : latitude, c.latitude, 5e-7);
        EXPECT_NEAR(fix.longnitudeindicator == 'W' ? -longitude : longitude, c.longitude, 5e-7);
    }
}

TEST(GPSDetectProcessTest, ASampleIsWhatArrivedAfterThePurgeAndTheWait)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    // Declared before the port, which is given its address, so that it is destroyed after it.
    SerialConfig settings;
    settings.setPortName(line.path());
    settings.setBaudRate(9600);
    SerialPortHandler port(&settings);
    port.open();
    // Bytes from before the sample are dropped; what comes during the wait is kept, at most
    // 256 bytes, one character per byte.
    ASSERT_TRUE(line.send(std::string("old bytes")));
    // Gives the old bytes time to reach the port's side before readSample purges; otherwise they
    // could arrive after the purge and count as sample.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Writes from a second thread because readSample blocks for its wait. The 50 ms delay puts the
    // bytes after the purge and well inside the 250 ms.
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The byte 0xE9 lies outside ASCII and must come back as one character. With the 400
        // fillers 407 bytes are sent, more than a sample holds.
        std::string bytes = "$GPGGA\xE9";
        bytes += std::string(400, 'x');
        line.send(bytes);
    });
    const wxString sample = GPSDetectProcess::readSample(port, 250);
    // Joined before the checks: the thread uses locals by reference, and destroying a thread that
    // is still joinable ends the program.
    device.join();
    EXPECT_EQ(sample.length(), GPSDetectProcess::kSampleSize);
    EXPECT_TRUE(sample.StartsWith(wxString("$GPGGA") + wxUniChar(0xE9)));
    // Nothing came: an empty sample.
    EXPECT_TRUE(GPSDetectProcess::readSample(port, 50).empty());
    port.close();
}
