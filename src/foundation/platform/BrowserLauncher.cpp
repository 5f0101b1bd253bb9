#include "foundation/platform/BrowserLauncher.h"

#include <wx/utils.h>

#include <string>
#include <utility>

namespace
{
BrowserLauncher::Hook& hook()
{
    static BrowserLauncher::Hook installed;
    return installed;
}
}

bool BrowserLauncher::open(const wxString& url)
{
    if (hook())
        return hook()(url);
    const std::string address = url.utf8_string();
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

void BrowserLauncher::setHook(Hook installed)
{
    hook() = std::move(installed);
}
