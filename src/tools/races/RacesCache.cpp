#include "tools/races/RacesCache.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"

#include <climits>
#include <memory>
#include <set>

namespace
{
std::unique_ptr<ConfigFile> g_racesStore;
// The store's groups, known without asking the store: the table asks for a gear per bin.
std::set<wxString> g_racesGroups;
int g_racesStoreHolders = 0;

bool isPlainKeyChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

}

const char* const RacesCache::kFileName = "racesCache.cfg";

RacesCache::RacesCache() : m_holding(false)
{
}

RacesCache::~RacesCache()
{
    if (m_holding)
        --g_racesStoreHolders;
}

wxString RacesCache::getFilePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kFileName;
}

void RacesCache::ensureFile(const wxString& path)
{
    ConfigFile::createIfMissing(path);
}

void RacesCache::load()
{
    const bool othersHold = g_racesStoreHolders > (m_holding ? 1 : 0);
    if (!m_holding)
    {
        m_holding = true;
        ++g_racesStoreHolders;
    }
    // Another open analysis may hold gears it has not saved yet; its store is the newer one.
    if (othersHold && g_racesStore)
        return;
    const wxString path = getFilePath();
    ensureFile(path);
    g_racesStore = std::make_unique<ConfigFile>(path);
    g_racesGroups.clear();
    for (const wxString& group : g_racesStore->getGroupNames("/"))
        g_racesGroups.insert(group);
}

bool RacesCache::save()
{
    if (!g_racesStore)
        return false;
    return g_racesStore->save();
}

wxString RacesCache::getFileKey(const wxString& fileName)
{
    // A path holds "/" and may hold brackets, blanks and dots, which the settings format
    // reads as structure; they are written as %XX of their UTF-8 bytes.
    if (fileName.empty())
        return "%00";
    const wxScopedCharBuffer bytes = fileName.utf8_str();
    wxString key;
    key.reserve(bytes.length());
    for (size_t i = 0; i < bytes.length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes.data()[i]);
        static const char kHex[] = "0123456789ABCDEF";
        if (isPlainKeyChar(c))
        {
            key += static_cast<char>(c);
            continue;
        }
        key += '%';
        key += kHex[c >> 4];
        key += kHex[c & 0x0F];
    }
    return key;
}

void RacesCache::setGear(const wxString& fileName, int race, int gear)
{
    if (!g_racesStore)
        return;
    const wxString group = getFileKey(fileName);
    const wxString saved = g_racesStore->getPath();
    g_racesStore->setPath("/" + group);
    g_racesGroups.insert(group);
    g_racesStore->write(wxString::Format("%d", race), static_cast<long>(gear));
    g_racesStore->setPath(saved);
}

int RacesCache::getGear(const wxString& fileName, int race) const
{
    if (!g_racesStore)
        return 1;
    const wxString group = getFileKey(fileName);
    // Selecting a missing group would make it, and the next save would write it.
    if (g_racesGroups.count(group) == 0)
        return 1;
    const wxString saved = g_racesStore->getPath();
    g_racesStore->setPath("/" + group);
    wxString text;
    const bool present = g_racesStore->read(wxString::Format("%d", race), text);
    g_racesStore->setPath(saved);
    long gear = 1;
    if (!present || !text.Trim(true).Trim(false).ToLong(&gear) || gear < INT_MIN || gear > INT_MAX)
        return 1;
    return static_cast<int>(gear);
}
