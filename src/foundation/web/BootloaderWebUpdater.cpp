#include "foundation/web/BootloaderWebUpdater.h"

#include "foundation/web/WebUpdateRequest.h"

BootloaderWebUpdater::BootloaderWebUpdater(wxEvtHandler* handler, const wxString& directory, int eventId)
    : WebUpdaterBase(handler, directory, eventId)
{
}

BootloaderWebUpdater::~BootloaderWebUpdater()
{
    endRequest();
}

void BootloaderWebUpdater::startRequest(const wxVariantHash& params)
{
    if (isRunning())
        return;
    m_params = params;
    startWith(getRequestDesc());
}

URLDesc BootloaderWebUpdater::getRequestDesc() const
{
    return serverRequest(getUpdateServerBase() + "/k5update/bootloaderupgrade.php?" + joinQueryParameters(m_params));
}

wxArrayString BootloaderWebUpdater::getFailureNames()
{
    static const char* const kNames[] = {
        "BLU_BAD_SESSION_FORMAT", "BLU_CHECK_FAIL", "BLU_CRC_FAILED", "BLU_CRYPTO_BIN_NOT_FOUND",
        "BLU_CRYPT_FAILED", "BLU_ECU_NOT_LOCKED", "BLU_OK", "BLU_PATCH_BIN_NOT_FOUND", "BLU_PATCH_FAILED",
        "BLU_PERL_BIN_NOT_FOUND", "BLU_RAW_HEX_NOT_FOUND", "BLU_UPGRADE_NOT_NEED", "FWU_AIR_FILE_NOTFOUND",
        "FWU_AIR_PATCH_FAILED", "FWU_BADSESSIONSTRING", "FWU_BADVERFORMAT", "FWU_CANT_OPEN_ZIP",
        "FWU_CLT_FILE_NOTFOUND", "FWU_CLT_PATCH_FAILED", "FWU_CRCFAIL", "FWU_CRYPTING_FAIL",
        "FWU_CRYPTO_BIN_NOTFOUND", "FWU_LISTING_CANT_OPEN_DIR", "FWU_OK", "FWU_TMP_FW_FILE_WRITE_FAILED",
        "FWU_UNKOWN_COMMAND", "FWU_QUORHEX_NOTFOUND"};
    wxArrayString names;
    for (const char* name : kNames)
        names.Add(name);
    return names;
}

bool BootloaderWebUpdater::process()
{
    runRequest(true);
    return false;
}

