// Any reply of the update server read as the list of support files (`SupportFileList`): every
// name it keeps joins below the program folder and stays there, its digest is 32 lower-case
// hexadecimal digits, the base never ends in the "/" that was removed unless it had two, and
// reading the list written back from what was kept gives the same list.
#include "foundation/web/SupportFileList.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>

namespace
{
const wxString kFolder = "/program/";

bool isLowerHex(const wxString& digest)
{
    if (digest.length() != 32)
        return false;
    for (const wxUniChar c : digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The reply is read as UTF-8; bytes that are not give the empty text, as the HTTP layer does.
    const wxString reply = wxString::FromUTF8(bytes.data(), bytes.size());
    const SupportFileList list = SupportFileList::read(reply);
    fuzzCheck(list.downloadBase.find('\n') == wxString::npos);
    fuzzCheck(list.revision.find('\n') == wxString::npos);
    fuzzCheck(list.dropped >= 0);
    wxString written = list.downloadBase + "|" + list.revision + "\n";
    for (const auto& entry : list.digests)
    {
        fuzzCheck(isLowerHex(entry.second));
        fuzzCheck(SupportFileList::isSafeName(entry.first));
        const wxString path = SupportFileList::localPath(kFolder, entry.first);
        fuzzCheck(path.StartsWith(kFolder) && path.length() > kFolder.length());
        wxFileName resolved(path);
        resolved.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        fuzzCheck(resolved.GetFullPath().StartsWith(kFolder));
        fuzzCheck(!SupportFileList::sourceUrl(list.downloadBase, entry.first).Contains(" "));
        written += entry.second + " " + entry.first + "\n";
    }
    // What was kept reads back the same (a base that still ends in "/" loses one more).
    if (!list.downloadBase.EndsWith("/"))
    {
        const SupportFileList again = SupportFileList::read(written);
        fuzzCheck(again.digests == list.digests);
        fuzzCheck(again.dropped == 0);
        fuzzCheck(again.downloadBase == list.downloadBase);
        fuzzCheck(again.revision == list.revision);
    }
    return 0;
}
