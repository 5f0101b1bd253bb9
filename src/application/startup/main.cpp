#include "application/startup/MyApp.h"
#include "foundation/common/BuildVariant.h"

#include <cstdio>
#include <cstdlib>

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
    // The toolkit probes the GL visuals on the first start on a display (the rest take them
    // from the display): the software GL's compiler, some 50 MB resident and a tenth of a
    // second. Our GL views choose their own visuals. Taken back in OnInit, so programs we
    // start keep the toolkit's default; a value the user set stays.
    if (!std::getenv("GDK_GL") && setenv("GDK_GL", "disable", 0) == 0)
        MyApp::s_glProbeDisabled = true;
    return wxEntry(argc, argv);
}
