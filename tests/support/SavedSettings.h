#pragma once

#include "foundation/config/ConfigFile.h"

#include <string>

// A settings text as the program leaves a file it saved whole: with its end entry last. A
// text without it reads as cut short or written by hand, which the window's start tells.
inline std::string savedWhole(const std::string& settings)
{
    const std::string lineEnd = settings.empty() || settings.back() == '\n' ? "" : "\n";
    return settings + lineEnd + "[" + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
}
