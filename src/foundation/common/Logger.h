#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <utility>

class wxLog;

// The program log: one file per run in the logs directory; the console build also copies
// every line to standard error.
class Logger
{
public:
    enum Level
    {
        LEVEL_MESSAGE = 0,
        LEVEL_WARNING = 1,
        LEVEL_ERROR = 2
    };

    // The target from the start of the program until initLog: standard error in the console
    // build, none in the windowed one. No target is made on demand from then on: the
    // toolkit's own keeps errors for a modal box, which stops a program nobody watches.
    static void initStartupLog();
    // Opens the log on the file and makes it the active log target.
    static void initLog(const wxString& path);

    // The program-wide log call: a printf-style format at message level. The first argument
    // is kept for the callers' sake and changes nothing.
    template <typename... Args>
    static void logMessage(int /*ignored*/, const wxString& format, Args&&... args)
    {
        logFormatted(wxString::Format(format, std::forward<Args>(args)...));
    }
    static void logMessage(int /*ignored*/, const wxString& text)
    {
        logFormatted(text);
    }

    // Logs the text as it is (never as a format): 1 warning, 2 error, anything else message.
    static void log(int level, const wxString& text);
    // The same, with the current milliseconds in front.
    static void logTimestamped(int level, const wxString& text);
    // Colours the next console line; the following log line restores the colour.
    static void setConsoleColour(const wxColour& colour);

    // The target that writes to the file (null before initLog). A line that repeats is
    // written once and then counted, its count written with its next write a minute on.
    static wxLog* getFileTarget();
    // Writes the repeat counts still pending to the file; it stays open for later lines.
    static void flushRepeats();

private:
    Logger() = delete;
    static void logFormatted(const wxString& text);
    static void emit(int level, const wxString& text);
};
