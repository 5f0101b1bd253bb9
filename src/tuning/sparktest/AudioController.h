#pragma once

#include "foundation/config/AudioConfig.h"
#include "foundation/platform/AudioStream.h"
#include "ecudata/realtime/SignalGen.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class RTDataInputSignalgen;
class RTDataMgrFacade;
class RingBuffer;
class RingBufferSync;
class SignalGeneratorCallBack;
class SyncObj;
class ThreadControllerAudio;
class VORUPacket;

// The sound-card trigger-signal generator: the primary trigger wave on the left channel, the
// secondary on the right. A producer thread renders 1024-frame blocks into a 16-slot ring and
// the card's callback plays one block per buffer. Keeps the devices and the rate in "/audio".
// A failure of the sound library is logged and the controller stays usable; the last one
// of a start is kept for the window to show. The audio panel owns it.
class AudioController
{
public:
    static constexpr int kSlots = 16;
    static constexpr int kFramesPerBlock = 1024;
    static constexpr int kBlockBytes = kFramesPerBlock * 4;

    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and must outlive the controller.
    explicit AudioController(AudioBackend* backend = nullptr);
    virtual ~AudioController();

    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;

    // (Re)opens the stream, stopped, on the stored devices at the current rate.
    void initStream();
    // -1 is the system's default device of that direction.
    void initStream(int inputDevice, int outputDevice);
    // A type that is not a letter and three digits leaves the generator's type as it was.
    void initSignalgen(const wxString& triggerType, int rpm, double amplitude, int sampleRate);
    void start();
    void stop();
    // Why the last start plays nothing; empty when it plays.
    const wxString& getStartError() const { return m_startError; }
    // What the sound windows say when the computer has no sound device at all.
    static wxString noSoundCardText();
    // A failure while asking counts as stopped.
    bool streamStopped();

    void initDataInput();
    // Nothing before initDataInput.
    void processPulseTrain(const VORUPacket& packet);

    void setRpm(int16_t rpm);
    // Volume scale: 1000 is full.
    void setAmplitude(double volume);
    // Rpm per second.
    void setRpmMaxClimb(double rpmPerSecond);
    void setSecTriggerPos(double degrees);
    // 0 or more sets that channel's mute (non-zero mutes), negative leaves it.
    void setMute(int primary, int secondary);
    void setFluctuation(uint8_t percent);

    // Each is saved to "/audio" at once and used at the next open.
    void setOutputDevice(int device);
    void setInputDevice(int device);
    void setSampleRate(int rate);

    int getSelectedInputDevice() const { return m_config.inputDevice; }
    int getSelectedOutputDevice() const { return m_config.outputDevice; }
    int getSampleRate() const { return m_config.sampleRate; }
    wxArrayString getSampleRateNames() const;
    // 0 when the rate is not offered.
    int getSampleRateIndex() const;
    // Null before initDataInput.
    RTDataMgrFacade* getDataMgr() const { return m_dataMgr.get(); }
    RTDataInputSignalgen* getSignalInput() const { return m_signalInput.get(); }

    AudioBackend* getBackend() const { return m_backend; }
    SignalGen& getSignalGen() { return m_signalGen; }
    uint16_t getGeneratorRpm() const { return m_signalGen.targetRpm(); }
    bool isStreamOpen() const;
    bool isProducerRunning() const;
    RingBufferSync* getPlaybackRing() const { return m_ringBufferSync.get(); }
    SignalGeneratorCallBack* getCallBack() const { return m_signalGeneratorCallBack.get(); }
    const AudioStreamParameters& getStreamParameters() const { return m_streamParameters; }

private:
    void initBuffers();
    void initSampleRates();
    void saveConfig();
    bool streamMatchesSettings() const;
    void closeStream();

    std::unique_ptr<AudioBackend> m_ownBackend;
    AudioBackend* m_backend;
    // The one holder of the sound library for the controller's life.
    std::unique_ptr<AudioBackend::Scope> m_scope;
    std::unique_ptr<AudioCallbackStream> m_stream;
    AudioStreamParameters m_streamParameters;
    SignalGen m_signalGen;
    std::unique_ptr<RingBufferSync> m_ringBufferSync;
    std::unique_ptr<SignalGeneratorCallBack> m_signalGeneratorCallBack;
    std::unique_ptr<ThreadControllerAudio> m_threadController;
    std::unique_ptr<RingBuffer> m_ringBuffer;
    std::unique_ptr<SyncObj> m_syncObj;
    std::unique_ptr<RTDataMgrFacade> m_dataMgr;
    std::unique_ptr<RTDataInputSignalgen> m_signalInput;
    std::vector<int> m_sampleRates;
    AudioConfig m_config;
    wxString m_startError;
    wxString m_streamError;
};
