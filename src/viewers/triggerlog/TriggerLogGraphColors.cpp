/*
 * Keeps the one shared look of the trigger-log graph in static members and moves it between a
 * built-in table, memory and an XML file. setDefaults rebuilds everything, and load then
 * overwrites just what a file names, so the defaults have to be in place first. save writes the
 * three colours and the traces listed in eventIds, a list that load does not extend. The helpers
 * convert colours, ids and offsets to and from text, so that a bad entry does not fail the whole
 * load.
 */
#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <cmath>

// Unset until setDefaults or load assigns them. The maps and eventIds likewise start empty, and a
// save in that state writes no event elements.
wxColour TriggerLogGraphColors::backgroundColor;
wxColour TriggerLogGraphColors::scopeColor;
wxColour TriggerLogGraphColors::textColor;
std::map<int, wxString> TriggerLogGraphColors::eventNames;
std::map<int, wxColour> TriggerLogGraphColors::eventColors;
std::map<int, double> TriggerLogGraphColors::eventOffsets;
std::vector<int> TriggerLogGraphColors::eventIds;

namespace
{
struct DefaultTrace
{
    int id;
    const char* name;
    unsigned char red, green, blue, alpha;
};

// Row order becomes the order of eventIds. Rows 16, 32 and 64 have alpha 0, which is fully
// transparent, and isListedTrace keeps them out of that list.
const DefaultTrace kDefaultTraces[] = {
    {1, "Primary trigger", 19, 58, 193, 180},    {2, "Secondary trigger", 255, 255, 255, 180},
    {3, "Camshaft exhaust", 255, 0, 0, 180},     {4, "trigger Nr.4", 0, 255, 0, 180},
    {5, "trigger Nr.5", 0, 0, 255, 180},         {6, "road speed", 255, 255, 0, 180},
    {7, "road speed2", 128, 0, 255, 180},        {8, "Spark Event", 255, 0, 255, 180},
    {9, "trigger Nr.9", 64, 64, 64, 180},        {10, "trigger Nr.10", 255, 128, 64, 180},
    {11, "trigger Nr.11", 128, 255, 128, 180},   {12, "trigger Nr.12", 100, 100, 200, 180},
    {13, "trigger Nr.13", 205, 66, 105, 180},    {14, "trigger Nr.14", 54, 0, 34, 180},
    {15, "trigger Nr.15", 75, 34, 88, 180},      {16, "eeprom read", 0, 0, 0, 0},
    {32, "realtime", 0, 0, 0, 0},                {64, "data+timestamp", 0, 0, 0, 0},
};

// The special frames keep their look but are not offered for editing.
bool isListedTrace(int id)
{
    return id >= 1 && id <= 15;
}

// The colour 19, 58, 193 becomes "#133ac1". Alpha is not written, so a trace with the default 180
// comes back fully opaque after a save and a load.
wxString traceColourText(const wxColour& colour)
{
    // An unset colour stays unset when the file is read back.
    if (!colour.IsOk())
        return wxEmptyString;
    return wxString::Format("#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
}

// Opaque whatever the text said; unset when it is no colour. Colour names need the colour
// database, which only a running toolkit has.
wxColour traceColourFromText(const wxString& text)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (!trimmed.StartsWith("#") && !trimmed.StartsWith("rgb") && !wxTheColourDatabase)
        return wxColour();
    wxColour colour;
    if (!colour.Set(trimmed))
        return wxColour();
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), wxALPHA_OPAQUE);
}

// -1 is refused because readTraceEvent uses it for a missing id attribute. The range is checked
// before the cast, as long can be wider than int, and id stays untouched on failure.
bool parseTraceId(const wxString& text, int& id)
{
    long value = 0;
    if (!text.ToLong(&value) || value < INT_MIN || value > INT_MAX || value == -1)
        return false;
    id = static_cast<int>(value);
    return true;
}

// An accepted entry replaces colour and name, but the offset only when its attribute is present.
// An id outside eventIds lands in the maps too, yet save does not write it.
void readTraceEvent(const wxXmlNode* node)
{
    int id = -1;
    if (!parseTraceId(node->GetAttribute("id", "-1"), id))
        return;
    TriggerLogGraphColors::eventColors[id] = traceColourFromText(node->GetNodeContent());
    wxString offset;
    if (node->GetAttribute("voffset", &offset))
    {
        double value = 0;
        // Text such as "inf" can parse as a number, hence the finite check. ToCDouble expects a
        // point as decimal separator whatever the locale.
        if (!offset.ToCDouble(&value) || !std::isfinite(value))
            value = 0;
        TriggerLogGraphColors::eventOffsets[id] = value;
    }
    // Without a name attribute, trace 7 changes from "road speed2" to "trigger Nr.7".
    wxString name;
    TriggerLogGraphColors::eventNames[id] =
        node->GetAttribute("name", &name) ? name : wxString::Format("trigger Nr.%d", id);
}

wxXmlNode* colourTextElement(const wxString& name, const wxString& text)
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, text));
    return element;
}
}

void TriggerLogGraphColors::setDefaults()
{
    eventNames.clear();
    eventColors.clear();
    eventOffsets.clear();
    eventIds.clear();
    for (const DefaultTrace& trace : kDefaultTraces)
    {
        eventNames[trace.id] = trace.name;
        eventColors[trace.id] = wxColour(trace.red, trace.green, trace.blue, trace.alpha);
        eventOffsets[trace.id] = 0;
        if (isListedTrace(trace.id))
            eventIds.push_back(trace.id);
    }
    backgroundColor = wxColour(231, 218, 190, 255);
    scopeColor = wxColour(132, 194, 251, 180);
    textColor = wxColour(0, 0, 0, 255);
}

void TriggerLogGraphColors::load(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return;
    wxXmlDocument document;
    {
        // A broken file is as good as none; no box about it.
        wxLogNull quiet;
        if (!BoundedXmlReader::loadFile(document, path, kMaxFileBytes))
            return;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "colors")
        return;
    for (const wxXmlNode* node = root->GetChildren(); node; node = node->GetNext())
    {
        // Passes over the comment that save writes and any text between elements. When an element
        // is repeated, the last one wins.
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = node->GetName();
        if (name == "background")
            backgroundColor = traceColourFromText(node->GetNodeContent());
        else if (name == "scope")
            scopeColor = traceColourFromText(node->GetNodeContent());
        else if (name == "textcolor")
            textColor = traceColourFromText(node->GetNodeContent());
        else if (name == "event")
            readTraceEvent(node);
    }
}

bool TriggerLogGraphColors::save(const wxString& path)
{
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "colors");
    document.SetRoot(root);
    root->AddChild(new wxXmlNode(wxXML_COMMENT_NODE, wxEmptyString, "QuorTune TriggerLogGraph color settings"));
    root->AddChild(colourTextElement("background", traceColourText(backgroundColor)));
    root->AddChild(colourTextElement("scope", traceColourText(scopeColor)));
    root->AddChild(colourTextElement("textcolor", traceColourText(textColor)));
    for (int id : eventIds)
    {
        // A listed id without a name is left out of the file, while a missing colour is written as
        // unset and a missing offset as 0.
        const auto name = eventNames.find(id);
        if (name == eventNames.end())
            continue;
        const auto colour = eventColors.find(id);
        const auto offset = eventOffsets.find(id);
        auto* event = colourTextElement("event", traceColourText(colour == eventColors.end() ? wxColour() : colour->second));
        event->AddAttribute("id", wxString::Format("%d", id));
        event->AddAttribute("name", name->second);
        // Offsets are rounded to whole numbers, 2.6 to "3", which also leaves no decimal separator
        // for the locale to change.
        event->AddAttribute("voffset",
                            wxString::Format("%.0f", offset == eventOffsets.end() ? 0.0 : offset->second));
        root->AddChild(event);
    }

    // The document is built in memory first, so a failure here returns before the file on disk is
    // touched.
    wxMemoryOutputStream out;
    if (!document.Save(out, 1))
        return false;
    wxMemoryBuffer bytes;
    const size_t length = out.GetLength();
    out.CopyTo(bytes.GetWriteBuf(length), length);
    // Sets the buffer's used length; without it GetDataLen would not count the bytes just copied
    // in.
    bytes.UngetWriteBuf(length);
    wxString reason;
    if (FileHelper::writeAtomically(path, bytes.GetData(), bytes.GetDataLen(), &reason))
        return true;
    Logger::logMessage(0, "TriggerLogGraphColors::save() %s", reason);
    return false;
}
