#include "startup/MyApp.h"
#include "common/BuildVariant.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    BuildVariant::setConsole(TUNEBENCH_CONSOLE_BUILD != 0);
    return wxEntry(argc, argv);
}
