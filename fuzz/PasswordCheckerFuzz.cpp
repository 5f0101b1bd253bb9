// Plays arbitrary device answers to the access password check, as the exchange driver
// would. The first byte sets the budget of empty reads (1 to 64); every further byte is
// received as it is, except that 0xFF starts a pair: 0xFF 0xFF receives 0xFF, 0xFF and any
// other byte is a pass without a byte. The password file holds a valid entry for serials
// ending in 123456 and an invalid one for 654321. Every run must finish within its budget
// and the byte bound of both waits, report once, and send only the probe and then at most
// the stored password.
#include "ecu/ecuclients/PasswordChecker.h"
#include "ecu/ecuclients/PasswordCheckerListener.h"

#include "foundation/common/DirHelper.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
struct Verdicts : PasswordCheckerListener
{
    void OnDeviceNotProtected(const wxString&) override { ++notProtected; }
    void OnDeviceProtected(const wxString&) override { ++protectedCount; }
    int notProtected = 0;
    int protectedCount = 0;
};

// One pass; whether the checker is done.
bool pass(PasswordChecker& checker, std::string& sent, const uint8_t* byte)
{
    uint8_t buffer[256];
    int length = 0;
    checker.prepare();
    checker.write(buffer, length);
    fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof buffer));
    sent.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
    uint8_t in = byte ? *byte : 0;
    checker.read(&in, byte ? 1 : 0);
    return checker.isFinished();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password.txt";
    static const char kEntries[] = "# test entries\n123456=6DA96AB0\n654321=6DA96AB1\n";
    if (!writeFuzzInput(path, reinterpret_cast<const uint8_t*>(kEntries), sizeof kEntries - 1))
    {
        std::fprintf(stderr, "cannot write the password file\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Verdicts verdicts;
    PasswordChecker checker(&verdicts);
    checker.m_timeout = 1 + data[0] % 64;

    std::string sent;
    bool finished = false;
    size_t next = 1;
    while (next < size && !finished)
    {
        uint8_t byte = data[next++];
        bool received = true;
        if (byte == 0xFF && next < size)
            received = data[next++] == 0xFF;
        finished = pass(checker, sent, received ? &byte : nullptr);
    }
    // A device that falls silent: the rest of the budget ends the check.
    for (int i = 0; i <= checker.m_timeout && !finished; ++i)
        finished = pass(checker, sent, nullptr);
    fuzzCheck(finished);
    fuzzCheck(checker.getEmptyReads() <= static_cast<unsigned>(checker.m_timeout));

    checker.finish();
    fuzzCheck(verdicts.notProtected + verdicts.protectedCount == 1);
    fuzzCheck(sent == "." || sent == ".1234.");
    const int result = checker.getResult();
    const wxString& serial = checker.getSerial();
    if (sent == ".1234.")
        fuzzCheck(serial.EndsWith("123456") && result != PasswordChecker::RESULT_NO_PASSWORD);
    if (result == PasswordChecker::RESULT_ACCEPTED)
        fuzzCheck(sent == ".1234." && verdicts.notProtected == 1);
    if (result == PasswordChecker::RESULT_NO_PASSWORD)
        fuzzCheck(sent == "." && !serial.empty() && !serial.EndsWith("123456") && verdicts.protectedCount == 1);
    if (result == PasswordChecker::RESULT_NO_LOCK_ANSWER)
        fuzzCheck(sent == "." && serial.empty() && verdicts.notProtected == 1);
    return 0;
}
