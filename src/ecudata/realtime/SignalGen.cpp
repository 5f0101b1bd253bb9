#include "ecudata/realtime/SignalGen.h"

#include "foundation/common/Logger.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr double kFourPi = 4 * M_PI;
// 32768 units a revolution over 60 seconds.
constexpr double kUnitsPerRpmSecond = 546.13;
constexpr int kGapLevel = -32767;
constexpr int kFullLevel = 32767;
// The bit pattern 0xDEAD: the primary of a letter nobody knows.
constexpr int16_t kUnknownLevel = -8531;
// Secondary sine lags the primary by 15 crank degrees.
constexpr double kSineLag = 0.2617993877991494;
// A WAV file counts its bytes in 32 bits.
constexpr uint32_t kMaxWavFrames = (0xFFFFFFFFu - 36) / 4;
constexpr uint32_t kChunkFrames = 4096;

// Truncated toward zero; a value that does not fit gives -32768, as the output stage wants.
int16_t toSample(double value)
{
    if (!(value > -32769.0 && value < 32768.0))
        return INT16_MIN;
    return static_cast<int16_t>(static_cast<int>(value));
}

int32_t toInt32(double value)
{
    if (!(value > -2147483649.0))
        return INT32_MIN;
    if (!(value < 2147483648.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Truncated, then wrapped into 16-bit cycle units.
uint16_t toUnits(double value)
{
    if (!std::isfinite(value))
        return 0;
    double wrapped = std::fmod(std::trunc(value), 65536.0);
    if (wrapped < 0)
        wrapped += 65536.0;
    return static_cast<uint16_t>(wrapped);
}

// One tooth is 1093 units; every caller reads this table instead of three cosines.
const std::array<int16_t, 1093>& toothTable()
{
    static const std::array<int16_t, 1093> table = [] {
        std::array<int16_t, 1093> values{};
        for (int c = 0; c < 1093; ++c)
        {
            double v;
            if (c <= 363)
                v = (1 - std::cos(c * 3.14 / 364)) * 16383;
            else if (c <= 727)
                v = std::cos((c - 364) * 3.14 / 364) * 32767;
            else
                v = (-1 - std::cos((c - 728) * 3.14 / 364)) * 16383;
            values[size_t(c)] = static_cast<int16_t>(static_cast<int>(v));
        }
        return values;
    }();
    return table;
}

// The first candidate tooth that is not zero at the position.
int16_t firstTooth(uint16_t p, std::initializer_list<uint16_t> starts)
{
    for (uint16_t start : starts)
        if (int16_t v = SignalGen::toothPulse(p, start))
            return v;
    return 0;
}

int16_t scaledTooth(int level, double normalTooth)
{
    return toSample(level * normalTooth);
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// What "%d" reads at the start of the token; false when no digit follows the sign.
bool readInt(const char* text, long& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text;
}

void putLe16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v & 0xFF);
    at[1] = uint8_t(v >> 8);
}

void putLe32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}
}

double SignalGen::ParamList::at(double t) const
{
    if (count == 0)
        return 0;
    if (count == 1)
        return values[0];
    const double scaled = (count - 1) * t;
    int k = static_cast<int>(scaled);
    double f = scaled - k;
    if (k < 0)
    {
        k = 0;
        f = 0;
    }
    if (k >= count - 1)
    {
        k = count - 1;
        f = 0;
    }
    return values[k] * (1 - f) + values[k + 1] * f;
}

SignalGen::SignalGen() = default;

SignalGen::~SignalGen()
{
    closeOutput(false);
}

int16_t SignalGen::toothPulse(uint16_t position, uint16_t start)
{
    const uint16_t c = static_cast<uint16_t>(position - start);
    return c < 1093 ? toothTable()[c] : 0;
}

bool SignalGen::isTypeCode(const char* code)
{
    if (code == nullptr || strnlen(code, 5) != 4)
        return false;
    if (std::strcmp(code, "sine") == 0)
        return true;
    const char letter = code[0];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return false;
    for (int i = 1; i < 4; ++i)
        if (code[i] < '0' || code[i] > '9')
            return false;
    return true;
}

void SignalGen::deriveType(const char* code, bool foldCase)
{
    std::snprintf(type_str, sizeof type_str, "%.4s", code);
    uint8_t letter = static_cast<uint8_t>(code[0]);
    if (foldCase)
    {
        if (letter <= 'Z')
        {
            reverse_polarity = 128;
            letter = static_cast<uint8_t>(letter + 32);
        }
        else
            reverse_polarity = 0;
    }
    type_number = static_cast<uint8_t>(10 * (code[1] - '0') + (code[2] - '0'));
    type_digit = static_cast<uint8_t>(code[3] - '0');
    type_letter = letter;
    m_sine = !foldCase && std::strcmp(code, "sine") == 0;
}

void SignalGen::setSampleRate(int rate)
{
    if (rate <= 0 || rate == sampleRate)
        return;
    max_rpm_step = max_rpm_step * sampleRate / rate;
    sampleRate = rate;
}

bool SignalGen::setType(const char* code)
{
    if (!isTypeCode(code))
        return false;
    deriveType(code, false);
    return true;
}

int16_t SignalGen::primaryPattern(uint16_t p, double normalTooth) const
{
    const uint8_t letter = type_letter;
    const uint8_t number = type_number;
    const uint8_t digit = type_digit;
    switch (letter)
    {
    case 'c':
    case 'l':
    {
        const unsigned n = static_cast<uint16_t>(10 * number + digit);
        if (n >= 1 && n <= 24)
            return toothPulse(static_cast<uint16_t>(p % (65520 / n)), 0);
        return (static_cast<uint16_t>(p * n) & 0x8000) ? kFullLevel : kGapLevel;
    }
    case 'e':
    {
        const unsigned wheel = static_cast<uint8_t>(number + digit);
        // A wheel of no teeth has nothing but its gap.
        if (wheel == 0)
            return kGapLevel;
        const unsigned pitch = 32768 / wheel;
        const unsigned u = p % 32768;
        const unsigned d = u / pitch;
        if (d == 0 || d == 14 || d == 17 || d == 32)
            return kGapLevel;
        const int level = ((((u % pitch) * 65535) / pitch) & 0x8000) ? kFullLevel : kGapLevel;
        return scaledTooth(level, normalTooth);
    }
    case 'f':
    {
        const uint16_t q = p % 16380;
        const int16_t v = firstTooth(q, {0, 5460, 13650});
        return (number & 1) ? static_cast<int16_t>(-v) : v;
    }
    case 'g':
    case 'm':
    {
        const unsigned wheel = static_cast<uint8_t>(number + digit);
        if (wheel == 0)
            return kGapLevel;
        const unsigned pitch = 32768 / wheel;
        const unsigned u = p % 32768;
        const unsigned d = u / pitch;
        if (d >= number)
            return kGapLevel;
        const unsigned k = (fluctuation_percent * pitch) / 100;
        unsigned e = u;
        if (k != 0)
            e = static_cast<uint16_t>(toInt32(u + k * std::cos(kFourPi * d / wheel)));
        const int level = ((((e % pitch) * 65535) / pitch) & 0x8000) ? kFullLevel : kGapLevel;
        // The first tooth after the gap is the reference and keeps its full height.
        return d == 0 ? static_cast<int16_t>(level) : scaledTooth(level, normalTooth);
    }
    case 's':
    {
        if (number == 36)
        {
            const unsigned v = static_cast<uint16_t>(p - 364) % 32768;
            if ((v >= 11830 && v <= 13649) || (v >= 28210 && v <= 30029) || (v >= 30940 && v <= 32759))
                return kFullLevel;
            return static_cast<int16_t>(static_cast<int>(std::cos(2.0 * (v % 910) * 3.14159265 / 910) * 32767));
        }
        return firstTooth(p % 16380, {0, 5460, 13650});
    }
    case 'z':
    {
        uint16_t q = static_cast<uint16_t>(p - 7098);
        q = static_cast<uint16_t>(q % 10920);
        return firstTooth(q, {0, 2730});
    }
    default:
        return kUnknownLevel;
    }
}

int16_t SignalGen::secondaryPattern(uint16_t p, uint16_t b) const
{
    const auto at = [b](int offset) { return static_cast<uint16_t>(b + offset); };
    switch (static_cast<uint8_t>(type_letter))
    {
    case 'l':
        return firstTooth(p, {b, at(16380)});
    case 's':
        if (type_number == 36)
            switch (static_cast<uint8_t>(type_digit))
            {
            case 2:
                return firstTooth(p, {at(-2746), at(13650)});
            case 3:
                return firstTooth(p, {at(18655), at(-14121), at(2275)});
            case 4:
                return firstTooth(p, {at(18655), at(-29591), at(2275)});
            case 5:
                return firstTooth(p, {13650, 16835, 43680, 58240, 62790, at(455)});
            default:
                break;
            }
        return firstTooth(p, {at(910), at(2730), at(4552), at(20024), at(36408), at(38228), at(54792)});
    case 'z':
        return firstTooth(p, {3094, 14014});
    case 'g':
        return firstTooth(p, {23478, 39858, 60606});
    default:
        return toothPulse(p, b);
    }
}

int16_t SignalGen::primarySample(uint16_t position, double amplitude, double normalTooth) const
{
    double value = primaryPattern(position, normalTooth);
    if (reverse_polarity)
        value = -value;
    return toSample(value * amplitude);
}

int16_t SignalGen::secondarySample(uint16_t position, uint16_t sectrigUnits, double amplitude)
{
    const int64_t v = toInt32(secondaryPattern(position, sectrigUnits) * amplitude);
    // A gentle low-pass, as a sensor's edge would be.
    const int64_t y = (3 * int64_t(sec_filter_state) + v) >> 2;
    sec_filter_state = static_cast<int16_t>(static_cast<uint16_t>(y & 0xFFFF));
    return sec_filter_state;
}

void SignalGen::initBlock(uint16_t startRpm, double startAmplitude, int rate)
{
    Logger::logMessage(0, "SignalGen::initBlock sampleRate= %d", rate);
    // A rate of nothing would make every step infinite.
    if (rate < 1)
        rate = 1;
    amplitude = startAmplitude;
    target_amplitude = startAmplitude;
    rpm = startRpm;
    target_rpm = startRpm;
    angle = 0;
    sampleRate = rate;
    max_rpm_step = 12000.0 / rate;
}

int SignalGen::fillFrames(int16_t* buffer, unsigned frameCount)
{
    if (buffer == nullptr || frameCount == 0)
        return 0;
    const double targetRpm = target_rpm;
    const double targetLevel = target_amplitude;
    const double limit = std::fabs(max_rpm_step.load());
    double rpmStep = (targetRpm - rpm) / frameCount;
    const bool reachesRpm = std::fabs(rpmStep) <= limit;
    if (rpmStep > limit)
        rpmStep = limit;
    else if (rpmStep < -limit)
        rpmStep = -limit;
    const double levelStep = (targetLevel - amplitude) / frameCount;
    for (unsigned i = 0; i < frameCount; ++i)
    {
        const bool last = i + 1 == frameCount;
        // The block ends on its targets, not a rounding off them.
        amplitude = last ? targetLevel : amplitude + levelStep;
        rpm = last && reachesRpm ? targetRpm : rpm + rpmStep;
        angle += 2 * M_PI / (sampleRate / (rpm / 60));
        if (angle > kFourPi)
        {
            angle -= kFourPi;
            if (angle > kFourPi)
                angle = std::fmod(angle, kFourPi);
        }
        const uint16_t position = static_cast<uint16_t>(static_cast<int>(angle / kFourPi * 65535));
        const bool sine = m_sine;
        int16_t left = 0;
        int16_t right = 0;
        if (!mute_primary)
            left = sine ? toSample(std::sin(angle) * 32760 * amplitude) : primarySample(position, amplitude, amplitude);
        if (!mute_secondary)
            right = sine ? toSample(std::sin(angle - kSineLag) * 32760 * amplitude)
                         : secondarySample(position, toUnits(sectrig_position * 91), amplitude);
        buffer[2 * i] = left;
        buffer[2 * i + 1] = right;
    }
    return 0;
}

void SignalGen::setLastError(const char* text)
{
    std::snprintf(m_lastError, sizeof m_lastError, "%s", text);
}

void SignalGen::usage(const char* prog)
{
    std::fprintf(m_out,
                 "usage- %s <type> <RPM> <seconds> <sectrig_position> <amplitude> "
                 "<normal_tooth_relative_amplitude>\n",
                 prog);
    static const char* const lines[] = {
        "\tmost parameters allow constant like 40 or continuous changes with 40-80-85-70 syntax\n",
        "\tspecify ALL parameters (amplitude=1000 is normal 100%)\n",
        ("\t60-2 (58+2) at 180-1740 RPM, 60 sec length, sectrig rising edge=15..30crankdeg, "
         "amplitude=10%..100%, normaltooth=100% .. 90%-\n"),
        "\tsignalgen m582 180-1740 60 15-30 100-1000 1000-900\n",
        "\tRev up from 140 to 3000 RPM in 4 steps, holding 200 RPM for a while, sweeping sectrig 20+-5 degree-\n",
        "\tsignalgen m582 140-200-200-3000 60 15-25-20 1000 1000\n",
        "\ttype-\n",
        "\tc004: coiltype with 4 cyl\n",
        "\tc008: coiltype with 8 cyl\n",
        "\tc270: auditrigger (1 sectrig pulse for every 270 primtrig pulse)\n",
        "\tm582: multitooth 60-2\n",
        "\tm351: multitooth 36-1\n",
        "\tf000: fiatstilo\n",
        "\te324: Lotus Elise\n",
        "\ts060: Subaru EJ series\n",
        "\tl008: Lancia/Cosworth 4 crank + 2 cam\n",
        "\tcapitals for reverse polarity; might be necessary depending on soundcard\n",
    };
    for (const char* line : lines)
        std::fputs(line, m_out);
}

int SignalGen::parse_tokens(ParamList& list, char* text, const char* delimiters)
{
    int count = 0;
    char* cursor = text;
    while (cursor != nullptr && *cursor != '\0')
    {
        cursor += std::strspn(cursor, delimiters);
        if (*cursor == '\0')
            break;
        char* token = cursor;
        const size_t length = std::strcspn(cursor, delimiters);
        cursor += length;
        if (*cursor != '\0')
            *cursor++ = '\0';
        if (count == kMaxListValues)
        {
            std::fprintf(m_out, "WARNING: ARRAY LENGTH MAXIMUM is %d\n", kMaxListValues);
            break;
        }
        long value = 0;
        if (!readInt(token, value))
        {
            std::fprintf(m_out, "bad RPM: %s\n", token);
            std::snprintf(m_lastError, sizeof m_lastError, "bad RPM: %s", token);
            list.count = 0;
            return 7;
        }
        list.values[count] = static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFF);
        std::fprintf(m_out, "i: %d => value: %s\n", count, token);
        ++count;
    }
    std::fprintf(m_out, "array length (check your compiler or try -O2 if bad): %d\n", count);
    list.count = static_cast<uint16_t>(count);
    if (count == 0)
    {
        std::fputs("parse_tokens: could NOT parse tokens\n", m_out);
        setLastError("parse_tokens: could NOT parse tokens");
        return 9;
    }
    return 0;
}

int SignalGen::parse_tokens_min2entries(ParamList& list, char* text, const char* delimiters)
{
    std::fprintf(m_out, "parse_tokens_min2entries, str=%s\n", text ? text : "");
    const int result = parse_tokens(list, text, delimiters);
    std::fprintf(m_out, "parse_tokens_min2entries, token_ptr=%p\n", static_cast<void*>(&list));
    if (list.count == 1)
    {
        std::fputs("NO SWEEP (1 parameter)\n", m_out);
        list.values[1] = list.values[0];
        list.count = 2;
    }
    if (list.count > 0)
        list.values[list.count] = list.values[list.count - 1];
    std::fputs("end of: parse_tokens_min2entries\n", m_out);
    return result;
}

int SignalGen::parseArgs(int argc, char** argv)
{
    m_lastError[0] = '\0';
    if (argc < kMinArgs || argv == nullptr)
    {
        std::fprintf(m_out, "NOT enough parameters: %d (min:7)\n", argc);
        std::snprintf(m_lastError, sizeof m_lastError, "NOT enough parameters: %d (min:7)", argc);
        return 2;
    }
    for (int i = 1; i < kMinArgs; ++i)
        if (argv[i] == nullptr)
        {
            std::fprintf(m_out, "NOT enough parameters: %d (min:7)\n", i);
            std::snprintf(m_lastError, sizeof m_lastError, "NOT enough parameters: %d (min:7)", i);
            return 2;
        }
    if (!isTypeCode(argv[1]) || std::strcmp(argv[1], "sine") == 0)
    {
        std::fprintf(m_out, "bad type: %.40s\n", argv[1]);
        std::snprintf(m_lastError, sizeof m_lastError, "bad type: %.40s (a letter and three digits)", argv[1]);
        return kBadArgument;
    }
    // Every part of the file name is parameter syntax, so the name cannot leave its directory.
    for (int i = 2; i < kMinArgs; ++i)
        for (const char* c = argv[i]; *c; ++c)
            if (!isNameCharacter(*c))
            {
                std::fprintf(m_out, "bad parameter %d: %.40s\n", i, argv[i]);
                std::snprintf(m_lastError, sizeof m_lastError,
                              "bad parameter %d: %.40s (only letters, digits and -)", i, argv[i]);
                return kBadArgument;
            }
    deriveType(argv[1], true);
    rpm_str = argv[2];
    length_str = argv[3];
    cam_pos_str = argv[4];
    amplitude_str = argv[5];
    fading_str = argv[6];

    const int written = std::snprintf(wav_filename, sizeof wav_filename, "%s_%s_%s_%s_%s_%s.wav", argv[1], rpm_str,
                                      length_str, cam_pos_str, amplitude_str, fading_str);
    if (written < 0 || size_t(written) >= sizeof wav_filename)
    {
        wav_filename[0] = '\0';
        std::fputs("file name too long\n", m_out);
        setLastError("file name too long");
        return kBadArgument;
    }

    std::fprintf(m_out, "rpm_str is: %s\n", rpm_str);
    if (parse_tokens_min2entries(rpm_list, rpm_str, "-") != 0)
        return 3;

    // A negative length or one past what the header's 32-bit sizes hold would wrap the frame
    // count into a file of gigabytes: such a length counts as unreadable.
    long seconds = 0;
    const long longest = long(kMaxWavFrames / uint32_t(sampleRate));
    if (!readInt(length_str, seconds) || seconds < 0 || seconds > longest)
    {
        std::fprintf(m_out, "bad length: %s\n", length_str);
        seconds = 120;
    }
    length_sec = static_cast<int32_t>(seconds);
    std::fprintf(m_out, "The length of the wav file will be %i seconds\n", length_sec);

    std::fprintf(m_out, "cam_pos_str is: %s\n", cam_pos_str);
    if (parse_tokens_min2entries(cam_pos_list, cam_pos_str, "-") != 0)
        return 4;
    std::fprintf(m_out, "amplitude_str is: %s\n", amplitude_str);
    if (parse_tokens_min2entries(amplitude_list, amplitude_str, "-") != 0)
        return 5;
    std::fprintf(m_out, "fading_str is: %s\n", fading_str);
    if (parse_tokens_min2entries(fading_list, fading_str, "-") != 0)
        return 6;
    return 0;
}

bool SignalGen::printFilename(const char* dir)
{
    if (dir != nullptr && *dir != '\0')
    {
        const size_t length = std::strlen(dir);
        const char* separator = dir[length - 1] == '/' ? "" : "/";
        char joined[kFileNameSize];
        const int written = std::snprintf(joined, sizeof joined, "%s%s%s", dir, separator, wav_filename);
        if (written < 0 || size_t(written) >= sizeof joined)
        {
            std::fputs("file name too long\n", m_out);
            setLastError("file name too long");
            return false;
        }
        std::memcpy(wav_filename, joined, size_t(written) + 1);
    }
    std::fprintf(m_out, "Filename: %s\n", wav_filename);
    return true;
}

bool SignalGen::openOutputFile()
{
    closeOutput(false);
    m_written = false;
    // Written beside the target and renamed over it once complete, so a failure midway
    // leaves no half file and an older one as it was.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        std::snprintf(m_partName, sizeof m_partName, "%s.%d.%d", wav_filename, int(getpid()) % 1000000, attempt);
        fd = ::open(m_partName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd >= 0)
        wav_file = fdopen(fd, "wb");
    if (wav_file == nullptr)
    {
        if (fd >= 0)
        {
            ::close(fd);
            ::unlink(m_partName);
        }
        m_partName[0] = '\0';
        std::fprintf(m_out, "cannot open file %s for writing, reverting to stdout\n", wav_filename);
        std::snprintf(m_lastError, sizeof m_lastError, "cannot open file %.900s for writing", wav_filename);
        return false;
    }
    std::fprintf(m_out, "writing to file: %s\n", wav_filename);
    return true;
}

void SignalGen::closeOutput(bool keep)
{
    if (wav_file == nullptr)
        return;
    const bool closed = std::fclose(wav_file) == 0;
    wav_file = nullptr;
    if (keep && closed && std::rename(m_partName, wav_filename) == 0)
    {
        m_written = true;
        return;
    }
    ::unlink(m_partName);
    if (keep)
    {
        std::fputs("fwrite error\n", m_out);
        std::snprintf(m_lastError, sizeof m_lastError, "cannot write %.900s", wav_filename);
    }
}

void SignalGen::writeWavHeader(uint8_t* header, uint32_t frames, uint32_t rate)
{
    std::memcpy(header, "RIFF", 4);
    putLe32(header + 4, 4 * frames + 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLe32(header + 16, 16);
    putLe16(header + 20, 1);
    putLe16(header + 22, 2);
    putLe32(header + 24, rate);
    putLe32(header + 28, rate * 4);
    putLe16(header + 32, 4);
    putLe16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    putLe32(header + 40, 4 * frames);
}

int SignalGen::generateWav()
{
    if (wav_file == nullptr)
        return 7;
    const unsigned segments = rpm_list.count < 2 ? 1u : rpm_list.count - 1u;
    const uint32_t total = static_cast<uint32_t>(length_sec * sampleRate);
    const uint32_t perSegment = total / segments;
    const uint32_t frames = segments * perSegment;

    uint8_t header[kWavHeaderSize];
    writeWavHeader(header, frames, static_cast<uint32_t>(sampleRate));
    const size_t headerBytes = std::fwrite(header, 1, sizeof header, wav_file);
    std::fprintf(m_out, "wavheader length=%d (ideally 44 ?)\n", int(headerBytes));
    if (headerBytes != sizeof header)
    {
        closeOutput(false);
        setLastError("cannot write the wav header");
        return 7;
    }

    static thread_local std::array<uint8_t, 4 * kChunkFrames> chunk;
    size_t filled = 0;
    double accumulator = 0;
    for (unsigned i = 0; i < segments; ++i)
    {
        const uint16_t from = rpm_list.values[i];
        const uint16_t to = rpm_list.values[i + 1];
        std::fprintf(m_out, "start_rpm: %d end_rpm: end_rpm: %d \n", from, to);
        const int64_t rise = static_cast<int16_t>(static_cast<uint16_t>(to - from));
        for (uint32_t j = 0; j < perSegment; ++j)
        {
            const uint16_t speed = static_cast<uint16_t>(from + rise * int64_t(j) / int64_t(perSegment));
            const double t = (double(i) * perSegment + j) / frames;
            const uint16_t sectrig = toUnits(cam_pos_list.at(t) * 91);
            const double level = amplitude_list.at(t) / 1000;
            const double normalTooth = fading_list.at(t) / 1000;
            // Kept inside one cycle, however long the file.
            accumulator += speed * kUnitsPerRpmSecond / sampleRate;
            if (accumulator >= 65536)
                accumulator -= 65536;
            const uint16_t position = static_cast<uint16_t>(accumulator);
            putLe16(&chunk[filled], static_cast<uint16_t>(primarySample(position, level, normalTooth)));
            putLe16(&chunk[filled + 2], static_cast<uint16_t>(secondarySample(position, sectrig, level)));
            filled += 4;
            if (filled == chunk.size())
            {
                if (std::fwrite(chunk.data(), 1, filled, wav_file) != filled)
                {
                    std::fputs("fwrite error\n", m_out);
                    std::snprintf(m_lastError, sizeof m_lastError, "cannot write %.900s", wav_filename);
                    closeOutput(false);
                    return 5;
                }
                filled = 0;
            }
        }
    }
    if (filled != 0 && std::fwrite(chunk.data(), 1, filled, wav_file) != filled)
    {
        std::fputs("fwrite error\n", m_out);
        std::snprintf(m_lastError, sizeof m_lastError, "cannot write %.900s", wav_filename);
        closeOutput(false);
        return 5;
    }
    closeOutput(true);
    return m_written ? 0 : 5;
}

int SignalGen::generate_trigger_cycle(uint8_t* buffer, uint32_t frames, uint16_t cycleRpm, const char* type,
                                      char* camPos, char* level)
{
    if (buffer == nullptr)
        return 0;
    const bool known = isTypeCode(type) && std::strcmp(type, "sine") != 0;
    if (known)
        deriveType(type, true);
    else
    {
        std::fprintf(m_out, "bad type: %.40s\n", type ? type : "");
        usage("signalgen");
    }
    char emptyText[] = "";
    parse_tokens_min2entries(cam_pos_list, camPos ? camPos : emptyText, "-");
    parse_tokens_min2entries(amplitude_list, level ? level : emptyText, "-");
    char fullTooth[] = "1000";
    parse_tokens_min2entries(fading_list, fullTooth, "-");

    // The header goes straight into the image.
    writeWavHeader(buffer, frames, static_cast<uint32_t>(sampleRate));
    char shown[kWavHeaderSize + 1];
    std::memcpy(shown, buffer, kWavHeaderSize);
    shown[kWavHeaderSize] = '\0';
    std::fprintf(m_out, "\nWavheader %d,%s\n", int(kWavHeaderSize), shown);
    std::fprintf(m_out, "Buffer %d,%s\n", int(kWavHeaderSize), shown);
    for (size_t i = 0; i < kWavHeaderSize; ++i)
        std::fprintf(m_out, "0x%02X,", buffer[i]);
    std::fputs("\n", m_out);

    const uint16_t sectrig = toUnits(double(cam_pos_list.count ? cam_pos_list.values[0] : 0) * 91);
    const double scale = (amplitude_list.count ? amplitude_list.values[0] : 0) / 1000.0;
    const double step = cycleRpm * kUnitsPerRpmSecond / sampleRate;
    double accumulator = 0;
    uint8_t* frame = buffer + kWavHeaderSize;
    for (uint32_t i = 0; i < frames; ++i, frame += 4)
    {
        accumulator += step;
        if (accumulator >= 65536)
            accumulator -= 65536;
        const uint16_t position = static_cast<uint16_t>(accumulator);
        const int16_t left = known ? primarySample(position, scale, 1.0) : 0;
        const int16_t right = known ? secondarySample(position, sectrig, scale) : 0;
        putLe16(frame, static_cast<uint16_t>(left));
        putLe16(frame + 2, static_cast<uint16_t>(right));
    }
    std::fprintf(m_out, "END generate_trigger_cycle, bytes: %d\n", int(kWavHeaderSize + 4 * size_t(frames)));
    return 0;
}
