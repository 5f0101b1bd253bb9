// Any reply body as the address the update server gives the web download panel for a batch
// ("?command=url" for a download, "?command=path" for an upload), turned into the batch's
// transfers (`WebInterfacePanel::transferItems`, as the reply's handler hands them to the
// transfer manager). Byte 0 bit 0 chooses the upload; the body runs to the first NUL and is
// read as UTF-8, as the text request reads it; the texts after it are the package names, of
// which a download keeps those the panel lists. Every package gets one transfer in order; a
// download comes from below the address with the settings' proxy and credentials, an upload
// goes to the address as it stands and carries neither; the local files stay in the folder.
#include "foundation/common/URLDesc.h"
#include "shell/gui/WebInterfacePanel.h"
#include "foundation/web/DataTransferMgr.h"
#include "foundation/web/PackageListReader.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool upload = (data[0] & 1) != 0;
    size_t at = 1;
    while (at < size && data[at] != 0)
        ++at;
    const wxString address = wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), at - 1);
    // An empty body is the panel's "gave no address" before any transfer.
    if (address.empty())
        return 0;
    wxArrayString names;
    std::string name;
    for (size_t i = at + 1; i <= size; ++i)
    {
        if (i < size && data[i] != 0)
        {
            name += static_cast<char>(data[i]);
            continue;
        }
        const wxString text = wxString::FromUTF8(name.data(), name.size());
        // Downloads are of listed packages, uploads of files in the local folder.
        if (upload ? !text.empty() && text.find_first_of("/\\") == wxString::npos && text != "." && text != ".."
                   : PackageListReader::isSafeName(text))
            names.Add(text);
        name.clear();
    }

    URLDesc settings("http://updates.example/list.php");
    settings.m_username = "user";
    settings.m_password = "secret";
    settings.m_isUseProxy = true;
    settings.m_proxyHost = "proxy.example";
    settings.m_proxyPort = 3128;
    const wxString folder = "/work/cache/packages";
    const int direction = upload ? DataTransferMgr::DIRECTION_UPLOAD : DataTransferMgr::DIRECTION_DOWNLOAD;
    const std::vector<WebInterfacePanel::TransferItem> items =
        WebInterfacePanel::transferItems(direction, address, names, settings, folder);

    fuzzCheck(items.size() == names.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        const URLDesc& desc = items[i].desc;
        fuzzCheck(items[i].localPath == folder + "/" + names[i]);
        fuzzCheck(wxFileName(items[i].localPath).GetPath() == folder);
        if (upload)
        {
            fuzzCheck(desc.m_host == address);
            fuzzCheck(desc.m_username.empty() && desc.m_password.empty() && !desc.m_isUseProxy);
            continue;
        }
        fuzzCheck(desc.m_host == address + "/" + names[i]);
        fuzzCheck(desc.m_username == settings.m_username && desc.m_password == settings.m_password);
        fuzzCheck(desc.m_isUseProxy && desc.m_proxyHost == settings.m_proxyHost &&
                  desc.m_proxyPort == settings.m_proxyPort);
    }
    return 0;
}
