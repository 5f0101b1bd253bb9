#include "startup/MyApp.h"
#include "common/BuildVariant.h"

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    BuildVariant::setConsole(TUNEBENCH_CONSOLE_BUILD != 0);
    // Answered before the toolkit starts, so they work without a display.
    wxArrayString args;
    for (int i = 0; i < argc; ++i)
        args.push_back(wxString(argv[i]));
    const wxString info = MyApp::infoSwitchText(args);
    if (!info.empty())
    {
        std::fputs(info.utf8_str().data(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return wxEntry(argc, argv);
}
