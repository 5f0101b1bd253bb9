// The sound-player panel's six generator texts as a user may type them (the input cut at zero
// bytes into trigger type, rpm, seconds, second trigger position, amplitude and normal tooth
// amplitude) made into the argument list and, when the panel takes them, written as a WAV file
// into a chosen folder. No file ever lands outside that folder, and what lands there is one
// ".wav" file of parameter syntax. Lists the panel refuses still reach the generator's own
// checks, which must keep the name inside the folder as well.
#include "tuning/sparktest/SignalGenParameters.h"
#include "tuning/sparktest/SignalGenWx.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

FILE* quietStream()
{
    static FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

bool isNameSyntax(const std::string& name)
{
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0 &&
           name.find('.') == name.size() - 4;
}

std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

// A long file takes long to write; its name and path are checked without writing it.
bool shortEnough(const wxArrayString& arguments)
{
    return arguments.size() >= 4 && (arguments[3] == "0" || arguments[3] == "1");
}

void run(const wxArrayString& arguments, const fs::path& parent, const fs::path& chosen)
{
    SignalGenWx generator;
    generator.setMessageStream(quietStream());
    const wxString dir = wxString::FromUTF8(chosen.string().c_str());
    if (shortEnough(arguments))
        generator.writeWav(arguments, dir);
    else
    {
        std::vector<std::string> words;
        for (const wxString& argument : arguments)
            words.emplace_back(argument.utf8_str().data());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        if (generator.parseArgs(int(words.size()), argv.data()) == 0 &&
            generator.printFilename(chosen.string().c_str()))
        {
            const fs::path target(generator.wavFilename());
            fuzzCheck(target.parent_path() == chosen);
            fuzzCheck(isNameSyntax(target.filename().string()));
        }
    }
    fuzzCheck(entries(parent) == std::vector<std::string>{"chosen"});
    const std::vector<std::string> written = entries(chosen);
    fuzzCheck(written.size() <= 1);
    for (const std::string& name : written)
    {
        fuzzCheck(isNameSyntax(name));
        fuzzCheck(generator.wavWritten());
        std::error_code ignored;
        fs::remove(chosen / name, ignored);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const fs::path parent = fs::path(fuzzTempPath("parent").utf8_str().data());
    static const fs::path chosen = parent / "chosen";
    static const bool made = fs::create_directories(chosen);
    (void)made;

    std::array<wxString, SignalGenParameters::kCount> texts;
    size_t field = 0;
    std::string current;
    for (size_t i = 0; i <= size && field < texts.size(); ++i)
    {
        if (i == size || data[i] == 0)
        {
            texts[field++] = wxString::FromUTF8(current.data(), current.size());
            current.clear();
        }
        else
            current.push_back(char(data[i]));
    }
    const SignalGenParameters parameters(texts);
    const wxArrayString arguments = parameters.arguments();
    fuzzCheck(arguments.size() >= 1 && arguments.size() <= 7 && arguments[0] == "signalgen");
    for (size_t i = 1; i < arguments.size(); ++i)
        fuzzCheck(!arguments[i].empty() && arguments[i] == texts[i - 1]);
    const bool taken = parameters.syntaxError().empty();
    if (parameters.isComplete())
        fuzzCheck(taken && arguments.size() == 7);
    // What the panel takes is plain parameter syntax throughout.
    if (taken)
        for (size_t i = 1; i < arguments.size(); ++i)
            for (wxUniChar c : arguments[i])
                fuzzCheck((c >= '0' && c <= '9') || c == '-' || (i == 1 && ((c >= 'a' && c <= 'z') ||
                                                                              (c >= 'A' && c <= 'Z'))));
    run(arguments, parent, chosen);
    return 0;
}
