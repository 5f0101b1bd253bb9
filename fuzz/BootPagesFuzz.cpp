// Plays arbitrary boot-loader answers to the firmware uploader or the firmware verifier, as
// the exchange driver would. The first byte chooses the client (bit 0: verifier), the device
// kind (bit 1: Orbel, else K5), the file type (bit 2: Crypto CHEX, else Intel HEX), the page
// order (bit 3: descending), the erase preamble (bit 4: off) and the boot file kind (bits 5
// to 7); the second byte the number of pages (1 to 8) and whether the first page number is
// high (bit 3, near the end of the 16-bit addresses). Every further byte is received as it is,
// except that 0xFF starts a pair: 0xFF 0xFF receives 0xFF, anything else after it is a pass
// without a byte. When the input ends the passes go on without bytes: whatever came, the
// client must end within a bounded number of passes, report its outcome exactly once, keep
// its events in range and send only the commands of the page protocol.
#include "foundation/common/DirHelper.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/TimeoutListener.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"
#include "ecu/flashclients/FirmwareVerifier.h"
#include "ecu/flashclients/FirmwareVerifierListener.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Enough for the longest silence (the marker erase: 1000 passes after each of five
// commands) and eight pages of 258 passes.
const size_t kPassLimit = 20000;

struct Reports : FirmwareUploaderListener, FirmwareVerifierListener, TimeoutListener
{
    void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) override
    {
        fuzzCheck(outcomes == 0);
        fuzzCheck(event.GetId() >= 1 && event.GetId() <= 7);
        fuzzCheck(event.getPageCount() == pageCount);
        fuzzCheck(event.getPageIndex() >= -1 && event.getPageIndex() <= pageCount);
        if (event.GetId() == 7)
            ++outcomes;
    }
    void OnFirmwareVerifyEvent(FirmwareVerifyEvent& event) override
    {
        fuzzCheck(outcomes == 0);
        fuzzCheck(event.GetId() >= 1 && event.GetId() <= 4);
        fuzzCheck(event.getPageCount() == pageCount);
        fuzzCheck(event.getPageIndex() >= 0 && event.getPageIndex() < pageCount);
        fuzzCheck(event.getDifferences() >= 0 && event.getDifferences() <= 15);
        if (event.GetId() == 2)
            fuzzCheck(!event.getMessage().empty());
        if (event.GetId() >= 3)
            ++outcomes;
    }
    void OnTimeout() override
    {
        fuzzCheck(outcomes == 0);
        ++outcomes;
    }

    int pageCount = 0;
    int outcomes = 0;
};

void prepareCalibration()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    DirHelper::init(fuzzTempPath("tree"));
    const wxString dir = DirHelper::getDir(6, true) + "coolantfactor";
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // One record of zeros on page 2, so that a device answer can name it.
    FILE* file = std::fopen((dir + "/zero.clt").utf8_str(), "wb");
    if (!file)
        return;
    std::fputs((":10020000" + std::string(32, '0') + "EE\n").c_str(), file);
    std::fclose(file);
}

bool isPageCommand(const uint8_t* buffer, int length)
{
    if (length == 1)
        return true; // 'e', 'E' or one page byte
    if (length == 3)
        return buffer[0] == 'A' || buffer[0] == 'D';
    if (length == 4)
        return true; // a page checksum
    if (length == 1 + FirmwareUploader::kMarkerGuardLength)
        return buffer[0] == 'D';
    return false;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    prepareCalibration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool verify = (data[0] & 0x01) != 0;
    const int device = (data[0] & 0x02) ? 2 : 1;
    const int format = (data[0] & 0x04) ? FirmwareData::FORMAT_CRYPTO_CHEX : FirmwareData::FORMAT_INTEL_HEX;
    const int bootFile = data[0] >> 5;
    const unsigned pages = (data[1] & 0x07) + 1u;
    const unsigned firstPage = (data[1] & 0x08) ? 508u : 0u;

    FirmwareData image(device);
    image.setFormatKind(format);
    image.setAscending((data[0] & 0x08) == 0);
    image.setErasePreamble((data[0] & 0x10) == 0);
    std::vector<uint8_t> bytes(image.getPageSize());
    for (unsigned p = 0; p < pages; ++p)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(p * 31 + i);
        image.setPageData(firstPage + p, 0, bytes.data(), static_cast<unsigned>(bytes.size()));
        image.setPageCheckSum(firstPage + p, 0x01020304u * (p + 1));
    }

    Reports reports;
    reports.pageCount = static_cast<int>(pages);
    CommunicationControllerClient* client = nullptr;
    FirmwareUploader* uploader = nullptr;
    FirmwareVerifier* verifier = nullptr;
    if (verify)
        client = verifier = new FirmwareVerifier(&reports, &reports, &image);
    else
        client = uploader = new FirmwareUploader(&reports, &reports, &image, bootFile);
    client->m_timeout = 0;
    client->setIdleSleep(0);

    size_t next = 2;
    bool finished = false;
    for (size_t passes = 0; passes < kPassLimit && !finished; ++passes)
    {
        uint8_t buffer[CommunicationBase::kBufferSize];
        int length = 0;
        client->prepare();
        client->write(buffer, length);
        fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof buffer));
        if (length > 0)
            fuzzCheck(isPageCommand(buffer, length));
        uint8_t byte = 0;
        int received = 0;
        if (next < size)
        {
            byte = data[next++];
            received = 1;
            if (byte == 0xFF && next < size && data[next++] != 0xFF)
                received = 0;
        }
        client->read(&byte, received);
        finished = client->isFinished();
    }
    fuzzCheck(finished);
    if (uploader)
        fuzzCheck(uploader->getStep() == FirmwareUploader::STEP_DONE || uploader->getStep() == FirmwareUploader::STEP_FAILED);
    if (verifier)
        fuzzCheck(verifier->getDifferences() <= FirmwareVerifier::kDifferenceLimit + 1);
    const int before = reports.outcomes;
    // The uploader's last event has told its outcome already; the verifier tells it here.
    fuzzCheck(before == (uploader && uploader->getStep() == FirmwareUploader::STEP_DONE ? 1 : 0));
    client->finish();
    fuzzCheck(reports.outcomes == 1);
    delete client;
    return 0;
}
