/*
 * Keeps gauge descriptors and a symbol table in memory and answers lookups that lead from a symbol
 * name through its type to the first descriptor of that type. init creates the sub-stores and
 * reads the settings panel's items; LoadDescriptors(int) then works out the configured file paths
 * and fills the sub-stores, so init has to come first. Symbol listings for choosers pass through
 * isDefined, which ties the table to the device description. Item files are parsed from
 * size-limited bytes into objects the store deletes in its destructor.
 */
#include "viewers/widgets/GaugeDescManager.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeSetIO.h"

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wxsqlite3.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(GaugeDescManager, wxObject);

const wxString GaugeDescManager::s_gdDescFileName = wxS("GDDesc.xml");

namespace
{
bool byTitle(const GaugeSymbolRecord& a, const GaugeSymbolRecord& b)
{
    return a.title.CmpNoCase(b.title) < 0;
}
} // namespace

// Leaves m_configData null, so isDefined answers false for every symbol and the filtered listings
// stay empty.
GaugeDescManager::GaugeDescManager() = default;

GaugeDescManager::GaugeDescManager(MTConfigData* configData)
    : m_configData(configData)
{
}

// Deletes through the raw pointers in both lists, so a pointer may stand in them only once and
// nobody else may delete it.
GaugeDescManager::~GaugeDescManager()
{
    for (QUORGaugeDesc* descriptor : m_descriptors)
        delete descriptor;
    for (GDDescItem* item : m_gdDescItems)
        delete item;
}

GaugeDescManager* GaugeDescManager::getInstance()
{
    return dynamic_cast<GaugeDescManager*>(QuorContextHelper::getObject(wxS("GaugeDescManager")));
}

// A theme failure is reported and returned but stops nothing: the items and sub-stores are still
// set up. Until this has run, LoadDescriptors(int) skips the three stores held by pointers that
// start out null.
bool GaugeDescManager::init()
{
    const bool themes = ThemesHelper::loadThemes();
    if (!themes)
        UserLog::logById(wxS("theme_file_error"), 1, 1);
    // Turns type names into ids: the gauge type table must be filled by now.
    loadGDDesc();
    multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
    createDiffGaugeStore();
    createColumnsGaugeStore();
    return themes;
}

namespace
{
// The profile_id of 0 matches the id of 0 that both callers give their default profile.
void addDefaultSymbol(MultiSymbolGaugeDesc& profile, const wxString& name)
{
    wxVariantHash row;
    row["id"] = wxVariant(0L);
    row["profile_id"] = wxVariant(0L);
    row["symbol_name"] = wxVariant(name);
    profile.symbols.Add(row);
}
} // namespace

// The default profile handed to the store lists rpm and throttle and, unlike the differential one,
// sets no value range.
void GaugeDescManager::createColumnsGaugeStore()
{
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    MultiSymbolGaugeDesc profile(props);
    addDefaultSymbol(profile, wxS("rpm"));
    addDefaultSymbol(profile, wxS("throttle"));
    colsGaugeDescMgr = std::make_unique<MultiSymbolGaugeDescMgr>(profile, MultiSymbolGaugeDescMgr::profileTables());
}

// The default range runs from 0.7 to 1.3, which is 0.3 to either side of 1.0.
void GaugeDescManager::createDiffGaugeStore()
{
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    props["min_value"] = wxVariant(0.7);
    props["max_value"] = wxVariant(1.3);
    MultiSymbolGaugeDesc profile(props);
    addDefaultSymbol(profile, wxS("lambdatarget"));
    addDefaultSymbol(profile, wxS("lambda"));
    diffGaugeDescMgr = std::make_unique<MultiSymbolGaugeDescMgr>(profile, MultiSymbolGaugeDescMgr::profileTables());
}

namespace
{
// Runs one store's load; a database error is logged and told to the user so that the stores
// after it still load.
template <typename Load>
bool loadStore(const wxString& key, const wxString& path, Load load)
{
    // Only SQLite errors are turned into a false result; any other exception passes on to the
    // caller.
    try
    {
        load();
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(Logger::LEVEL_ERROR, "GaugeDescManager::LoadDescriptors() %s failed: %s: %s", key, path,
                           e.GetMessage());
        UserLog::log(UserLog::KIND_ERROR, "The file " + path + " (" + key + " in k5gui.cfg) cannot be loaded: " + e.GetMessage());
        return false;
    }
}
} // namespace

// Kinds 1 and 2 read their file names from their own device group; any other value reads them from
// the root group. The hint group differs from the read group only in that last case: kind 1 gives
// the hint "/devices/k5/diffGaugeFile", kind 0 gives "/devices/diffGaugeFile".
bool GaugeDescManager::LoadDescriptors(int deviceKind)
{
    wxString group = wxS("/");
    wxString hintGroup = wxS("/devices");
    if (deviceKind == 1)
        group = hintGroup = wxS("/devices/k5");
    else if (deviceKind == 2)
        group = hintGroup = wxS("/devices/orbel");
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    // A writable tree apart from the program's starts without these keys and files: the
    // shipped settings name them and the shipped files are copied over on first use, so
    // edits never reach the program's tree.
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    // Stays null when the program's own tree is in use, which turns off both the name fallback and
    // the copying in pathOf.
    std::unique_ptr<ConfigFile> shipped;
    if (!shippedDir.empty() && shippedDir != dir && wxFileName::FileExists(shippedDir + "k5gui.cfg"))
        shipped = std::make_unique<ConfigFile>(shippedDir + "k5gui.cfg");
    // The user's setting wins over the shipped one, and a missing config object counts as an empty
    // setting. Directory and name are joined as they are, so the directory strings must end in a
    // separator. A key found nowhere yields the bare directory.
    auto pathOf = [&](const char* key) {
        wxString name = config ? config->readFromGroup(group, key, wxString()) : wxString();
        if (name.empty() && shipped)
            name = shipped->readFromGroup(group, key, wxString());
        const wxString path = dir + name;
        if (!name.empty() && shipped)
            copyDefaultFile(path, shippedDir + name);
        return path;
    };

    Logger::logMessage(Logger::LEVEL_MESSAGE, "GaugeDescManager::LoadDescriptors() START");
    bool loaded = true;
    // The result is left out of loaded: the base version of this overload returns false every
    // time, which would make an in-memory store report failure on each load.
    LoadDescriptors(pathOf("descriptorFile"));

    const wxString profilePath = pathOf("multigraphDescFile");
    const wxString defaultPath = pathOf("multigraphDefaultDescFile");
    // A second fallback after the one in pathOf: if the profile file still does not exist, it
    // starts as a copy of the default profile file. It has to run before OpenDatabases is given
    // the path.
    copyDefaultFile(profilePath, defaultPath);
    if (multiGraphDescManager)
        loaded &= loadStore("multigraphDescFile", profilePath,
                            [&] { multiGraphDescManager->OpenDatabases(profilePath, wxString()); });

    const wxString flagPath = pathOf("flagFile");
    Logger::logMessage(Logger::LEVEL_MESSAGE, "virtual void GaugeDescManager::LoadDescriptors() in line:%d flagDescFile: %s",
                       __LINE__, flagPath);
    m_flagDescs->LoadDescriptorFromFile(flagPath);

    // The &= below does not short-circuit, so a store is loaded even when an earlier one has
    // failed.
    const wxString diffPath = pathOf("diffGaugeFile");
    if (diffGaugeDescMgr)
        loaded &= loadStore("diffGaugeFile", diffPath,
                            [&] { diffGaugeDescMgr->LoadFromFile(diffPath, hintGroup + "/diffGaugeFile"); });
    const wxString colsPath = pathOf("colsGaugeFile");
    if (colsGaugeDescMgr)
        loaded &= loadStore("colsGaugeFile", colsPath,
                            [&] { colsGaugeDescMgr->LoadFromFile(colsPath, hintGroup + "/colsGaugeFile"); });
    return loaded;
}

// The in-memory store has no database to read, so it takes nothing from the path and reports
// false.
bool GaugeDescManager::LoadDescriptors(const wxString& /*path*/)
{
    return false;
}

// Descriptors live only in memory here, so there is nothing to write and saving succeeds.
bool GaugeDescManager::SaveDescriptors()
{
    return true;
}

wxString GaugeDescManager::GetStorageType() const
{
    return wxS("memory");
}

void GaugeDescManager::copyDefaultFile(const wxString& target, const wxString& defaultPath)
{
    // An existing target is never overwritten, which protects the user's edits. A missing default
    // is passed over without a log entry.
    if (wxFileName::FileExists(target) || !wxFileName::FileExists(defaultPath))
        return;
    // Silences the message wxWidgets would show itself; the warning below goes to the program's
    // log instead.
    wxLogNull quiet;
    if (!wxCopyFile(defaultPath, target, true))
        Logger::logMessage(Logger::LEVEL_WARNING, "GaugeDescManager::copyDefaultFile() cannot copy %s to %s",
                           defaultPath, target);
}

WidgetThemeList* GaugeDescManager::getWidgetThemes() const
{
    // The list is static in ThemesHelper, so every store hands out the same one and a change
    // through this pointer is seen by all of them.
    return &ThemesHelper::s_themes;
}

GaugeGroupManagerIF* GaugeDescManager::getGroupManager() const
{
    // The conversion to the interface needs the full GaugeGroupManager class, which the header
    // only declares.
    return m_groupManager;
}

// An empty result also comes from an entry whose type is empty, so it does not prove that the
// symbol is absent.
wxString GaugeDescManager::getSymbolType(const wxString& symbolName) const
{
    const auto found = m_symbols.find(symbolName);
    return found == m_symbols.end() ? wxString() : found->second.type;
}

wxString GaugeDescManager::getSymbolTitle(const wxString& symbolName) const
{
    const auto found = m_symbols.find(symbolName);
    return found == m_symbols.end() ? wxString() : found->second.title;
}

// Replacing assigns into the existing map entry. Record pointers handed out earlier stay valid and
// show the new content.
void GaugeDescManager::setSymbolRecord(const GaugeSymbolRecord& record)
{
    m_symbols[record.name] = record;
}

// The device description decides, not m_symbols: a symbol can be defined without a table entry,
// and a table entry can be undefined.
bool GaugeDescManager::isDefined(const wxString& symbolName) const
{
    return m_configData != nullptr && m_configData->getSymbol(symbolName) != nullptr;
}

void GaugeDescManager::getKnownSymbols(std::vector<GaugeSymbolRecord>& records) const
{
    for (const auto& entry : m_symbols)
    {
        if (isDefined(entry.first))
            records.push_back(entry.second);
    }
    // The sort covers records the caller already had in the vector. Being stable, it leaves
    // records with equal titles in the order they stood, which for those added here is symbol name
    // order.
    std::stable_sort(records.begin(), records.end(), byTitle);
}

// Groups come in the order of their first defined symbol by name. If a and c belong to X and b to
// Y, the result is X, Y. The count returned includes groups that were in the array before the
// call.
int GaugeDescManager::getSymbolGroups(wxArrayString& groups) const
{
    for (const auto& entry : m_symbols)
    {
        if (isDefined(entry.first) && groups.Index(entry.second.groupName) == wxNOT_FOUND)
            groups.Add(entry.second.groupName);
    }
    return static_cast<int>(groups.size());
}

// The group name must match exactly, case included. The result is the size of the whole vector, so
// start with an empty one to get the group's own count.
int GaugeDescManager::getSymbolsOfGroup(const wxString& groupName, std::vector<GaugeSymbolRecord>& records) const
{
    for (const auto& entry : m_symbols)
    {
        if (entry.second.groupName == groupName && isDefined(entry.first))
            records.push_back(entry.second);
    }
    std::stable_sort(records.begin(), records.end(), byTitle);
    return static_cast<int>(records.size());
}

// The pointers lead into m_symbols. Map nodes do not move when others are inserted, so a pointer
// holds until its own entry or the store goes.
int GaugeDescManager::getSymbolsOfGroup(const wxString& groupName, std::vector<const SymbolRecord*>& records) const
{
    for (const auto& entry : m_symbols)
    {
        if (entry.second.groupName == groupName && isDefined(entry.first))
            records.push_back(&entry.second);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const SymbolRecord* a, const SymbolRecord* b) { return byTitle(*a, *b); });
    return static_cast<int>(records.size());
}

// No sorting by title here: within a group the records follow symbol name order. The pointers
// belong to the store.
void GaugeDescManager::getSymbolsByGroup(std::map<wxString, std::vector<const GaugeSymbolRecord*>>& groups) const
{
    for (const auto& entry : m_symbols)
    {
        if (isDefined(entry.first))
            groups[entry.second.groupName].push_back(&entry.second);
    }
}

// Returns a negative, zero or positive number like a string compare; titles that differ only in
// case give 0.
int GaugeDescManager::compareSymbolTitles(const GaugeSymbolRecord* first, const GaugeSymbolRecord* second)
{
    return first->title.CmpNoCase(second->title);
}

wxArrayString GaugeDescManager::getFlagGroupTitles() const
{
    wxArrayString titles;
    const wxVariantHashArray& groups = m_flagDescs->getGroups();
    for (size_t i = 0; i < groups.GetCount(); ++i)
    {
        const wxVariantHash& group = groups[i];
        const auto title = group.find(wxS("title"));
        // A group without a title adds an empty string, so that index i here stays the index of
        // the same group in getGroups.
        titles.Add(title == group.end() ? wxString() : title->second.GetString());
    }
    return titles;
}

// The keys are the names of the flags, not of the groups, so flags of one group repeat its title.
std::map<wxString, wxString> GaugeDescManager::getFlagGroupTitleByName() const
{
    std::map<wxString, wxString> titles;
    for (const auto& [name, flag] : m_flagDescs->getDescriptors())
    {
        const auto title = flag.properties.find(wxS("group_title"));
        titles[name] = title == flag.properties.end() ? wxString() : title->second.GetString();
    }
    return titles;
}

// The in-memory store keeps no gauge settings: this and the save below return 0 and leave the hash
// untouched.
int GaugeDescManager::GetGaugeSettings(const wxString& /*typeName*/, int /*gaugeId*/, wxVariantHash& /*settings*/)
{
    return 0;
}

int GaugeDescManager::SaveGaugeSettings(const wxString& /*typeName*/, int /*gaugeId*/, wxVariantHash& /*settings*/)
{
    return 0;
}

// Descriptors are edited through their pointers, so a stored one is already up to date and saving
// comes down to checking that the store holds it.
bool GaugeDescManager::SaveGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    return std::find(m_descriptors.begin(), m_descriptors.end(), descriptor) != m_descriptors.end();
}

// On false the caller still owns the descriptor. The name check, which minds case, also refuses
// the same pointer a second time, which would otherwise be deleted twice in the destructor.
bool GaugeDescManager::AddGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    if (descriptor == nullptr)
        return false;
    const wxString name = descriptor->getName();
    for (QUORGaugeDesc* existing : m_descriptors)
    {
        if (existing->getName() == name)
            return false;
    }
    m_descriptors.push_back(descriptor);
    return true;
}

// Added areas get 1, 2, 3 and so on, one sequence shared by all descriptors. Other codes change
// nothing, and the result is 0 in each case.
short GaugeDescManager::ManageColoredArea(short code, ColoredArea* area, int /*descriptorId*/)
{
    // In memory an added area only needs an id of its own; a deleted one has nothing to undo.
    if (code == wxID_ADD && area != nullptr)
        area->id = m_nextAreaId++;
    return 0;
}

const std::vector<GDDescItem*>& GaugeDescManager::getGDDescItems()
{
    if (!m_gdDescLoaded)
        loadGDDesc();
    return m_gdDescItems;
}

// Appends without looking at m_gdDescLoaded, so each call adds the items again; getGDDescItems is
// the way in that loads only when needed.
void GaugeDescManager::loadGDDesc()
{
    wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + s_gdDescFileName;
    if (!wxFileName::FileExists(path))
    {
        // A fresh writable tree has no item file of its own; the shipped one serves until the
        // user puts one there.
        // An update of the shipped one is read in its place.
        const wxString shipped = DirHelper::updatedFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" +
                                                        DirHelper::getSeparator() + s_gdDescFileName);
        if (wxFileName::FileExists(shipped))
            path = shipped;
    }
    loadGDDesc(path);
}

bool GaugeDescManager::loadGDDesc(const wxString& path)
{
    // Set before the outcome is known, so a missing or broken file is tried once and not again on
    // each getGDDescItems call.
    m_gdDescLoaded = true;
    std::string bytes;
    bool read = false;
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        wxFFile file(path, "rb");
        // A file that cannot be opened gives -1 and skips the read, so it ends in the warning
        // below.
        const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
        if (length >= 0)
        {
            // One byte past the bound is enough for the parse to refuse it as too large.
            bytes.resize(static_cast<size_t>(std::min<wxFileOffset>(length, kMaxGDDescBytes + 1)));
            // A short read counts as a failure. An empty file passes, as 0 equals 0, and is turned
            // away by parseGDDesc.
            read = file.Read(bytes.data(), bytes.size()) == bytes.size();
        }
    }
    if (!read)
    {
        Logger::logMessage(Logger::LEVEL_WARNING, "GaugeDescManager::loadGDDesc() cannot read %s", path);
        return false;
    }
    if (!parseGDDesc(bytes, m_gdDescItems, path))
    {
        Logger::logMessage(Logger::LEVEL_WARNING, "GaugeDescManager::loadGDDesc() no descriptor items in %s", path);
        return false;
    }
    return true;
}

bool GaugeDescManager::parseGDDesc(const std::string& bytes, std::vector<GDDescItem*>& items, const wxString& name)
{
    wxXmlDocument document;
    {
        // Bytes, not a wxString: text that is no valid UTF-8 must reach the parser unchanged.
        wxLogNull quiet;
        if (bytes.empty() ||
            !BoundedXmlReader::loadBytes(document, bytes.data(), bytes.size(), name, kMaxGDDescBytes))
            return false;
    }
    // Nothing has been appended up to here, so each failure leaves the caller's list as it was.
    // Past the root check the result is true, even if no item follows.
    const wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != wxS("GDDs"))
        return false;
    for (const wxXmlNode* page = root->GetChildren(); page != nullptr; page = page->GetNext())
    {
        // Text between the tags and comments are nodes too, so the type is checked along with the
        // name.
        if (page->GetType() != wxXML_ELEMENT_NODE || page->GetName() != wxS("Page"))
            continue;
        const wxString pageName = page->GetAttribute(wxS("name"));
        // The page's list is the default for its items: with a page list of two types, an item
        // without a valid attribute gets both, while one with an empty attribute gets what the
        // empty text yields.
        wxArrayInt pageTypes;
        wxString pageValid;
        if (page->GetAttribute(wxS("valid"), &pageValid))
            GetGaugeTypesFromStr(pageValid, pageTypes, wxS(";"));
        for (const wxXmlNode* node = page->GetChildren(); node != nullptr; node = node->GetNext())
        {
            if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != wxS("DescriptorItem"))
                continue;
            auto* item = new GDDescItem;
            item->name = node->GetAttribute(wxS("name"));
            item->title = node->GetAttribute(wxS("title"));
            item->type = node->GetAttribute(wxS("type"), wxS("slider"));
            item->page = pageName;
            wxString valid;
            // Present, even empty, the item's own list stands alone.
            if (node->GetAttribute(wxS("valid"), &valid))
                GetGaugeTypesFromStr(valid, item->valid, wxS(";"));
            else
                item->valid = pageTypes;
            // Without these attributes an item has the range 0 to 0 and the factor 1.
            item->min = StringHelper::leadingInt(node->GetAttribute(wxS("min"), wxS("0")));
            item->max = StringHelper::leadingInt(node->GetAttribute(wxS("max"), wxS("0")));
            item->factor = StringHelper::leadingInt(node->GetAttribute(wxS("factor"), wxS("1")));
            items.push_back(item);
        }
    }
    return true;
}

// With ";" the text "a;;b;" gives the tokens "a", "" and "b": after the last separator start is 5,
// the text's length, and the loop ends.
void GaugeDescManager::GetGaugeTypesFromStr(const wxString& text, wxArrayInt& types, const wxString& separator)
{
    // Empty tokens between separators count; the one after a final separator does not.
    std::vector<wxString> tokens;
    size_t start = 0;
    while (start < text.length())
    {
        // An empty separator makes the whole text one token. Searching for it would match at start
        // each time and never move on.
        const size_t at = separator.empty() ? wxString::npos : text.find(separator, start);
        if (at == wxString::npos)
        {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, at - start));
        start = at + separator.length();
    }
    for (const wxString& token : tokens)
    {
        const int id = GaugeSetIO::typeIdFromName(token);
        Logger::logMessage(Logger::LEVEL_MESSAGE, "GetGaugeTypesFromStr %s id=%i", token, id);
        // Ids are added in text order and repeats are kept.
        if (id != -1)
            types.Add(id);
    }
}

// Descriptor types come first in sorted order; symbol types not yet listed follow in the order of
// their symbols' names.
void GaugeDescManager::GetTypeList(wxArrayString& types) const
{
    wxArrayString descriptorTypes;
    for (QUORGaugeDesc* descriptor : m_descriptors)
    {
        const wxString type = descriptor->getType();
        if (descriptorTypes.Index(type) == wxNOT_FOUND)
            descriptorTypes.Add(type);
    }
    descriptorTypes.Sort();
    for (const wxString& type : descriptorTypes)
        types.Add(type);
    for (const auto& entry : m_symbols)
    {
        if (types.Index(entry.second.type) == wxNOT_FOUND)
            types.Add(entry.second.type);
    }
}

// Unlike getSymbolGroups this does not ask isDefined, so groups whose symbols the device
// description lacks are listed too.
void GaugeDescManager::GetSymbolGroupList(wxArrayString& groups) const
{
    for (const auto& entry : m_symbols)
    {
        if (groups.Index(entry.second.groupName) == wxNOT_FOUND)
            groups.Add(entry.second.groupName);
    }
}

// Refuses a name the table already holds, where setSymbolRecord would replace the entry.
bool GaugeDescManager::AddSymbol(const wxString& name, const wxString& type, const wxString& title,
                                 const wxString& group)
{
    if (m_symbols.count(name) != 0)
        return false;
    // The braces fill the record by position with the type ahead of the name, the reverse of this
    // method's parameters. Both are strings, so a swap would still compile.
    m_symbols[name] = GaugeSymbolRecord{type, name, title, group};
    return true;
}

// The first descriptor of the symbol's type settles the answer: if it lacks the column, the result
// is a null variant and later descriptors are not tried.
wxVariant GaugeDescManager::GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column)
{
    const wxString type = getSymbolType(symbolName);
    for (QUORGaugeDesc* descriptor : m_descriptors)
    {
        // Without the empty check an unknown symbol, whose type reads as empty, would match a
        // descriptor that has no type.
        if (!type.empty() && descriptor->getType() == type)
        {
            const auto found = descriptor->m_properties.find(column);
            return found == descriptor->m_properties.end() ? wxVariant() : found->second;
        }
    }
    return wxVariant();
}

wxVariant GaugeDescManager::GetGaugeDescFieldByAnyField(const wxString& column, const wxVariant& value,
                                                        const wxString& wantedColumn)
{
    for (QUORGaugeDesc* descriptor : m_descriptors)
    {
        const auto found = descriptor->m_properties.find(column);
        // Values are compared as text, so the number 1 matches the string "1". The first match
        // ends the search, even if it lacks the wanted column.
        if (found != descriptor->m_properties.end() && found->second.MakeString() == value.MakeString())
        {
            const auto wanted = descriptor->m_properties.find(wantedColumn);
            return wanted == descriptor->m_properties.end() ? wxVariant() : wanted->second;
        }
    }
    return wxVariant();
}

// Only type, name and title can be asked for; any other column, the group included, gives a null
// variant, just like an unknown symbol.
wxVariant GaugeDescManager::GetSymbolFieldBySymbolName(const wxString& symbolName, const wxString& column)
{
    const auto found = m_symbols.find(symbolName);
    if (found == m_symbols.end())
        return wxVariant();
    if (column == wxS("type"))
        return wxVariant(found->second.type);
    if (column == wxS("name"))
        return wxVariant(found->second.name);
    if (column == wxS("title"))
        return wxVariant(found->second.title);
    return wxVariant();
}

// Adds the areas of the first descriptor of the symbol's type to what the array holds. True means
// that such a descriptor exists, even if it has no areas.
bool GaugeDescManager::GetColoredAreasBySymbolName(const wxString& symbolName, ColoredAreaRefArray& areas)
{
    const wxString type = getSymbolType(symbolName);
    for (QUORGaugeDesc* descriptor : m_descriptors)
    {
        if (!type.empty() && descriptor->getType() == type)
        {
            for (size_t i = 0; i < descriptor->m_coloredAreas.GetCount(); ++i)
                areas.Add(descriptor->m_coloredAreas[i]);
            return true;
        }
    }
    return false;
}

// The in-memory store does not search areas by column: the array stays as it was and the answer is
// false.
bool GaugeDescManager::GetColoredAreaByAnyField(const wxString& /*column*/, const wxVariant& /*value*/,
                                                ColoredAreaRefArray& /*areas*/)
{
    return false;
}
