#include "widgets/GaugeDescManager.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/QuorContextHelper.h"
#include "common/UserLog.h"
#include "parsers/MTConfigData.h"
#include "widgets/ColoredArea.h"
#include "widgets/GaugeGroupManager.h"

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(GaugeDescManager, wxObject);

const wxString GaugeDescManager::s_descriptorItemsFileName = wxS("GDDesc.xml");

namespace
{
bool byTitle(const GaugeSymbolRecord& a, const GaugeSymbolRecord& b)
{
    return a.title.CmpNoCase(b.title) < 0;
}
// A whole decimal integer in the int range, or the default (logged).
int readInt(const wxXmlNode* node, const char* attribute, int fallback)
{
    wxString text;
    if (!node->GetAttribute(wxString::FromAscii(attribute), &text))
        return fallback;
    long value = 0;
    if (!text.Trim(true).Trim(false).ToLong(&value) || value < INT_MIN || value > INT_MAX)
    {
        Logger::log(Logger::LEVEL_WARNING, wxString::Format("GaugeDescManager::parseDescriptorItems() %s=\"%s\" of \"%s\" "
                                                            "is no whole number, taking %d",
                                                            attribute, text, node->GetAttribute("name"), fallback));
        return fallback;
    }
    return static_cast<int>(value);
}

// Gauge type numbers separated by ";"; what is no number is logged and left out.
void readTypes(const wxString& text, const wxString& owner, wxArrayInt& types)
{
    wxStringTokenizer tokens(text, wxS(";"), wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        wxString token = tokens.GetNextToken().Trim(true).Trim(false);
        long type = 0;
        if (token.ToLong(&type) && type >= INT_MIN && type <= INT_MAX)
            types.Add(static_cast<int>(type));
        else
            Logger::log(Logger::LEVEL_WARNING, wxString::Format("GaugeDescManager::parseDescriptorItems() \"%s\" in the valid "
                                                                "types of \"%s\" is no gauge type", token, owner));
    }
}
} // namespace

GaugeDescManager::GaugeDescManager() = default;

GaugeDescManager::GaugeDescManager(MTConfigData* configData)
    : m_configData(configData)
{
}

GaugeDescManager::~GaugeDescManager()
{
    for (QUORGaugeDesc* descriptor : m_descriptors)
        delete descriptor;
    for (DescriptorItem* item : m_descriptorItems)
        delete item;
}

GaugeDescManager* GaugeDescManager::getInstance()
{
    return dynamic_cast<GaugeDescManager*>(QuorContextHelper::getObject(wxS("GaugeDescManager")));
}

bool GaugeDescManager::initStores()
{
    if (ThemesHelper::loadThemes())
        return true;
    UserLog::logById(wxS("theme_file_error"), 1, 1);
    return false;
}

bool GaugeDescManager::LoadDescriptors(int /*deviceKind*/)
{
    return true;
}

WidgetThemeList* GaugeDescManager::getWidgetThemes() const
{
    return &ThemesHelper::s_themes;
}

GaugeGroupManagerIF* GaugeDescManager::getGroupManager() const
{
    return m_groupManager;
}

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

void GaugeDescManager::setSymbolRecord(const GaugeSymbolRecord& record)
{
    m_symbols[record.name] = record;
}

bool GaugeDescManager::isDefined(const wxString& symbolName) const
{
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
    for (const auto& entry : m_symbols)
    {
        if (entry.second.groupName == groupName && isDefined(entry.first))
            records.push_back(&entry.second);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const SymbolRecord* a, const SymbolRecord* b) { return byTitle(*a, *b); });
    return static_cast<int>(records.size());
}

wxArrayString GaugeDescManager::getFlagGroupTitles() const
{
    wxArrayString titles;
    for (const wxVariantHash& group : m_flagDescs->getGroups())
    {
        const auto title = group.find(wxS("title"));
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
    return std::find(m_descriptors.begin(), m_descriptors.end(), descriptor) != m_descriptors.end();
}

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

short GaugeDescManager::ManageColoredArea(short code, ColoredArea* area, int /*descriptorId*/)
{
    // In memory an added area only needs an id of its own; a deleted one has nothing to undo.
    if (code == wxID_ADD && area != nullptr)
        area->id = m_nextAreaId++;
    return 0;
}

const std::vector<DescriptorItem*>& GaugeDescManager::getDescriptorItems()
{
    if (!m_descriptorItemsLoaded)
        loadDescriptorItems(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + s_descriptorItemsFileName);
    return m_descriptorItems;
}

bool GaugeDescManager::loadDescriptorItems(const wxString& path)
{
    m_descriptorItemsLoaded = true;
    for (DescriptorItem* item : m_descriptorItems)
        delete item;
    m_descriptorItems.clear();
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
            read = file.Read(bytes.data(), bytes.size()) == bytes.size();
        }
    }
    if (!read)
    {
        Logger::log(Logger::LEVEL_WARNING, "GaugeDescManager::loadDescriptorItems() cannot read " + path);
        return false;
    }
    if (!parseDescriptorItems(bytes, m_descriptorItems))
    {
        Logger::log(Logger::LEVEL_WARNING, "GaugeDescManager::loadDescriptorItems() no descriptor items in " + path);
        return false;
    }
    return true;
}

bool GaugeDescManager::parseDescriptorItems(const std::string& bytes, std::vector<DescriptorItem*>& items)
{
    wxXmlDocument document;
    {
        // Bytes, not a wxString: text that is no valid UTF-8 must reach the parser unchanged.
        wxLogNull quiet;
        wxMemoryInputStream input(bytes.data(), bytes.size());
        if (bytes.empty() || !document.Load(input, "UTF-8"))
            return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != wxS("GDDs"))
        return false;
    for (const wxXmlNode* page = root->GetChildren(); page != nullptr; page = page->GetNext())
    {
        if (page->GetType() != wxXML_ELEMENT_NODE || page->GetName() != wxS("Page"))
            continue;
        const wxString pageName = page->GetAttribute(wxS("name"));
        wxArrayInt pageTypes;
        readTypes(page->GetAttribute(wxS("valid")), pageName, pageTypes);
        for (const wxXmlNode* node = page->GetChildren(); node != nullptr; node = node->GetNext())
        {
            if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != wxS("DescriptorItem"))
                continue;
            auto* item = new DescriptorItem;
            item->key = node->GetAttribute(wxS("name"));
            item->title = node->GetAttribute(wxS("title"));
            item->min = readInt(node, "min", 0);
            item->max = readInt(node, "max", 0);
            item->factor = readInt(node, "factor", 1);
            item->page = pageName;
            item->kind = node->GetAttribute(wxS("type"), wxS("slider"));
            wxString valid;
            if (node->GetAttribute(wxS("valid"), &valid) && !valid.Trim(true).Trim(false).empty())
                readTypes(valid, item->key, item->validTypes);
            else
                item->validTypes = pageTypes;
            items.push_back(item);
        }
    }
    return true;
}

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
