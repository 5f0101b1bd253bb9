/*
 * Translates gauge types between id and name, supplies defaults per type and imports gauge sets
 * from XML. The two register methods fill the static tables that the lookups read, so they must
 * run first; until then every type name gives -1 and every default is null. An import parses the
 * text, finds the carrier's group, then stores and builds the gauges one by one inside a manager
 * transaction. applyNewGaugeDefaults is a separate step that the import does not call, so imported
 * gauges keep what their attributes say.
 */
#include "widgets/GaugeSetIO.h"

#include "common/GeometryVariants.h"
#include "common/Logger.h"
#include "common/wxSizeEx.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/GaugeProperties.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>


std::map<int, wxString> GaugeSetIO::gaugeTypeTable;
std::map<wxString, std::map<int, wxVariant>> GaugeSetIO::defaultPropertyTable;

namespace
{
// Must stay equal to the id of "ExpressionGrid" in kTypes.
const int kExpressionGrid = 10;

struct TypeEntry
{
    int id;
    const char* name;
};

// The names are matched letter by letter against stored texts, so a changed spelling makes
// existing records resolve to -1. The ids have a gap between 15 and 50.
const TypeEntry kTypes[] = {
    {0, "QuorGauge"},   {1, "Digital"},         {2, "Text"},        {3, "Graph"},           {4, "Flag"},
    {5, "ArcBar"},      {6, "table"},           {7, "MultiGraph"},  {8, "Differ"},          {9, "table3d"},
    {10, "ExpressionGrid"}, {11, "Compass"},    {12, "GPS route"},  {13, "ColumnsGauge"},   {14, "UserConfigGauge"},
    {15, "CustomValue"}, {50, "GraphHWA"},      {51, "table3dhwa"},
};
} // namespace

void GaugeSetIO::registerGaugeTypes()
{
    // Entries are assigned by id, so a second call writes the same values again and adds no
    // duplicates.
    for (const TypeEntry& entry : kTypes)
        gaugeTypeTable[entry.id] = wxString::FromAscii(entry.name);
}

void GaugeSetIO::registerDefaultProperties()
{
    // A type without an entry of its own uses the one under -1: type 4 starts with "isRunning",
    // while type 1 has no entry and gets "rpm".
    std::map<int, wxVariant>& symbol = defaultPropertyTable[wxS("symbol")];
    symbol[4] = wxString(wxS("isRunning"));
    symbol[8] = wxString(wxS("lambda"));
    symbol[10] = wxString(wxS("BoostTarget"));
    symbol[11] = wxString(wxS("course"));
    symbol[12] = wxString(wxS("latitudeDec"));
    symbol[-1] = wxString(wxS("rpm"));

    std::map<int, wxVariant>& descriptor = defaultPropertyTable[wxS("descriptor")];
    descriptor[7] = wxString(wxS("1"));
    descriptor[8] = wxString(wxS("1"));
    descriptor[13] = wxString(wxS("1"));
    descriptor[-1] = wxString(wxS("defaultdesc"));

    std::map<int, wxVariant>& size = defaultPropertyTable[wxS("size")];
    size[5] = wxSizeExToVariant(wxSizeEx(300, 100));
    size[7] = wxSizeExToVariant(wxSizeEx(700, 550));
    size[13] = wxSizeExToVariant(wxSizeEx(50, 400));
    size[-1] = wxSizeExToVariant(wxSizeEx(200, 200));

    // Factor applied to the default height only. Type 4 has no size of its own, so it takes 200 by
    // 200 and ends as 200 wide and 200 * 0.25 = 50 high.
    std::map<int, wxVariant>& sideRatio = defaultPropertyTable[wxS("sideratio")];
    sideRatio[4] = 0.25;
    sideRatio[8] = 0.25;
    sideRatio[-1] = 1.0;
}

int GaugeSetIO::typeIdFromName(const wxString& name)
{
    for (const auto& entry : gaugeTypeTable)
    {
        if (entry.second == name)
            return entry.first;
    }
    return -1;
}

wxString GaugeSetIO::typeName(int typeId)
{
    const auto found = gaugeTypeTable.find(typeId);
    return found == gaugeTypeTable.end() ? wxString() : found->second;
}

// Looks for the type's own value first and then for the shared one; an unknown type id, such as -1
// itself, ends at the shared value too.
wxVariant GaugeSetIO::getDefaultProperty(const wxString& key, int typeId)
{
    const auto values = defaultPropertyTable.find(key);
    if (values == defaultPropertyTable.end())
        return wxVariant();
    const auto own = values->second.find(typeId);
    if (own != values->second.end())
        return own->second;
    // The index operator would add a null entry if a property had no -1 value; the four properties
    // registered above each have one.
    return values->second[-1];
}

void GaugeSetIO::applyNewGaugeDefaults(GaugeProperties& record)
{
    // Through the name, so that an id no type has finds the defaults of every other type.
    const int type = typeIdFromName(typeName(record.type));
    const wxVariant symbol = getDefaultProperty(wxS("symbol"), type);
    // A name equal to that of a fresh record counts as not chosen. A type 4 gauge deliberately set
    // to "rpm" therefore also becomes "isRunning".
    if (!symbol.IsNull() && (record.name == GaugeProperties().name || type == kExpressionGrid))
        record.name = symbol.GetString();
    const wxVariant descriptor = getDefaultProperty(wxS("descriptor"), type);
    if (!descriptor.IsNull() && record.descriptor.empty())
        record.descriptor = descriptor.GetString();
    const wxVariant size = getDefaultProperty(wxS("size"), type);
    // Both sides must be unset: a record with width 120 and height -1 keeps exactly these values.
    if (!size.IsNull() && record.width == -1 && record.height == -1)
    {
        const wxVariant ratio = getDefaultProperty(wxS("sideratio"), type);
        const wxSizeEx defaults = wxSizeExFromVariant(size);
        record.width = defaults.GetWidth();
        // The cast cuts off any fraction of the scaled height.
        record.height = ratio.IsNull() ? defaults.GetHeight()
                                       : static_cast<int>(defaults.GetHeight() * ratio.GetDouble());
    }
}

namespace
{
// Reads a whole-number attribute. A missing or empty one, or text with a tail such as "12px",
// gives -1, which is also the record's mark for an unset value.
int gaugeSetNumber(const wxXmlNode* node, const char* name)
{
    long value = -1;
    if (!node->GetAttribute(name, wxString()).ToLong(&value))
        return -1;
    return static_cast<int>(value);
}
} // namespace

bool GaugeSetIO::insertFromText(const wxString& text, GaugeGroupManager* manager, GaugeCarrierBase* carrier)
{
    if (manager == nullptr || carrier == nullptr)
        return false;
    // The stream reads straight from this buffer without copying it, so the buffer must live until
    // the document is loaded.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream input(utf8.data(), utf8.length());
    wxXmlDocument document;
    {
        // A text that is no XML is an answer here, not a message box.
        wxLogNull quiet;
        if (utf8.length() == 0 || !document.Load(input, "UTF-8") || document.GetRoot() == nullptr ||
            document.GetRoot()->GetName() != "GaugeSet")
            return false;
    }
    // Settled before the transaction begins, so this refusal has nothing to roll back.
    const wxString groupName = manager->groupNameOfCarrier(carrier);
    if (groupName.empty())
        return false;
    manager->beginTransaction();
    try
    {
        for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr; node = node->GetNext())
        {
            // Skips white space and comments between the gauges. Element names are not looked at:
            // any element under the root is taken as a gauge.
            if (node->GetType() != wxXML_ELEMENT_NODE)
                continue;
            GaugeProperties properties;
            properties.groupName = groupName;
            wxString type = node->GetAttribute("type", wxString());
            // Every name that begins with "table" is reduced to it, so "table3d" and "table3dhwa"
            // are imported as type 6.
            if (type.StartsWith("table"))
                type = "table";
            Logger::logMessage(0, "import: gtype=" + type);
            Logger::logMessage(0, "importing gauge: " + type);
            properties.type = typeIdFromName(type);
            properties.name = node->GetAttribute("name", wxString());
            properties.descriptor = node->GetAttribute("descriptor", wxString());
            properties.theme = node->GetAttribute("theme", wxString());
            properties.x = gaugeSetNumber(node, "x");
            properties.y = gaugeSetNumber(node, "y");
            properties.width = gaugeSetNumber(node, "width");
            properties.height = gaugeSetNumber(node, "height");
            // A gauge is built in the carrier only if its row was stored; otherwise it is passed
            // over and the loop goes on to the next one.
            if (manager->insertGaugeRecord(properties))
                manager->insertGauge(properties, carrier, false, nullptr, nullptr);
        }
    }
    catch (...)
    {
        // Takes back the rows of the whole import, then lets the caller see the original
        // exception.
        manager->rollbackTransaction();
        throw;
    }
    manager->commitTransaction();
    return true;
}

bool GaugeSetIO::importFile(const wxString& path, GaugeGroupManager* manager, GaugeCarrierBase* carrier)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return false;
    }
    wxString text;
    // wxConvAuto chooses the encoding from a byte order mark if there is one. insertFromText
    // encodes the text as UTF-8 again before parsing.
    if (!file.ReadAll(&text, wxConvAuto()))
        return false;
    return insertFromText(text, manager, carrier);
}
