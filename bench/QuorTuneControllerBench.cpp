#include "application/app/QuorTuneController.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int kPacketsPerLog = 65536;

InputEvent liveEvent()
{
    std::vector<uint8_t> payload(100);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 13u);
    InputEvent event;
    event.setPacket(VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data()));
    event.setIndex(-1);
    return event;
}

// Every received packet through the controller: into the history, decoded by the live-data
// manager, and with the recording on, into the log file. The history is emptied every
// 65536 packets, as a new input would.
void runPackets(benchmark::State& state, bool recording)
{
    QuorTuneController controller(nullptr);
    controller.init();
    controller.getFirmwareInfo().setSerialNumber("v2.1_u1");
    if (recording)
        controller.toggleLogging(true);
    InputEvent event = liveEvent();
    int inHistory = 0;
    for (auto _ : state)
    {
        controller.ProcessEvent(event);
        if (++inHistory == kPacketsPerLog)
        {
            state.PauseTiming();
            controller.getLogRecords()->clearbuffer();
            inHistory = 0;
            state.ResumeTiming();
        }
    }
    if (recording)
    {
        controller.toggleLogging(false);
        wxRemoveFile(controller.getRecordFileName());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PacketsThroughTheController(benchmark::State& state)
{
    runPackets(state, false);
}
BENCHMARK(BM_PacketsThroughTheController);

void BM_PacketsThroughTheControllerWhileRecording(benchmark::State& state)
{
    runPackets(state, true);
}
BENCHMARK(BM_PacketsThroughTheControllerWhileRecording);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    // A program tree of its own, so the settings and the recordings go to a temporary place.
    const wxString root = wxFileName::CreateTempFileName("tb-bench-controller");
    wxRemoveFile(root);
    wxFileName::Mkdir(root, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    DirHelper::init(root);
    wxFileName::Mkdir(DirHelper::getDir(1), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ConfigBase::registerConfigFiles();
    const int result = runBenchmarksWithoutLog(argc, argv);
    ConfigBase::destroyConfigFiles();
    MTConfigData::destroyGlobal();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return result;
}
