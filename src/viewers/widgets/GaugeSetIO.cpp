#include "viewers/widgets/GaugeSetIO.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorVersion.h"
#include "foundation/geometry/GeometryVariants.h"
#include "foundation/geometry/wxSizeEx.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/UnicodeText.h"
#include "viewers/widgets/GaugeCarrierBase.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>


std::map<int, wxString> GaugeSetIO::gaugeTypeTable;
std::map<wxString, std::map<int, wxVariant>> GaugeSetIO::defaultPropertyTable;

namespace
{
const int kExpressionGrid = 10;

struct TypeEntry
{
    int id;
    const char* name;
};

const TypeEntry kTypes[] = {
    {0, "QuorGauge"},   {1, "Digital"},         {2, "Text"},        {3, "Graph"},           {4, "Flag"},
    {5, "ArcBar"},      {6, "table"},           {7, "MultiGraph"},  {8, "Differ"},          {9, "table3d"},
    {10, "ExpressionGrid"}, {11, "Compass"},    {12, "GPS route"},  {13, "ColumnsGauge"},   {14, "UserConfigGauge"},
    {15, "CustomValue"}, {50, "GraphHWA"},      {51, "table3dhwa"},
};
} // namespace

void GaugeSetIO::registerGaugeTypes()
{
    for (const TypeEntry& entry : kTypes)
        gaugeTypeTable[entry.id] = wxString::FromAscii(entry.name);
}

void GaugeSetIO::registerDefaultProperties()
{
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

wxVariant GaugeSetIO::getDefaultProperty(const wxString& key, int typeId)
{
    const auto values = defaultPropertyTable.find(key);
    if (values == defaultPropertyTable.end())
        return wxVariant();
    const auto own = values->second.find(typeId);
    if (own != values->second.end())
        return own->second;
    return values->second[-1];
}

void GaugeSetIO::applyNewGaugeDefaults(GaugeProperties& record)
{
    // Through the name, so that an id no type has finds the defaults of every other type.
    const int type = typeIdFromName(typeName(record.type));
    const wxVariant symbol = getDefaultProperty(wxS("symbol"), type);
    if (!symbol.IsNull() && (record.name == GaugeProperties().name || type == kExpressionGrid))
        record.name = symbol.GetString();
    const wxVariant descriptor = getDefaultProperty(wxS("descriptor"), type);
    if (!descriptor.IsNull() && record.descriptor.empty())
        record.descriptor = descriptor.GetString();
    const wxVariant size = getDefaultProperty(wxS("size"), type);
    if (!size.IsNull() && record.width == -1 && record.height == -1)
    {
        const wxVariant ratio = getDefaultProperty(wxS("sideratio"), type);
        const wxSizeEx defaults = wxSizeExFromVariant(size);
        record.width = defaults.GetWidth();
        record.height = ratio.IsNull() ? defaults.GetHeight()
                                       : static_cast<int>(defaults.GetHeight() * ratio.GetDouble());
    }
}

namespace
{
const char* const kGaugeSetRoot = "GaugeSet";

// A decimal number as atoi reads one (blanks, a sign, the leading digits), held to the int
// range instead of overflowing; 0 for a missing attribute or one without digits.
int gaugeSetNumber(const wxXmlNode* node, const char* name)
{
    const wxString text = node->GetAttribute(name, wxString());
    size_t at = 0;
    while (at < text.length() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    bool negative = false;
    if (at < text.length() && (text[at] == '+' || text[at] == '-'))
    {
        negative = text[at] == '-';
        ++at;
    }
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        value = value * 10 + (static_cast<int>(text[at].GetValue()) - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

// False, quietly, for a text that is no XML or whose root is not exactly "GaugeSet".
bool loadGaugeSet(const wxString& text, wxXmlDocument& document, const wxString& name, wxString* reason = nullptr)
{
    wxString why;
    // Another program's clipboard text can hold values that UTF-8 cannot carry.
    const bool encodable = UnicodeText::isEncodable(text);
    const wxScopedCharBuffer utf8 = encodable ? text.utf8_str() : wxScopedCharBuffer();
    if (!encodable)
        why = "it holds characters that are no text";
    else if (utf8.length() == 0)
        why = "it is empty";
    else
    {
        // A text that is no XML is an answer here, not a message box.
        wxLogNull quiet;
        if (!BoundedXmlReader::loadBytes(document, utf8.data(), utf8.length(), name, GaugeSetIO::kMaxGaugeSetBytes,
                                         "UTF-8", wxXMLDOC_NONE, &why))
        {
            if (why.empty())
                why = "it is no well-formed XML";
        }
        else if (document.GetRoot() == nullptr || document.GetRoot()->GetName() != kGaugeSetRoot)
            why = "it holds no gauge set";
    }
    if (reason != nullptr)
        *reason = why;
    return why.empty();
}

GaugeProperties readGaugeRecord(const wxXmlNode* node, const wxString& groupName)
{
    GaugeProperties properties;
    wxString type = node->GetAttribute("type", wxString());
    Logger::logMessage(0, "import: gtype=%s", type);
    // Tables of every kind come back as the 2-D table.
    if (type.StartsWith("table"))
        type = "table";
    properties.type = GaugeSetIO::typeIdFromName(type);
    properties.name = node->GetAttribute("name", wxString());
    properties.descriptor = node->GetAttribute("descriptor", wxString());
    properties.theme = node->GetAttribute("theme", wxString());
    properties.x = gaugeSetNumber(node, "x");
    properties.y = gaugeSetNumber(node, "y");
    properties.width = gaugeSetNumber(node, "width");
    properties.height = gaugeSetNumber(node, "height");
    properties.groupName = groupName;
    Logger::logMessage(0, "importing gauge: %s", type);
    return properties;
}

void addGaugeAttributes(wxXmlNode* node, const GaugeProperties& record)
{
    node->AddAttribute("type", GaugeSetIO::typeName(record.type));
    node->AddAttribute("name", record.name);
    node->AddAttribute("descriptor", record.descriptor);
    node->AddAttribute("theme", record.theme);
    node->AddAttribute("x", wxString::Format("%i", record.x));
    node->AddAttribute("y", wxString::Format("%i", record.y));
    node->AddAttribute("width", wxString::Format("%i", record.width));
    node->AddAttribute("height", wxString::Format("%i", record.height));
}

// The document's UTF-8 bytes, declaration first, one space of indent per level.
wxMemoryBuffer gaugeSetBytes(const GaugePropertiesArray& gauges)
{
    wxXmlDocument document;
    document.SetVersion("1.0");
    document.SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kGaugeSetRoot);
    root->AddAttribute("program", wxString::Format("%s %s.%s.%s", QuorVersion::kProductName, QuorVersion::kYear,
                                                   QuorVersion::kMonth, QuorVersion::kDay));
    root->AddAttribute("ver_major", wxString::Format("%u", QuorVersion::kMajor));
    root->AddAttribute("ver_minor", wxString::Format("%u", QuorVersion::kMinor));
    root->AddAttribute("ver_build", wxString::Format("%u", QuorVersion::kBuild));
    root->AddAttribute("exporting_time", wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S"));
    document.SetRoot(root);
    // Each record goes in front of the ones before it: the last record is the first element.
    for (size_t i = 0; i < gauges.GetCount(); ++i)
    {
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "Gauge");
        addGaugeAttributes(node, gauges[i]);
        if (root->GetChildren() == nullptr)
            root->AddChild(node);
        else
            root->InsertChild(node, root->GetChildren());
    }
    wxMemoryOutputStream output;
    document.Save(output, 1);
    wxMemoryBuffer bytes;
    const size_t length = output.GetLength();
    output.CopyTo(bytes.GetWriteBuf(length), length);
    bytes.UngetWriteBuf(length);
    return bytes;
}
} // namespace

wxString GaugeSetIO::exportGaugeSet(const GaugePropertiesArray& gauges)
{
    const wxMemoryBuffer bytes = gaugeSetBytes(gauges);
    return wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());
}

bool GaugeSetIO::exportGaugeSetFile(const GaugePropertiesArray& gauges, const wxString& path)
{
    const wxMemoryBuffer bytes = gaugeSetBytes(gauges);
    wxString reason;
    if (FileHelper::writeAtomically(path, bytes.GetData(), bytes.GetDataLen(), &reason))
        return true;
    Logger::logMessage(0, "GaugeSetIO::exportGaugeSetFile %s", reason);
    return false;
}

bool GaugeSetIO::isGaugeSet(const wxString& text)
{
    wxXmlDocument document;
    return loadGaugeSet(text, document, "the gauge set on the clipboard");
}

bool GaugeSetIO::importGaugeSet(const wxString& text, GaugeGroupManager* manager, GaugeCarrierBase* carrier,
                                const wxString& name, const std::function<void(std::vector<GaugeProperties>&)>& arrange,
                                wxString* reason)
{
    if (manager == nullptr || carrier == nullptr)
        return false;
    wxXmlDocument document;
    if (!loadGaugeSet(text, document, name, reason))
        return false;
    const wxString groupName = manager->groupNameOfCarrier(carrier);
    if (groupName.empty())
    {
        if (reason != nullptr)
            *reason = "the page belongs to no gauge group";
        return false;
    }
    std::vector<GaugeProperties> records;
    for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr; node = node->GetNext())
    {
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        GaugeProperties properties = readGaugeRecord(node, groupName);
        // A row of no known type could never be shown, only carried along.
        if (properties.type == -1)
        {
            Logger::logMessage(0, "import: unknown gauge type skipped: %s", node->GetAttribute("type", wxString()));
            continue;
        }
        records.push_back(properties);
    }
    if (arrange)
        arrange(records);
    const bool floating = carrier->getCarrierOptionA();
    manager->beginTransaction();
    try
    {
        for (GaugeProperties& properties : records)
            if (manager->insertGaugeRecord(properties))
                manager->insertGauge(properties, carrier, floating, nullptr, nullptr);
    }
    catch (...)
    {
        // Nothing of a failed import stays half stored.
        manager->rollbackTransaction();
        throw;
    }
    manager->commitTransaction();
    return true;
}

bool GaugeSetIO::importGaugeSetFile(const wxString& path, GaugeGroupManager* manager, GaugeCarrierBase* carrier,
                                    wxString* reason)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
        {
            if (reason != nullptr)
                *reason = "it cannot be opened";
            return false;
        }
    }
    if (!BoundedXmlReader::sizeWithin(path, static_cast<size_t>(std::max<wxFileOffset>(file.Length(), 0)),
                                      kMaxGaugeSetBytes, reason))
        return false;
    // UTF-8, or what a leading byte-order mark names; the converter drops the mark.
    wxString text;
    if (!file.ReadAll(&text, CheckedTextConv(CheckedTextConv::Mode::Auto)))
    {
        if (reason != nullptr)
            *reason = "it cannot be read";
        return false;
    }
    return importGaugeSet(text, manager, carrier, path, {}, reason);
}
