/*
 * Turns a word list or a trigger description file into a run of the base class generator. The
 * words become writable C strings, and the run goes in order through parseArgs, printFilename,
 * openOutputFile and generateWav; a failure in one of the first three ends it with 0.
 * readTriggerFile also sets m_dir, the directory that genFromTriggerFile then writes to.
 */
#include "tuning/sparktest/SignalGenWx.h"

#include "foundation/common/StringHelper.h"
#include "foundation/common/Utils.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/convauto.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <vector>

SignalGenWx::SignalGenWx() = default;

SignalGenWx::~SignalGenWx() = default;

int SignalGenWx::readTriggerFile(const wxString& path, wxArrayString& words)
{
    m_dir = wxFileName(path).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (path.empty())
        return 0;
    // A missing file is this function's answer, not a box of the toolkit's.
    wxLogNull quiet;
    wxTextFile file;
    if (!wxFileExists(path) || !file.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return 1;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        Utils::tokenize(file[i], " ", words);
    return 0;
}

int SignalGenWx::genFromTriggerFile(const wxString& path)
{
    wxArrayString words;
    readTriggerFile(path, words);
    return writeWav(words, m_dir);
}

void SignalGenWx::toArgv(const wxArrayString& words, char** argv)
{
    // argv needs a slot for each word, and no closing null is written here; writeWav supplies
    // both.
    for (size_t i = 0; i < words.size(); ++i)
    {
        argv[i] = StringHelper::toCString(words[i]);
        std::fprintf(messageStream(), "%s\n", argv[i]);
    }
}

int SignalGenWx::writeWav(const wxArrayString& words, const wxString& dir)
{
    FILE* out = messageStream();
    const wxScopedCharBuffer dirBytes = dir.fn_str();
    std::fprintf(out, "writing to dir: %s\n", dirBytes.data());
    // Must come before toArgv, which checks no bounds: 256 words still leave one null slot at the
    // end, 257 are refused.
    if (words.size() > kMaxWords)
    {
        std::fprintf(out, "too many parameters: %d (max:%d)\n", int(words.size()), int(kMaxWords));
        char reason[64];
        std::snprintf(reason, sizeof reason, "too many parameters: %d (max:%d)", int(words.size()), int(kMaxWords));
        setLastError(reason);
        usage("signalgen");
        std::fputs("Done!!\n", out);
        return 0;
    }
    // The generator keeps pointers into these and cuts them in place: they live for the run.
    std::vector<char*> argv(kMaxWords + 1, nullptr);
    toArgv(words, argv.data());
    // Runs over all 257 slots; the unused ones are null, which delete[] ignores.
    const auto release = [&argv] {
        for (char* word : argv)
            delete[] word;
    };
    int result = 0;
    if (parseArgs(int(words.size()), argv.data()) != 0)
    {
        usage("signalgen");
        std::fputs("Done!!\n", out);
    }
    else if (!printFilename(dirBytes.data()) || !openOutputFile())
        std::fputs("Done!!\n", out);
    else
        result = generateWav();
    release();
    return result;
}
