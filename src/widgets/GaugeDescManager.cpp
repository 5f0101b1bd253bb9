/*
 * Holds, in memory, the gauge descriptors, the symbol table, the editor's items and the default
 * profiles of the two multi-symbol gauges. initStores fills the themes, items and profiles once
 * the gauge type table is ready; descriptors and symbol records are entered separately through
 * AddGaugeDescriptor and setSymbolRecord. The symbol listings walk the table in name order and let
 * through only what the configuration data defines, so the same records give different lists for
 * different configurations. Item files pass from path lookup to raw bytes to parseGDDesc, which
 * turns type names into ids. Descriptors and items are held as raw pointers and deleted with the
 * store.
 */
#include "widgets/GaugeDescManager.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/QuorContextHelper.h"
#include "common/UserLog.h"
#include "parsers/MTConfigData.h"
#include "widgets/ColoredArea.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/GaugeSetIO.h"

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(GaugeDescManager, wxObject);

const wxString GaugeDescManager::s_gdDescFileName = wxS("GDDesc.xml");

namespace
{
// Orders records for the listings. Titles that differ only in case compare as equal, so the
// callers use a stable sort, which leaves such records in the name order of the map.
bool byTitle(const GaugeSymbolRecord& a, const GaugeSymbolRecord& b)
{
    return a.title.CmpNoCase(b.title) < 0;
}
// Leading blanks, a sign and the leading digits, as atoi reads them, held to the int range;
// text that starts with no number gives 0.
int leadingInt(const wxString& text)
{
    // For example " -12px" gives -12, "7.9" gives 7 and "px" gives 0.
    auto at = text.begin();
    while (at != text.end() && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\v' || *at == '\f' || *at == '\r'))
        ++at;
    bool negative = false;
    if (at != text.end() && (*at == '+' || *at == '-'))
    {
        negative = *at == '-';
        ++at;
    }
    long long value = 0;
    for (; at != text.end() && *at >= '0' && *at <= '9'; ++at)
    {
        value = value * 10 + static_cast<long long>(static_cast<wxChar>(*at) - '0');
        // Holding the value at 2147483648 keeps the next multiplication far from overflow however
        // many digits follow, and still leaves room for INT_MIN once negated.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    // "99999999999" arrives here as 2147483648 and becomes INT_MAX; with a minus sign it arrives
    // as -2147483648, which is INT_MIN itself.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

// Leaves the configuration data null, so isDefined is false for every symbol and the symbol
// listings stay empty. The dynamic class macro needs this constructor.
GaugeDescManager::GaugeDescManager() = default;

GaugeDescManager::GaugeDescManager(MTConfigData* configData)
    : m_configData(configData)
{
}

GaugeDescManager::~GaugeDescManager()
{
    // Whatever is still in the list is deleted, so a descriptor accepted by AddGaugeDescriptor
    // must not be deleted elsewhere while it is listed.
    for (QUORGaugeDesc* descriptor : m_descriptors)
        delete descriptor;
    for (GDDescItem* item : m_gdDescItems)
        delete item;
}

GaugeDescManager* GaugeDescManager::getInstance()
{
    // The cast also gives null when the registry holds an object of another class under this name.
    return dynamic_cast<GaugeDescManager*>(QuorContextHelper::getObject(wxS("GaugeDescManager")));
}

bool GaugeDescManager::initStores()
{
    // A theme failure is reported and returned, but the items and profile stores are still set up,
    // so false does not mean that the later steps were skipped.
    const bool themes = ThemesHelper::loadThemes();
    if (!themes)
        UserLog::logById(wxS("theme_file_error"), 1, 1);
    // Turns type names into ids: the gauge type table must be filled by now.
    loadGDDesc();
    createDiffGaugeStore();
    createColumnsGaugeStore();
    return themes;
}

namespace
{
// Appends one symbol row to a profile; rows keep the order of the calls. Both ids are 0, matching
// the id of the default profiles built below.
void addDefaultSymbol(MultiSymbolGaugeDesc& profile, const wxString& name)
{
    wxVariantHash row;
    row["id"] = wxVariant(0L);
    row["profile_id"] = wxVariant(0L);
    row["symbol_name"] = wxVariant(name);
    profile.symbols.Add(row);
}
} // namespace

void GaugeDescManager::createColumnsGaugeStore()
{
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    MultiSymbolGaugeDesc profile(props);
    addDefaultSymbol(profile, wxS("rpm"));
    addDefaultSymbol(profile, wxS("throttle"));
    // Assigning replaces an earlier store and destroys it, so a pointer taken from
    // getColsGaugeDescMgr must not be kept across a second call.
    colsGaugeDescMgr = std::make_unique<MultiSymbolGaugeDescMgr>(profile, MultiSymbolGaugeDescMgr::profileTables());
}

void GaugeDescManager::createDiffGaugeStore()
{
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    // Unlike the columns profile, this one carries a value range of its own, from 0.7 to 1.3.
    props["min_value"] = wxVariant(0.7);
    props["max_value"] = wxVariant(1.3);
    MultiSymbolGaugeDesc profile(props);
    addDefaultSymbol(profile, wxS("lambdatarget"));
    addDefaultSymbol(profile, wxS("lambda"));
    diffGaugeDescMgr = std::make_unique<MultiSymbolGaugeDescMgr>(profile, MultiSymbolGaugeDescMgr::profileTables());
}

bool GaugeDescManager::LoadDescriptors(int /*deviceKind*/)
{
    return true;
}

WidgetThemeList* GaugeDescManager::getWidgetThemes() const
{
    // The list is static in ThemesHelper and shared by every store; the caller must not delete it.
    return &ThemesHelper::s_themes;
}

GaugeGroupManagerIF* GaugeDescManager::getGroupManager() const
{
    // The conversion to the interface base needs the complete class, which is why this is defined
    // here and not in the header, where the manager is only declared.
    return m_groupManager;
}

wxString GaugeDescManager::getSymbolType(const wxString& symbolName) const
{
    // Looked up with find, since operator[] would enter an empty record for an unknown name. The
    // configuration data is not asked, so a symbol it does not define still has its type.
    const auto found = m_symbols.find(symbolName);
    return found == m_symbols.end() ? wxString() : found->second.type;
}

wxString GaugeDescManager::getSymbolTitle(const wxString& symbolName) const
{
    const auto found = m_symbols.find(symbolName);
    return found == m_symbols.end() ? wxString() : found->second.title;
}

void GaugeDescManager::setSymbolRecord(const GaugeSymbolRecord& record)
{
    m_symbols[record.name] = record;
}

bool GaugeDescManager::isDefined(const wxString& symbolName) const
{
    // The filter behind all symbol listings. With no configuration data nothing counts as defined.
    return m_configData != nullptr && m_configData->getSymbol(symbolName) != nullptr;
}

void GaugeDescManager::getKnownSymbols(std::vector<GaugeSymbolRecord>& records) const
{
    records.clear();
    for (const auto& entry : m_symbols)
    {
        if (isDefined(entry.first))
            records.push_back(entry.second);
    }
    std::stable_sort(records.begin(), records.end(), byTitle);
}

int GaugeDescManager::getSymbolGroups(wxArrayString& groups) const
{
    for (const auto& entry : m_symbols)
    {
        // Groups already in the array are not added again, and the returned count includes them. A
        // group whose symbols are all undefined is left out.
        if (isDefined(entry.first) && groups.Index(entry.second.groupName) == wxNOT_FOUND)
            groups.Add(entry.second.groupName);
    }
    return static_cast<int>(groups.size());
}

int GaugeDescManager::getSymbolsOfGroup(const wxString& groupName, std::vector<GaugeSymbolRecord>& records) const
{
    records.clear();
    for (const auto& entry : m_symbols)
    {
        if (entry.second.groupName == groupName && isDefined(entry.first))
            records.push_back(entry.second);
    }
    std::stable_sort(records.begin(), records.end(), byTitle);
    return static_cast<int>(records.size());
}

int GaugeDescManager::getSymbolsOfGroup(const wxString& groupName, std::vector<const SymbolRecord*>& records) const
{
    // Unlike the other overload this does not clear the array first. The pointers lead into the
    // map's nodes, which do not move when symbols are added; replacing a record changes what they
    // show.
    for (const auto& entry : m_symbols)
    {
        if (entry.second.groupName == groupName && isDefined(entry.first))
            records.push_back(&entry.second);
    }
    // Sorts the whole array, entries from before the call included, so those must not be null.
    std::stable_sort(records.begin(), records.end(),
                     [](const SymbolRecord* a, const SymbolRecord* b) { return byTitle(*a, *b); });
    return static_cast<int>(records.size());
}

wxArrayString GaugeDescManager::getFlagGroupTitles() const
{
    wxArrayString titles;
    const wxVariantHashArray& groups = m_flagDescs->getGroups();
    for (size_t i = 0; i < groups.GetCount(); ++i)
    {
        const wxVariantHash& group = groups[i];
        const auto title = group.find(wxS("title"));
        // A group without a title still adds an empty string, which keeps each index in step with
        // the flag store's groups.
        titles.Add(title == group.end() ? wxString() : title->second.GetString());
    }
    return titles;
}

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

int GaugeDescManager::GetGaugeSettings(const wxString& /*typeName*/, int /*gaugeId*/, wxVariantHash& /*settings*/)
{
    return 0;
}

int GaugeDescManager::SaveGaugeSettings(const wxString& /*typeName*/, int /*gaugeId*/, wxVariantHash& /*settings*/)
{
    return 0;
}

bool GaugeDescManager::SaveGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    // Finds the descriptor by address, not by name: a copy with the same name gives false.
    return std::find(m_descriptors.begin(), m_descriptors.end(), descriptor) != m_descriptors.end();
}

bool GaugeDescManager::AddGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    // On false, for a null or a name already taken, the caller keeps ownership. Names are compared
    // with regard to case.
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

short GaugeDescManager::ManageColoredArea(short code, ColoredArea* area, int /*descriptorId*/)
{
    // In memory an added area only needs an id of its own; a deleted one has nothing to undo.
    if (code == wxID_ADD && area != nullptr)
        area->id = m_nextAreaId++;
    return 0;
}

const std::vector<GDDescItem*>& GaugeDescManager::getGDDescItems()
{
    // The flag is set by any load, even a failed one, so a missing file is tried once and not on
    // every call.
    if (!m_gdDescLoaded)
        loadGDDesc();
    return m_gdDescItems;
}

void GaugeDescManager::loadGDDesc()
{
    wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + s_gdDescFileName;
    if (!wxFileName::FileExists(path))
    {
        // A fresh writable tree has no item file of its own; the shipped one serves until the
        // user puts one there.
        const wxString shipped = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" + DirHelper::getSeparator() +
                                 s_gdDescFileName;
        if (wxFileName::FileExists(shipped))
            path = shipped;
    }
    // Just one file is read; the two are not merged. When neither exists, the path in the config
    // directory is the one named in the warning.
    loadGDDesc(path);
}

bool GaugeDescManager::loadGDDesc(const wxString& path)
{
    m_gdDescLoaded = true;
    std::string bytes;
    bool read = false;
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        wxFFile file(path, "rb");
        const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
        if (length >= 0)
        {
            bytes.resize(static_cast<size_t>(length));
            // A short read counts as a failure. An empty file passes here and is turned down by
            // parseGDDesc.
            read = file.Read(bytes.data(), bytes.size()) == bytes.size();
        }
    }
    if (!read)
    {
        Logger::logMessage(Logger::LEVEL_WARNING, "GaugeDescManager::loadGDDesc() cannot read %s", path);
        return false;
    }
    if (!parseGDDesc(bytes, m_gdDescItems))
    {
        Logger::logMessage(Logger::LEVEL_WARNING, "GaugeDescManager::loadGDDesc() no descriptor items in %s", path);
        return false;
    }
    return true;
}

bool GaugeDescManager::parseGDDesc(const std::string& bytes, std::vector<GDDescItem*>& items)
{
    wxXmlDocument document;
    {
        // Bytes, not a wxString: text that is no valid UTF-8 must reach the parser unchanged.
        wxLogNull quiet;
        // The stream reads straight from the caller's bytes without copying them, so they must
        // outlive the load.
        wxMemoryInputStream input(bytes.data(), bytes.size());
        if (bytes.empty() || !document.Load(input, "UTF-8"))
            return false;
    }
    const wxXmlNode* root = document.GetRoot();
    // Every return of false comes before the first item is appended. From here on the result is
    // true, even when the root has no pages or items.
    if (root == nullptr || root->GetName() != wxS("GDDs"))
        return false;
    for (const wxXmlNode* page = root->GetChildren(); page != nullptr; page = page->GetNext())
    {
        if (page->GetType() != wxXML_ELEMENT_NODE || page->GetName() != wxS("Page"))
            continue;
        const wxString pageName = page->GetAttribute(wxS("name"));
        wxArrayInt pageTypes;
        wxString pageValid;
        // The page's list is the default for its items: with "a;b" on the page, an item without
        // the attribute gets both types, and one with an empty attribute gets none.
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
            // A missing number becomes 0 for the limits and 1 for the factor, but a factor that is
            // present and not numeric becomes 0.
            item->min = leadingInt(node->GetAttribute(wxS("min"), wxS("0")));
            item->max = leadingInt(node->GetAttribute(wxS("max"), wxS("0")));
            item->factor = leadingInt(node->GetAttribute(wxS("factor"), wxS("1")));
            items.push_back(item);
        }
    }
    return true;
}

void GaugeDescManager::GetGaugeTypesFromStr(const wxString& text, wxArrayInt& types, const wxString& separator)
{
    // Empty tokens between separators count; the one after a final separator does not.
    std::vector<wxString> tokens;
    size_t start = 0;
    while (start < text.length())
    {
        // An empty separator would be found at the start position each time and never move on, so
        // the whole text is then one token. With ";" the text "a;;b;" gives "a", "" and "b".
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
        if (id != -1)
            types.Add(id);
    }
}

void GaugeDescManager::GetTypeList(wxArrayString& types) const
{
    // Collected apart from the caller's array so that sorting leaves its earlier entries in place.
    // Descriptor types "b", "a", "b" and symbol types "c", "a" append "a", "b", "c".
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
