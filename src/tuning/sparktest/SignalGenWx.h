#pragma once

#include "ecudata/realtime/SignalGen.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The trigger-wave generator's command line behind wx types: an argument list, or a trigger
// description file ("trigger.ini": the words of one signalgen command line, spread over lines
// as it likes), turned into a WAV file in a given directory.
class SignalGenWx : public SignalGen
{
public:
    // The argument vector holds no more.
    static constexpr size_t kMaxWords = 256;

    SignalGenWx();
    ~SignalGenWx() override;

    // 0 when read or when path is empty, 1 when the file cannot be opened. Sets the
    // directory of the file, with a trailing separator, as the one to write to.
    int readTriggerFile(const wxString& path, wxArrayString& words);
    // The WAV file of the description file, beside it.
    int genFromTriggerFile(const wxString& path);
    // 0, or generateWav's 5 or 7. Arguments the generator refuses, or a file it cannot
    // create, end with its messages, the usage text and "Done!!" and give 0 too: see
    // wavWritten and lastError.
    int writeWav(const wxArrayString& words, const wxString& dir);
    // Each word as a new 8-bit string (the caller delete[]s them), printed one a line.
    void toArgv(const wxArrayString& words, char** argv);

    const wxString& getDir() const { return m_dir; }

private:
    wxString m_dir;
};
