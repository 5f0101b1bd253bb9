/*
 * Counts and logs each accepted request for an update check, dropping automatic ones unless the
 * configuration enables them.
 */
#include "gui/QTFilesUpdater.h"

#include "common/Logger.h"
#include "config/ConfigFile.h"

bool QTFilesUpdater::automaticUpdatesEnabled()
{
    ConfigFile* config = getConfigFile(0);
    // Without a configuration object, automatic updates count as disabled.
    return config && config->read("/environment/auto_update_files", false);
}

void QTFilesUpdater::checkForUpdates(bool manual)
{
    if (!manual && !automaticUpdatesEnabled())
        return;
    ++m_checks;
    Logger::logMessage(0, "Checking for file updates...");
}
