/*
 * Keeps one opener for the whole program and passes requests for the profile editor to it. The
 * program calls install first; until then open logs the request's title and returns false.
 */
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <utility>

namespace
{
MultiGaugeDescEditorLauncher::Opener& profileEditorOpener()
{
    // Built at the first call, so an install during static initialisation finds it ready.
    static MultiGaugeDescEditorLauncher::Opener opener;
    return opener;
}
} // namespace

void MultiGaugeDescEditorLauncher::install(Opener opener)
{
    // A later install replaces the earlier opener, and an empty one uninstalls it.
    profileEditorOpener() = std::move(opener);
}

bool MultiGaugeDescEditorLauncher::isInstalled()
{
    return static_cast<bool>(profileEditorOpener());
}

bool MultiGaugeDescEditorLauncher::open(const Request& request)
{
    const Opener& opener = profileEditorOpener();
    if (!opener || request.store == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d no profile editor for \"%s\"", __PRETTY_FUNCTION__, __LINE__,
                           request.title);
        return false;
    }
    opener(request);
    // True says that the opener was called, not that a profile was saved.
    return true;
}

bool MultiGaugeDescEditorLauncher::openFor(QuorWidgetBase* gauge, const wxString& title, GaugeDescManager* descManager,
                                           MultiSymbolGaugeDescMgr* store, bool showProfileList, int profileId)
{
    return open(Request{gauge, title, descManager, store, showProfileList, gauge, profileId});
}
