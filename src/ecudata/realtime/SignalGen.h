#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The trigger-wave generator: the crank wheel (primary trigger) on the left channel and the
// cam or reference pulse (secondary trigger) on the right, as 16-bit stereo frames. Positions
// in an engine cycle are 16-bit units, 65536 to 720 crank degrees.
//
// Three ways to run it: live, block by block for the sound card (fillFrames, with speed and
// level moving smoothly to their targets); as the command-line tool "signalgen" that writes a
// WAV file with sweeps (parseArgs, printFilename, openOutputFile, generateWav); and as one
// looped cycle in memory (generate_trigger_cycle). Messages of the last two go to standard
// output, or where setMessageStream points.
class SignalGen
{
public:
    // A parsed parameter: a constant or a sweep "40-80-85-70". The value behind the last one
    // repeats it, so interpolation may read one past the end.
    struct ParamList
    {
        uint16_t count = 0;
        uint16_t values[1000] = {};
        // The value at fraction t (0 <= t < 1) of the sweep.
        double at(double t) const;
    };

    static constexpr int kMaxListValues = 999;
    static constexpr size_t kTypeSize = 32;
    static constexpr size_t kFileNameSize = 4090;
    static constexpr int kMinArgs = 7;
    // parseArgs' result for a type code that is not a letter and three digits, or for an
    // argument that cannot be part of the file name.
    static constexpr int kBadArgument = 8;

    SignalGen();
    virtual ~SignalGen();

    SignalGen(const SignalGen&) = delete;
    SignalGen& operator=(const SignalGen&) = delete;

    // Waveform core.
    static int16_t toothPulse(uint16_t position, uint16_t start);
    int16_t primarySample(uint16_t position, double amplitude, double normalTooth) const;
    int16_t secondarySample(uint16_t position, uint16_t sectrigUnits, double amplitude);

    // A letter and three digits ("m582"), or "sine" for the live sine test; anything else.
    static bool isTypeCode(const char* code);

    // Live mode. The type as given (no case folding, polarity kept); false, and the type
    // unchanged, for a text that is not a type code.
    bool setType(const char* code);
    void initBlock(uint16_t rpm, double amplitude, int sampleRate);
    void setTargetRpm(uint16_t rpm) { target_rpm = rpm; }
    void setTargetAmplitude(double level) { target_amplitude = level; }
    void setRpmMaxClimb(double rpmPerSecond) { max_rpm_step = rpmPerSecond / sampleRate; }
    void setSecondaryTriggerPosition(double degrees) { sectrig_position = 360 - degrees; }
    // The rate the frames are played at, keeping speed, level, angle and the climb limit per
    // second. Only while no block is being made.
    void setSampleRate(int rate);
    // The block generator the sound thread and the ring producer call: frameCount frames of
    // two samples each, primary first. Returns 0.
    virtual int fillFrames(int16_t* buffer, unsigned frameCount);

    // File mode.
    void usage(const char* prog);
    int parseArgs(int argc, char** argv);
    // Puts the file name into dir (when given); false when the path does not fit its bound.
    bool printFilename(const char* dir);
    bool openOutputFile();
    int generateWav();
    int parse_tokens(ParamList& list, char* text, const char* delimiters);
    int parse_tokens_min2entries(ParamList& list, char* text, const char* delimiters);

    // Cycle mode: buffer holds at least 44 + 4 * frames bytes.
    int generate_trigger_cycle(uint8_t* buffer, uint32_t frames, uint16_t rpm, const char* type,
                               char* cam_pos_str, char* amplitude_str);

    // Where the file and cycle modes print; stdout unless changed. Not owned.
    void setMessageStream(FILE* stream) { m_out = stream ? stream : stdout; }
    FILE* messageStream() const { return m_out; }

    const char* wavFilename() const { return wav_filename; }
    // The live type as last set.
    const char* typeCode() const { return type_str; }
    double getSampleRate() const { return sampleRate; }
    // Whether the last run renamed a complete file into place, and if not, why (empty when
    // nothing failed).
    bool wavWritten() const { return m_written; }
    const char* lastError() const { return m_lastError; }
    bool isSineMode() const { return m_sine; }
    double currentRpm() const { return rpm; }
    double currentAmplitude() const { return amplitude; }
    double currentAngle() const { return angle; }
    uint16_t targetRpm() const { return target_rpm; }
    double targetAmplitude() const { return target_amplitude; }
    double secondaryTriggerPosition() const { return sectrig_position; }
    double rpmStepLimit() const { return max_rpm_step; }

    // Written by the audio panel and controller while the sound thread runs.
    std::atomic<uint8_t> fluctuation_percent{0};
    std::atomic<bool> mute_primary{false};
    std::atomic<bool> mute_secondary{false};

    // The 44-byte header of a WAV file of that many stereo 16-bit frames.
    static void writeWavHeader(uint8_t* header, uint32_t frames, uint32_t sampleRate);
    static constexpr size_t kWavHeaderSize = 44;

protected:
    int16_t primaryPattern(uint16_t p, double normalTooth) const;
    int16_t secondaryPattern(uint16_t p, uint16_t b) const;
    // The type fields of a checked code; capitals reverse the primary when folding.
    void deriveType(const char* code, bool foldCase);
    void closeOutput(bool keep);
    void setLastError(const char* text);

    char type_str[kTypeSize] = {};
    char* rpm_str = nullptr;
    char* length_str = nullptr;
    char* cam_pos_str = nullptr;
    char* amplitude_str = nullptr;
    char* fading_str = nullptr;
    char wav_filename[kFileNameSize] = {};
    // The type may change while the sound thread reads it.
    std::atomic<uint8_t> type_letter{0};
    std::atomic<uint8_t> reverse_polarity{0};
    std::atomic<uint8_t> type_number{0};
    std::atomic<uint8_t> type_digit{0};
    ParamList rpm_list;
    ParamList cam_pos_list;
    ParamList amplitude_list;
    ParamList fading_list;
    int32_t length_sec = 0;
    FILE* wav_file = nullptr;

    double angle = 0;
    double rpm = 0;
    double amplitude = 0;
    double sampleRate = 44100;
    // Set from the GUI thread while the sound thread runs; each is written whole.
    std::atomic<double> max_rpm_step{12000.0 / 44100};
    std::atomic<uint16_t> target_rpm{0};
    std::atomic<double> target_amplitude{0};
    std::atomic<double> sectrig_position{15};
    int16_t sec_filter_state = 0;

private:
    FILE* m_out = stdout;
    std::atomic<bool> m_sine{false};
    bool m_written = false;
    char m_lastError[1024] = {};
    // The output is written here and renamed to wav_filename only when complete.
    char m_partName[kFileNameSize + 32] = {};
};
