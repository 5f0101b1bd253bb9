#pragma once

#include <sstream>
#include <string>

// The lines of a captured standard error in which GTK or GObject complain, each with its line
// end; empty when there are none.
inline std::string toolkitComplaints(const std::string& text)
{
    std::istringstream lines(text);
    std::string complaints;
    for (std::string line; std::getline(lines, line);)
        for (const char* complaint : {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-WARNING"})
            if (line.find(complaint) != std::string::npos)
            {
                complaints += line + "\n";
                break;
            }
    return complaints;
}
