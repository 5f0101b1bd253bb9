/*
 * Opens a sound stream for the configured device and rate, and runs a producer thread that fills
 * the ring its callback plays from. Producer and callback share that ring, so start() empties it
 * while both are idle and sets the producer going before the stream. A failed open leaves its
 * reason in m_streamError, which start() turns into the error it reports. Some setters act on the
 * generator at once, while the device and rate setters store a configuration that the next open
 * picks up. Pulse trains take a separate path through a data manager and input, which exist once
 * initDataInput() has run.
 */
#include "tuning/sparktest/AudioController.h"

#include "foundation/common/Logger.h"
#include "foundation/common/UnicodeHelper.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrAudio.h"
#include "foundation/platform/AudioError.h"
#include "foundation/platform/PortAudioBackend.h"
#include "foundation/platform/UnicodeText.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SyncObj.h"
#include "ecudata/realtime/ThreadControllerAudio.h"
#include "tuning/sparktest/SignalGeneratorCallBack.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <cstdio>
#include <exception>

AudioController::AudioController(AudioBackend* backend)
    : m_ownBackend(backend == nullptr ? new PortAudioBackend : nullptr),
      m_backend(backend != nullptr ? backend : m_ownBackend.get())
{
    // Entered before any device query or stream and held until destruction, so later calls on the
    // backend run inside this one scope.
    m_scope = m_backend->enter();
    ConfigMgrAudio(getConfigFile(SETTINGS_PROGRAM)).load(&m_config);
    initSampleRates();
    initBuffers();
}

AudioController::~AudioController()
{
    // stop() leaves a stream that was already stopped open, so closeStream() follows it. The
    // stream goes before m_signalGeneratorCallBack, whose address it was opened with, and the
    // thread controller before the ring and the generator it was given.
    stop();
    closeStream();
    m_threadController.reset();
    m_signalInput.reset();
    m_dataMgr.reset();
}

void AudioController::initBuffers()
{
    m_syncObj = std::make_unique<SyncObj>();
    m_ringBuffer = std::make_unique<RingBuffer>(kSlots, kBlockBytes);
    m_ringBufferSync = std::make_unique<RingBufferSync>(kSlots, kBlockBytes);
    m_signalGeneratorCallBack = std::make_unique<SignalGeneratorCallBack>(m_ringBufferSync.get());
    m_threadController = std::make_unique<ThreadControllerAudio>(m_ringBufferSync.get(), &m_signalGen);
}

void AudioController::initSampleRates()
{
    // getSampleRateNames() keeps this order and getSampleRateIndex() returns a position in it, so
    // the two stay in step as long as both read this list.
    m_sampleRates = {44100, 48000, 96000};
}

bool AudioController::isStreamOpen() const
{
    return m_stream != nullptr && m_stream->isOpen();
}

bool AudioController::isProducerRunning() const
{
    return m_threadController->isRunning();
}

// A failure while stopping or closing is logged and swallowed, and the stream object is dropped
// either way. This lets the destructor carry on with the rest of its teardown.
void AudioController::closeStream()
{
    if (m_stream == nullptr)
        return;
    try
    {
        m_stream->stop();
        m_stream->close();
    }
    catch (...)
    {
        Logger::logMessage(0, "AudioController::closeStream(): the stream did not close");
    }
    m_stream.reset();
}

void AudioController::initStream()
{
    Logger::logMessage(0, "AudioController::initStream()");
    initStream(m_config.inputDevice, m_config.outputDevice);
}

// Leaves the stream open but not started. A failure inside the try block does not reach the
// caller: the stream stays closed, which start() detects with isStreamOpen() before it reads
// m_streamError.
void AudioController::initStream(int inputDevice, int outputDevice)
{
    Logger::logMessage(0, "AudioController::initStream(id,id)");
    // An open stream is stopped and closed first, because the same stream object is opened again
    // below; a new one is created only when there is none yet.
    if (isStreamOpen())
    {
        Logger::logMessage(0, "AudioController::initStream isopen");
        if (!m_stream->isStopped())
        {
            Logger::logMessage(0, "AudioController::initStream not isstopped (running)");
            m_stream->stop();
        }
        Logger::logMessage(0, "AudioController::initStream stoped");
        m_stream->close();
    }
    Logger::logMessage(0, "AudioController::initStream 10");
    try
    {
        Logger::logMessage(0, "AudioController::initStreamParam()");
        Logger::logMessage(0, "AudioController::initStream 20");
        Logger::logMessage(0, inputDevice == -1 ? "AudioController::initStream defaultname"
                                                : "AudioController::initStream");
        Logger::logMessage(0, "AudioController::initStream 30");
        Logger::logMessage(0, "AudioController::initStream 40");

        int device = outputDevice;
        // The default is resolved to a real index here, so that the latency lookup and
        // streamMatchesSettings() have an index to compare. The result can still be negative when
        // there is no default, which is handled before opening.
        if (outputDevice == -1)
        {
            Logger::logMessage(0, "AudioController::initStream OutputDevice defaultname");
            device = m_backend->defaultOutputDevice();
        }
        else
            Logger::logMessage(0, "AudioController::initStream OutputDevice devicename");

        // Playback only: two output channels and no input channels, though the input device is
        // still carried in the parameters.
        AudioStreamParameters parameters;
        parameters.outputChannels = 2;
        parameters.inputChannels = 0;
        parameters.outputDevice = device;
        parameters.inputDevice = inputDevice;
        parameters.sampleRate = m_config.sampleRate;
        parameters.framesPerBuffer = kFramesPerBlock;
        // The playback device's own output figure.
        const std::vector<AudioDeviceInfo> devices = m_backend->devices();
        // When no listed device has the chosen index, outputLatency keeps the value it was
        // constructed with.
        for (const AudioDeviceInfo& info : devices)
            if (info.index == device)
                parameters.outputLatency = info.defaultHighOutputLatency;
        // Without any device the library's own failure text would only say "internal error".
        if (devices.empty())
        {
            m_streamError = noSoundCardText();
            return;
        }
        // Recorded before the support check, so after a refusal this holds what was tried. start()
        // compares it with the settings only while a stream is open.
        m_streamParameters = parameters;
        Logger::logMessage(0, "AudioController::initStream all set sample rate= %i", m_config.sampleRate);
        Logger::logMessage(0, "AudioController::initStream flags clear");

        if (m_stream == nullptr)
            m_stream = m_backend->createCallbackStream();
        // The order of the tests matters: isSupported() is not asked without a stream object or
        // with a negative device index.
        const bool supported = m_stream != nullptr && device >= 0 && m_stream->isSupported(parameters);
        if (device < 0)
            m_streamError = "no sound output device";
        else if (!supported)
            m_streamError = wxString::Format("the sound device cannot play two channels at %d Hz", m_config.sampleRate);
        Logger::logMessage(0, "AudioController::initStream(): stream is supported: %i", supported ? 1 : 0);
        if (supported)
        {
            // The stream receives the callback object as a raw pointer, so that object must stay
            // alive until the stream is closed.
            m_stream->open(parameters, &SignalGeneratorCallBack::render, m_signalGeneratorCallBack.get());
            Logger::logMessage(0, "AudioController::initStream stream opened");
        }
    }
    catch (const AudioError& failure)
    {
        m_streamError = UnicodeText::fromUtf8(failure.what());
        std::fprintf(stderr, "stderr AudioController::initStream(): Portaudio exception: %s\n", failure.what());
        std::fprintf(stdout, "stdout AudioController::initStream(): Portaudio exception: %s\n", failure.what());
        Logger::logMessage(0, "X AudioController::initStream(): Portaudio exception: %s", wxString(failure.what()));
    }
    catch (const std::exception& failure)
    {
        m_streamError = UnicodeText::fromUtf8(failure.what());
        Logger::logMessage(0, "AudioController::initStream(): Generic exception: %s", wxString(failure.what()));
    }
    catch (...)
    {
        // No text is stored here. As start() clears m_streamError before opening, it then falls
        // back on its general message.
        Logger::logMessage(0, "AudioController::initStream(): Unknown exception!");
    }
    Logger::logMessage(0, "AudioController::initStream(): END!");
}

wxString AudioController::noSoundCardText()
{
    return _("No sound card found. This computer has no sound device to play or record through. "
             "Connect or switch on a sound card (see the system's sound settings), then try again.");
}

// Sets up the generator from scratch for a type, speed, volume and rate. The rate goes into
// m_config without being saved. A refused type does not end the call: the block is still set up
// again with the new rpm, amplitude and rate.
void AudioController::initSignalgen(const wxString& triggerType, int rpm, double amplitude, int sampleRate)
{
    m_config.sampleRate = sampleRate;
    // The pulse-train input does not exist before initDataInput(); until then the type goes to the
    // generator alone.
    if (m_signalInput)
    {
        Logger::logMessage(0, "AudioController: trigger type: %s", triggerType);
        m_signalInput->setTriggerType(triggerType);
    }
    Logger::logMessage(0, "AudioController::initSignalgen:  rpm: %d", rpm);
    Logger::logMessage(0, "AudioController::initSignalgen: amp: %f", amplitude);
    Logger::logMessage(0, "AudioController::initSignalgen: wxtype: " + triggerType);
    Logger::logMessage(0, "AudioController::initSignalgen: type: %s", triggerType);
    // Only a letter and three digits reach the generator's type field; a zero inside the
    // text must not cut it down to a code. Text beyond ASCII is never a code, and is not
    // encoded: a character outside Unicode cannot be.
    const std::string type =
        triggerType.length() == 4 && triggerType.IsAscii() ? UnicodeHelper::toLatin1(triggerType) : std::string();
    // "sine" has four characters and so passes the length test, which is why it is excluded by
    // name. "m582" is accepted, while "m58" has already become an empty string.
    if (type.size() != 4 || !SignalGen::isTypeCode(type.c_str()) || type == "sine")
        Logger::logMessage(0, "AudioController::initSignalgen: not a trigger type, the type stays");
    else
        m_signalGen.setType(type.c_str());
    // The volume scale of 0 to 1000 becomes a factor, so 250 gives 0.25. setAmplitude() divides by
    // the same 1000, and the two must stay alike.
    m_signalGen.initBlock(static_cast<uint16_t>(rpm), amplitude / 1000.0, sampleRate);
}

// Compares what the stream was opened with against the present settings. A stored -1 is resolved
// first, since the parameters hold a real index. With a stream opened at 44100 and a setting of
// 48000 this returns false, and start() reopens.
bool AudioController::streamMatchesSettings() const
{
    const int device = m_config.outputDevice == -1 ? m_backend->defaultOutputDevice() : m_config.outputDevice;
    return m_streamParameters.sampleRate == m_config.sampleRate && m_streamParameters.outputDevice == device;
}

void AudioController::start()
{
    Logger::logMessage(0, "AudioController::start(): START!");
    // A running producer means playback is under way, so a second call changes nothing. New device
    // or rate settings therefore need a stop() first.
    if (m_threadController->isRunning())
        return;
    m_startError.clear();
    Logger::logMessage(0, "AudioController::start(): 10!");
    // A stream left open at an older rate or device would play at the wrong pitch.
    if (!isStreamOpen() || !streamMatchesSettings())
    {
        m_streamError.clear();
        initStream();
    }
    if (!isStreamOpen())
    {
        Logger::logMessage(0, "AudioController::start(): m_stream not supported!");
        m_startError = m_streamError.empty() ? wxString("the sound stream cannot be opened") : m_streamError;
        return;
    }
    Logger::logMessage(0, "AudioController::start(): 20!");
    try
    {
        // A stream that is already running is left alone, with the start error still empty.
        if (!streamStopped())
            return;
        // Blocks of an earlier run would play first; neither side runs now.
        m_ringBufferSync->getRing()->reset();
        // Takes the rate the stream was opened with, so that the rendered wave and the playback
        // use the same one.
        m_signalGen.setSampleRate(static_cast<int>(m_streamParameters.sampleRate));
        // The producer starts first and gets 10 ms to put blocks in the ring before the callback
        // begins to take them out.
        m_threadController->restart();
        wxMilliSleep(10);
        m_stream->start();
        Logger::logMessage(0, "AudioController::start(): m_stream.start()!");
    }
    catch (const AudioError& failure)
    {
        Logger::logMessage(0, "AudioController::start(): Portaudio exception: %d", failure.code());
        m_startError = UnicodeText::fromUtf8(failure.what());
        // The producer may already be running when the stream fails to start, so each handler here
        // stops it; otherwise isRunning() would make the next start() return at once.
        m_threadController->stop();
    }
    catch (const std::exception& failure)
    {
        Logger::logMessage(0, "AudioController::start(): Generic exception: %s", wxString(failure.what()));
        m_startError = UnicodeText::fromUtf8(failure.what());
        m_threadController->stop();
    }
    catch (...)
    {
        Logger::logMessage(0, "AudioController::start(): Unknown exception!");
        m_startError = "the sound library failed";
        m_threadController->stop();
    }
    Logger::logMessage(0, "AudioController::start(): END!");
}

// Ends the stream first and the producer last. A running stream is also closed, so the next
// start() opens it afresh with the settings of that moment.
void AudioController::stop()
{
    Logger::logMessage(0, "AudioController::stop(): START!");
    if (!isStreamOpen())
    {
        Logger::logMessage(0, "AudioController::stop(): m_stream not supported!");
        // A producer left by a failed start still goes.
        if (m_threadController->isRunning())
            m_threadController->stop();
        return;
    }
    try
    {
        if (!streamStopped())
        {
            m_stream->stop();
            m_stream->close();
        }
    }
    catch (const AudioError& failure)
    {
        Logger::logMessage(0, "AudioController::stop(): Portaudio exception: %s", wxString(failure.what()));
    }
    catch (const std::exception& failure)
    {
        Logger::logMessage(0, "AudioController::stop(): Generic exception: %s", wxString(failure.what()));
    }
    catch (...)
    {
        Logger::logMessage(0, "AudioController::stop(): Unknown exception!");
    }
    Logger::logMessage(0, "AudioController::stop(): END!");
    // Reached after a caught failure as well, so a stream that will not stop does not leave the
    // producer running.
    m_threadController->stop();
}

bool AudioController::streamStopped()
{
    try
    {
        return m_stream == nullptr || m_stream->isStopped();
    }
    catch (const AudioError& failure)
    {
        Logger::logMessage(0, "AudioController::streamStopped(): Portaudio exception: %d", failure.code());
    }
    catch (...)
    {
        Logger::logMessage(0, "AudioController::streamStopped(): exception");
    }
    return true;
}

// Runs once; later calls return at the first test. The manager is given a raw pointer to the
// input, which m_signalInput owns. The input is made inactive before its thread is created, so the
// thread does not begin as an active reader.
void AudioController::initDataInput()
{
    if (m_dataMgr)
        return;
    m_dataMgr = std::make_unique<RTDataMgrFacade>(nullptr);
    m_signalInput = std::make_unique<RTDataInputSignalgen>(m_ringBuffer.get(), nullptr, m_syncObj.get());
    m_dataMgr->setInput(m_signalInput.get());
    // Nothing fills this ring (pulse trains are its data): a running reader would wait on
    // it for ever.
    m_signalInput->setActive(false);
    m_signalInput->createSignalThread();
}

void AudioController::processPulseTrain(const VORUPacket& packet)
{
    // Packets that arrive before initDataInput() are dropped without a message.
    if (m_signalInput)
        m_signalInput->processPacket(packet);
}

void AudioController::setRpm(int16_t rpm)
{
    // The value must be 0 or more, because the cast wraps a negative one: -1 would become 65535.
    m_signalGen.setTargetRpm(static_cast<uint16_t>(rpm));
}

void AudioController::setAmplitude(double volume)
{
    m_signalGen.setTargetAmplitude(volume / 1000.0);
}

void AudioController::setRpmMaxClimb(double rpmPerSecond)
{
    m_signalGen.setRpmMaxClimb(rpmPerSecond);
}

void AudioController::setSecTriggerPos(double degrees)
{
    m_signalGen.setSecondaryTriggerPosition(degrees);
}

void AudioController::setMute(int primary, int secondary)
{
    // The two channels are independent, so setMute(1, -1) mutes the primary and leaves the
    // secondary as it was.
    if (primary >= 0)
        m_signalGen.mute_primary = primary != 0;
    if (secondary >= 0)
        m_signalGen.mute_secondary = secondary != 0;
}

void AudioController::setFluctuation(uint8_t percent)
{
    m_signalGen.fluctuation_percent = percent;
}

void AudioController::saveConfig()
{
    // Writes the whole of m_config, including a rate that initSignalgen() has set without saving.
    ConfigMgrAudio(getConfigFile(SETTINGS_PROGRAM)).save(&m_config);
}

void AudioController::setOutputDevice(int device)
{
    // A playing stream keeps its old device. After a stop, the next start() opens the stream on
    // the new one.
    m_config.outputDevice = device;
    saveConfig();
}

void AudioController::setInputDevice(int device)
{
    m_config.inputDevice = device;
    saveConfig();
}

void AudioController::setSampleRate(int rate)
{
    m_config.sampleRate = rate;
    saveConfig();
}

wxArrayString AudioController::getSampleRateNames() const
{
    wxArrayString names;
    for (int rate : m_sampleRates)
        names.Add(wxString::Format("%d", rate));
    return names;
}

int AudioController::getSampleRateIndex() const
{
    for (size_t i = 0; i < m_sampleRates.size(); ++i)
        if (m_sampleRates[i] == m_config.sampleRate)
            return static_cast<int>(i);
    // A configured rate outside the list is shown as the first entry, while m_config keeps its own
    // value.
    return 0;
}
