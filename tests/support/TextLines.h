#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of a text, without their line ends; a last line without one counts too.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
