#pragma once

// The ids of the live-data inputs. The data manager selects by them, the controller reports
// the chosen one by them and the tool icons show it; the numbers are the ones peers know.
enum RealtimeInputId : int
{
    kRtInputNone = 0,
    // Reported when a log could not be read; the icon still shows the ECU.
    kRtInputLoadFailed = 1,
    kRtInputFile = 2,
    kRtInputRing = 4,
    kRtInputSyncNone = 5,
    kRtInputLogFile = 7,
    kRtInputAim = 10,
    kRtInputSignalgen = 11,
    kRtInputEcu = 12,
};
