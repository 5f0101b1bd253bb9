#pragma once

#include <wx/string.h>

class GeneralEvent;
class RegExpRecognizerFsm;

// The boot loader's session answer as both upgrade clients hand it on: 25 characters, the
// serial number at positions 6 to 11 and the lock flag ('L') at 12.
namespace SessionAnswer
{
constexpr int kSerialStart = 6;
constexpr int kSerialLength = 6;
constexpr int kLockPosition = 12;

// How an upgrade client's session ended; both clients report it by these numbers.
enum Result
{
    RESULT_OK = 0,
    RESULT_ERROR = 1,
    RESULT_TIMEOUT = 2
};

// The texts of the GeneralEvents that end a session, as resultText gives them.
constexpr const char* kResultOkText = "RESULT_OK";
constexpr const char* kResultErrorText = "RESULT_ERROR";
constexpr const char* kResultTimeoutText = "RESULT_TIMEOUT";

// kResultOkText, kResultErrorText or kResultTimeoutText for a Result (anything else: error).
wxString resultText(int result);
// Puts "session", "serial" and "locked" into the event's values, from whatever part of the
// answer the recogniser has collected (its bytes read as ISO 8859-1).
void fill(GeneralEvent& event, RegExpRecognizerFsm& recognizer);
}
