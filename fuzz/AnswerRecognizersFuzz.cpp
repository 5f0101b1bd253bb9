// Plays arbitrary device answers to the answer recognisers. The first byte chooses the
// recogniser (and whether a request wraps it), the next two its sizes; the rest is the
// answer. Each is fed the answer, reset and fed it again, which must give the same results,
// and what it says and hands out is checked against what it promises.
#include "ecu/ecuclients/FirmwareVersionRecognizer.h"
#include "ecu/eculink/DeviceRecognizer.h"
#include "ecu/eculink/LengthRecognizer.h"
#include "ecu/eculink/RangeRecognizer.h"
#include "ecu/eculink/RegExRecognizer.h"
#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/ResponseRecognizer.h"
#include "ecu/eculink/SerialRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"
#include "ecu/eculink/TxData.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The banners and answers the clients look for, and the lock answer with its serial number.
const char* const kTexts[] = {"QUOR Tessard k5", "GPSQUOR Tessard k5", "Yes, menu and comm worx", "AVREFI1",
                              "AVR3", "QUOR Orbel WBO2 v", "MenuPingx", "AVR2", "OK\r\n", "aab"};
const char* const kPatterns[] = {"BAD pw\r\n(\\w{1}\\d{1}.\\d{1}_\\w{1}\\d{6})", "v(\\d+)\\.(\\d+)", "OK\r\n",
                                 "^(.{4})"};
// Session answers described one character a group.
const char* const kCharacterPatterns[] = {"(\\w{1})(\\d{1})(.{1})(\\d{1})(_{1})(\\w{1})(\\d{6})", "(a)(b)(a)",
                                          "([0-9A-F]{8})(\\r)", "(.{0})", "none"};

enum Kind
{
    KIND_STRING,
    KIND_DEVICE,
    KIND_VERSION,
    KIND_LENGTH,
    KIND_RANGE,
    KIND_REGEX,
    KIND_SERIAL,
    KIND_CHARACTERS,
    KIND_COUNT
};

struct Run
{
    std::string complete;
    std::vector<std::string> data;
};

std::string bytesOf(const TxData* data)
{
    if (!data)
        return "(none)";
    fuzzCheck(data->len >= 0 && (data->len == 0) == (data->data == nullptr));
    return std::string(reinterpret_cast<const char*>(data->data), static_cast<size_t>(data->len));
}

// What push said for each byte, and what getData handed out after each byte.
Run feed(IRecognizer& recognizer, const std::string& answer)
{
    Run run;
    for (const char byte : answer)
    {
        run.complete += recognizer.push(byte) ? '1' : '0';
        const std::unique_ptr<TxData> data(recognizer.getData());
        run.data.push_back(bytesOf(data.get()));
    }
    return run;
}

bool isVersion(const std::string& text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 6 && digit(text[0]) && text[1] == '.' && digit(text[2]) && text[3] == '.' &&
           digit(text[4]) && digit(text[5]);
}

void checkRun(int kind, int a, int b, const std::string& answer, const Run& run)
{
    for (size_t i = 0; i < answer.size(); ++i)
    {
        const int pushed = static_cast<int>(i) + 1;
        const bool complete = run.complete[i] == '1';
        const std::string& data = run.data[i];
        switch (kind)
        {
        case KIND_VERSION:
            // Complete for good once complete, with the version it saw, which is never the
            // tail of a longer number.
            if (i > 0 && run.complete[i - 1] == '1')
                fuzzCheck(complete && data == run.data[i - 1]);
            fuzzCheck(!complete || isVersion(data));
            if (complete && (i == 0 || run.complete[i - 1] == '0'))
                fuzzCheck(i < 6 || answer[i - 6] < '0' || answer[i - 6] > '9');
            fuzzCheck(data.size() <= 6);
            break;
        case KIND_CHARACTERS:
        {
            // True once, on the byte that ends the answer, which is then whole.
            const size_t patterns = RegExpRecognizerFsm(kCharacterPatterns[a % 5]).getPatterns().size();
            if (complete)
                fuzzCheck(data.size() == patterns && run.complete.find('1') == i);
            fuzzCheck(data.size() <= patterns);
            break;
        }
        case KIND_LENGTH:
            fuzzCheck(complete == (pushed >= a));
            fuzzCheck(data == answer.substr(0, static_cast<size_t>(std::min(pushed, a))));
            break;
        case KIND_RANGE:
            fuzzCheck(complete == (pushed >= b));
            fuzzCheck(data == (pushed < a ? std::string() : answer.substr(0, static_cast<size_t>(std::min(pushed, b)))));
            break;
        case KIND_SERIAL:
            fuzzCheck(complete == (pushed >= a));
            // Twelve bytes, fewer when a zero byte ends the text early.
            fuzzCheck(data.size() <= 12);
            break;
        default:
            break;
        }
    }
}

IRecognizer* make(int kind, int a, int b, const std::string& text)
{
    switch (kind)
    {
    case KIND_STRING:
        return new StringRecognizer(wxString::FromAscii(text.c_str()));
    case KIND_DEVICE:
        return new DeviceRecognizer(wxString::FromAscii(text.c_str()), a, b);
    case KIND_VERSION:
        return new FirmwareVersionRecognizer();
    case KIND_LENGTH:
        return new LengthRecognizer(a);
    case KIND_RANGE:
        return new RangeRecognizer(a, b);
    case KIND_REGEX:
        return new RegExRecognizer(kPatterns[static_cast<size_t>(a) % (sizeof kPatterns / sizeof *kPatterns)]);
    case KIND_CHARACTERS:
        return new RegExpRecognizerFsm(kCharacterPatterns[a % 5]);
    default:
        return new SerialRecognizer(a);
    }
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
    const int kind = data[0] % KIND_COUNT;
    const bool wrapped = (data[0] & 0x80) != 0;
    int a = data[1] % 40;
    int b = data[2] % 40;
    // Clients ask for ranges with the minimum first.
    if (kind == KIND_RANGE && a > b)
        std::swap(a, b);
    const std::string answer(reinterpret_cast<const char*>(data) + 3, std::min<size_t>(size - 3, 4096));
    const std::string text = kTexts[static_cast<size_t>(data[1]) % (sizeof kTexts / sizeof *kTexts)];

    std::unique_ptr<IRecognizer> recognizer(make(kind, a, b, text));
    ResponseRecognizer* response = nullptr;
    if (wrapped)
    {
        response = new ResponseRecognizer(new TxData(wxString("mci")), recognizer.release(), b);
        recognizer.reset(response);
    }
    const Run first = feed(*recognizer, answer);
    checkRun(kind, a, b, answer, first);
    if (response)
    {
        // A request's empty polls count up to their limit, and a reset starts them again.
        for (int i = 1; i <= b + 1; ++i)
            fuzzCheck(response->countEmptyPoll() == (i <= b));
        fuzzCheck(response->getEmptyPolls() == b + 1);
    }
    recognizer->reset();
    if (response)
        fuzzCheck(response->getEmptyPolls() == 0);
    const Run again = feed(*recognizer, answer);
    fuzzCheck(again.complete == first.complete && again.data == first.data);
    return 0;
}
