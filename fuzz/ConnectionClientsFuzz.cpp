// Plays arbitrary device answers to the clients that find the device and bring it into a
// mode or to a rate (PortScanner, DeviceModeSelector, BaudRateSelector), as the exchange
// driver would, over a port that only keeps its rate. The first three bytes choose the
// client, its modes and rates; every further byte is received as it is, except that 0xFF
// starts a pair: 0xFF 0xFF receives 0xFF, 0xFF 0 is a pass without a byte, 0xFF 1 lets
// every selector time-out expire, and 0xFF 2 gives a scanner waiting for its detector the
// detector's time-out verdict. A client that finishes reports once, and what it reports is
// what it was asked for.
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/ecuclients/PortScannerListener.h"
#include "ecu/eculink/TimeoutListener.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
const int kRates[] = {9600, 19200, 38400, 57600, 115200};
const int kModes[] = {ECUInfo::Boot, ECUInfo::Megatune, ECUInfo::Man, 17};

class RateOnlyPort : public CommunicationBase
{
public:
    explicit RateOnlyPort(int rate) : m_rate(rate) {}
    int SendString(const char*, int length) override { return length; }
    int readAvailable(char*, unsigned) override { return 0; }
    int read(char*, unsigned) override { return 0; }
    void setBaudRate(int baud) override { m_rate = baud; }
    int getBaudRate() override { return m_rate; }
    wxString getPortName() override { return "fuzz"; }
    int open() override { return 0; }
    void close() override {}
    int purge() override { return 0; }
    bool isOpen() override { return true; }

private:
    int m_rate;
};

struct Reports : PortScannerListener, DeviceModeSelectorListener, BaudRateSelectorListener, TimeoutListener
{
    void OnDeviceFound(PortScannerEvent& event) override { found.push_back(event); }
    void OnDeviceNotFound() override { ++notFound; }
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override { modes.push_back(mode); }
    void OnBaudrateChanged(size_t rate) override { rates.push_back(rate); }
    void OnTimeout() override { ++timeouts; }

    size_t count() const
    {
        return found.size() + modes.size() + rates.size() + static_cast<size_t>(notFound + timeouts);
    }

    std::vector<PortScannerEvent> found;
    std::vector<int> modes;
    std::vector<size_t> rates;
    int notFound = 0;
    int timeouts = 0;
};

// The client and those it runs inside itself, outermost first.
std::vector<CommunicationControllerClient*> chainOf(CommunicationControllerClient* client)
{
    std::vector<CommunicationControllerClient*> chain;
    while (client && chain.size() < 16)
    {
        chain.push_back(client);
        if (auto* mode = dynamic_cast<DeviceModeSelector*>(client))
            client = mode->getSubClient();
        else if (auto* rate = dynamic_cast<BaudRateSelector*>(client))
            client = rate->getSubClient();
        else
            client = nullptr;
    }
    return chain;
}

void expireTimers(CommunicationControllerClient* client)
{
    for (CommunicationControllerClient* c : chainOf(client))
    {
        c->m_timer.start(0);
        c->m_delayTimer.start(0);
    }
}

// What the detector tells its scanner a quarter of a second after the probe when no banner
// came; waiting that long for it would stall the run.
void detectorTimesOut(CommunicationControllerClient* client)
{
    for (CommunicationControllerClient* c : chainOf(client))
    {
        auto* scanner = dynamic_cast<PortScanner*>(c);
        if (scanner && scanner->getState() == PortScanner::STATE_DETECTING)
            scanner->OnDeviceNotFound();
    }
}

// 0 (none), one of the usual rates, -1 (a port without a rate: TCP) or an odd one.
int rateOf(int choice)
{
    if (choice == 0)
        return 0;
    if (choice <= 5)
        return kRates[choice - 1];
    return choice == 6 ? -1 : 12345;
}

wxArrayInt ratesOf(uint8_t mask)
{
    wxArrayInt rates;
    for (size_t i = 0; i < sizeof kRates / sizeof *kRates; ++i)
    {
        if (mask & (1u << i))
            rates.Add(kRates[i]);
    }
    return rates;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int kind = data[0] % 3;
    const int modeA = kModes[(data[0] >> 2) % 4];
    const int modeB = kModes[(data[0] >> 4) % 4];
    const bool altBootEntry = (data[0] & 0x40) != 0;
    const wxArrayInt rates = ratesOf(data[1]);
    // The port's rate or the preferred one, and the target rate.
    const int rateA = rateOf(data[1] >> 5);
    const int rateB = rateOf(data[2] % 8);

    Reports reports;
    RateOnlyPort port(rateA);
    std::unique_ptr<CommunicationControllerClient> client;
    if (kind == 0)
        client = std::make_unique<PortScanner>(&reports, &port, rates, rateA);
    else if (kind == 1)
        client = std::make_unique<DeviceModeSelector>(&reports, &reports, &port, rates,
                                                      static_cast<ECUInfo::EcuMode>(modeA),
                                                      static_cast<ECUInfo::EcuMode>(modeB), nullptr, altBootEntry);
    else
        client = std::make_unique<BaudRateSelector>(&reports, &reports, &port, rates,
                                                    static_cast<ECUInfo::EcuMode>(modeA), rateA, rateB);

    uint8_t buffer[CommunicationBase::kBufferSize];
    bool finished = false;
    size_t next = 3;
    while (next < size)
    {
        client->prepare();
        int length = 0;
        client->write(buffer, length);
        fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof buffer));

        uint8_t byte = data[next++];
        int received = 1;
        if (byte == 0xFF && next < size)
        {
            const uint8_t code = data[next++];
            if (code == 0xFF)
            {
                byte = 0xFF;
            }
            else
            {
                received = 0;
                if (code == 1)
                {
                    expireTimers(client.get());
                }
                else if (code == 2)
                {
                    detectorTimesOut(client.get());
                }
            }
        }
        client->read(&byte, received);
        fuzzCheck(reports.count() == 0);
        if (client->isFinished())
        {
            client->finish();
            finished = true;
            break;
        }
    }
    if (!finished)
        return 0;

    fuzzCheck(reports.count() == 1);
    if (kind == 0)
    {
        for (const PortScannerEvent& event : reports.found)
        {
            fuzzCheck(event.m_deviceType == ECUInfo::DEVICE_K5 || event.m_deviceType == ECUInfo::DEVICE_ORBEL);
            fuzzCheck(event.m_baudRate == rateA || rates.Index(event.m_baudRate) != wxNOT_FOUND);
            fuzzCheck(port.getBaudRate() == event.m_baudRate);
        }
    }
    else if (kind == 1)
    {
        for (const int mode : reports.modes)
            fuzzCheck(mode == modeB);
    }
    else
    {
        for (const size_t rate : reports.rates)
            fuzzCheck(static_cast<int>(rate) == rateB && port.getBaudRate() == rateB);
    }
    return 0;
}
