#include "tools/projectfiles/Project.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/XmlHelper.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// Leading blanks and a sign allowed, the leading digits count, no digits read as 0.
long decimal(const wxString& text)
{
    return std::strtol(text.utf8_str(), nullptr, 10);
}

bool flag(const wxXmlNode* node, const char* name, const char* absent)
{
    return decimal(node->GetAttribute(name, absent)) != 0;
}

bool isItemElement(const wxXmlNode* node)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE;
}

wxXmlNode* nameMatch(wxXmlNode* node, const wxString& name)
{
    wxString value;
    return isItemElement(node) && node->GetAttribute("name", &value) && value == name ? node : nullptr;
}

wxString separator()
{
    return wxString(wxFileName::GetPathSeparator());
}

// Visits the elements one level inside each section of the project file, in file order, until
// the visitor gives a node; that node, or null.
template <typename Visit>
wxXmlNode* visitSectionItems(wxXmlNode* root, Visit visit)
{
    for (wxXmlNode* section = root->GetChildren(); section; section = section->GetNext())
    {
        if (!isItemElement(section))
            continue;
        for (wxXmlNode* child = section->GetChildren(); child; child = child->GetNext())
        {
            if (!isItemElement(child))
                continue;
            if (wxXmlNode* found = visit(child))
                return found;
        }
    }
    return nullptr;
}
}

wxString Project::checkFile(const wxString& path)
{
    const wxULongLong size = wxFileName::FileExists(path) ? wxFileName::GetSize(path) : wxInvalidSize;
    if (size == wxInvalidSize)
        return "it cannot be read";
    if (size.GetValue() > kMaxFileBytes)
        return wxString::Format("it is %s bytes long, more than the %zu a project file may have", size.ToString(),
                                kMaxFileBytes);
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return "it cannot be read";
    }
    // Where the scan is: in text (CDATA included), in a tag (and its quote), in a comment or
    // a processing instruction, whose ends are "-->" and "?>".
    enum Place
    {
        TEXT,
        TAG,
        COMMENT,
        INSTRUCTION,
        CDATA
    };
    Place place = TEXT;
    char quote = 0;
    // Elements open around the byte read, as the tree reader would nest them.
    size_t depth = 0;
    bool tagFirst = false;
    bool closingTag = false;
    bool elementTag = false;
    // The last bytes seen, for the two- and three-byte ends and starts.
    char previous[16] = {};
    size_t line = 1;
    size_t lineLength = 0;
    size_t textLength = 0;
    size_t textLine = 1;
    bool afterCr = false;
    // The last byte read ends a line; the root element was closed.
    bool afterBreak = false;
    bool rootClosed = false;
    size_t taken = 0;
    const size_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> chunk(new char[kChunk]);
    const auto endsWith = [&previous](const char* text) {
        const size_t n = std::strlen(text);
        return std::memcmp(previous + sizeof previous - n, text, n) == 0;
    };
    for (;;)
    {
        const size_t got = file.Read(chunk.get(), kChunk);
        if (got == 0)
            break;
        taken += got;
        // The file may have grown since its size was taken.
        if (taken > kMaxFileBytes)
            return wxString::Format("it is more than the %zu bytes a project file may have", kMaxFileBytes);
        for (size_t i = 0; i < got; ++i)
        {
            const char c = chunk[i];
            std::memmove(previous, previous + 1, sizeof previous - 1);
            previous[sizeof previous - 1] = c;
            afterBreak = c == '\n' || c == '\r';
            if (c == '\n' || c == '\r')
            {
                if (c == '\r' || !afterCr)
                    ++line;
                afterCr = c == '\r';
                lineLength = 0;
            }
            else
            {
                afterCr = false;
                if (++lineLength > kMaxLineBytes)
                    return wxString::Format("line %zu is longer than %zu characters, more than a project file's "
                                            "lines take",
                                            line, kMaxLineBytes);
            }
            switch (place)
            {
            case TEXT:
            case CDATA:
                if (place == TEXT && c == '<')
                {
                    place = TAG;
                    tagFirst = true;
                    break;
                }
                if (place == CDATA && endsWith("]]>"))
                {
                    place = TEXT;
                    break;
                }
                if (textLength == 0)
                    textLine = line;
                if (++textLength > kMaxTextBytes)
                    return wxString::Format("the text from line %zu on is longer than %zu characters, more than a "
                                            "project file holds between its elements",
                                            textLine, kMaxTextBytes);
                break;
            case TAG:
                if (tagFirst)
                {
                    tagFirst = false;
                    closingTag = c == '/';
                    elementTag = c != '/' && c != '!' && c != '?';
                }
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (endsWith("<!--"))
                    place = COMMENT;
                else if (endsWith("<![CDATA["))
                    place = CDATA;
                else if (endsWith("<?"))
                    place = INSTRUCTION;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    place = TEXT;
                    // An element or a comment ends the text the library joins.
                    textLength = 0;
                    if (closingTag && depth > 0)
                        --depth;
                    else if (elementTag && previous[sizeof previous - 2] != '/' && ++depth > kMaxDepth)
                        return wxString::Format("its elements nest deeper than %zu levels from line %zu on", kMaxDepth,
                                                line);
                    if ((closingTag || elementTag) && depth == 0)
                        rootClosed = true;
                }
                break;
            case COMMENT:
                if (endsWith("-->"))
                {
                    place = TEXT;
                    textLength = 0;
                }
                break;
            case INSTRUCTION:
                if (endsWith("?>"))
                    place = TEXT;
                break;
            }
        }
    }
    // The writer closes every element it opens: a file that ends before its root element is
    // closed was cut, and the tree reader would refuse it without a word.
    if (!rootClosed || depth > 0 || place != TEXT)
        return wxString::Format("it ends at line %zu before its root element is closed, so it looks cut off",
                                afterBreak && line > 1 ? line - 1 : line);
    return wxString();
}

std::unique_ptr<Project> Project::open(const wxString& path)
{
    const wxString refused = checkFile(path);
    if (!refused.empty())
    {
        const wxString text = "The project file " + path + " was not opened: " + refused + ".";
        Logger::log(Logger::LEVEL_WARNING, text);
        UserLog::log(UserLog::KIND_WARNING, StringHelper::escapeHtml(text));
        return nullptr;
    }
    wxXmlDocument doc;
    {
        // A broken file is a refusal, not a message box of the XML library.
        wxLogNull quiet;
        if (!BoundedXmlReader::loadFile(doc, path, kMaxFileBytes, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) ||
            !doc.GetRoot() || doc.GetRoot()->GetName() != kRoot)
            return nullptr;
    }
    std::unique_ptr<Project> project(new Project());
    project->m_doc = doc;
    project->m_path = path;
    project->readSettings();
    Logger::logMessage(0, "%s", "ProjectManager::getProject END");
    return project;
}

void Project::readSettings()
{
    wxXmlNode* root = getRoot();
    if (!root)
        return;
    wxXmlNode* source = root;
    if (wxXmlNode* settings = XmlFindChild("ProjectSettings", root))
    {
        source = XmlFindChild("set", settings);
        if (!source)
        {
            UserLog::logHtml(UserLog::KIND_ERROR, "<b>Wrong project file!</b>");
            return;
        }
    }
    m_name = source->GetAttribute("name", wxString());
    m_firmwareInfo.setVersionString(source->GetAttribute("firmwareversion", "0.0.0"));
    m_type = static_cast<int>(decimal(source->GetAttribute("type", "0")));
}

wxString Project::directory() const
{
    return wxFileName(m_path).GetPath(wxPATH_GET_VOLUME);
}

FirmwareConfigItemList Project::getProjectFiles(wxArrayString& types) const
{
    FirmwareConfigItemList files;
    auto base = std::make_unique<FirmwareConfigItem>();
    base->type = "base";
    base->name = "Base";
    base->value = directory();
    base->parentName = "Base";
    base->isFile = false;
    base->mandatory = base->validate = base->active = true;
    FirmwareConfigItem* baseItem = base.get();
    files.push_back(std::move(base));

    const auto synthetic = [&](const char* type, const char* name, const wxString& value) {
        const int at = types.Index(type);
        if (at == wxNOT_FOUND)
            return;
        types.RemoveAt(static_cast<size_t>(at));
        auto item = std::make_unique<FirmwareConfigItem>();
        item->type = type;
        item->name = name;
        item->value = value;
        item->isFile = item->mandatory = item->validate = true;
        item->active = false;
        files.push_back(std::move(item));
    };
    synthetic("header", "Global header", getHeaderFile());
    synthetic("firmware", "Hex file", m_type == 1 ? "my_make.16x14/quor.hex" : "quor.hex");

    wxXmlNode* root = getRoot();
    if (!root || root->GetName() != kRoot)
        return files;
    visitSectionItems(root, [&](wxXmlNode* child) -> wxXmlNode* {
        if (child->GetName() == "Group")
        {
            const wxString group = child->GetAttribute("name", wxString());
            for (wxXmlNode* node = child->GetChildren(); node; node = node->GetNext())
            {
                if (!isItemElement(node))
                    continue;
                if (auto item = itemFromNode(node, types, baseItem))
                {
                    item->group = group;
                    files.push_back(std::move(item));
                }
            }
        }
        else if (child->GetName() == "File")
        {
            if (auto item = itemFromNode(child, types, baseItem))
                files.push_back(std::move(item));
        }
        return nullptr;
    });
    return files;
}

std::unique_ptr<FirmwareConfigItem> Project::itemFromNode(wxXmlNode* node, const wxArrayString& types,
                                                          FirmwareConfigItem* base) const
{
    const int at = types.Index(node->GetAttribute("type", wxString()));
    if (at == wxNOT_FOUND)
        return nullptr;
    auto item = std::make_unique<FirmwareConfigItem>();
    item->name = node->GetAttribute("name", wxString());
    item->value = node->GetAttribute("path", wxString());
    item->parentName = node->GetAttribute("parent", wxString());
    if (item->parentName == "Base")
        item->parent = base;
    item->type = types[static_cast<size_t>(at)];
    item->active = flag(node, "active", "0");
    item->isFile = flag(node, "isFile", "1");
    item->mandatory = flag(node, "mandatory", "0");
    item->validate = flag(node, "validate", "1");
    return item;
}

wxXmlNode* Project::findItemElement(const wxString& name) const
{
    wxXmlNode* root = getRoot();
    if (!root)
        return nullptr;
    return visitSectionItems(root, [&](wxXmlNode* child) -> wxXmlNode* {
        if (child->GetName() == "File")
            return nameMatch(child, name);
        if (child->GetName() == "Group")
        {
            for (wxXmlNode* node = child->GetChildren(); node; node = node->GetNext())
                if (wxXmlNode* found = nameMatch(node, name))
                    return found;
        }
        return nullptr;
    });
}

wxXmlNode* Project::sectionFor(const wxString& type)
{
    const wxString name = type == "firmware_patch" ? "FirmwareFiles" : "ConfigFiles";
    wxXmlNode* root = getRoot();
    if (wxXmlNode* section = XmlFindChild(name, root))
        return section;
    auto* section = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    root->AddChild(section);
    return section;
}

bool Project::saveProject(const std::vector<FirmwareConfigItem*>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        const FirmwareConfigItem* item = items[i];
        if (!item)
            continue;
        switch (item->status)
        {
        case FirmwareConfigItem::STATUS_ADDED:
            if (i > 0 && items[i - 1])
                addSiblingItem(*items[i - 1], *item);
            break;
        case FirmwareConfigItem::STATUS_DELETED: removeItem(*item); break;
        case FirmwareConfigItem::STATUS_CHANGED: updateItem(*item); break;
        default: break;
        }
    }
    return saveFile();
}

bool Project::addSiblingItem(const FirmwareConfigItem& before, const FirmwareConfigItem& item)
{
    Logger::logMessage(0, "beforeitem->status = %i", before.status);
    Logger::logMessage(0, "%s", "beforeitem->name = " + before.name + ", item->name = " + item.name);
    wxXmlNode* found = findItemElement(before.name);
    // Behind a line that has no element (the base, header and image lines) the new one goes
    // into the section of its type rather than being lost.
    wxXmlNode* parent = found ? found->GetParent() : sectionFor(item.type);
    if (!parent)
        return false;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, found ? found->GetName() : wxString("File"));
    element->AddAttribute("type", item.type);
    element->AddAttribute("name", item.name);
    element->AddAttribute("path", item.value);
    element->AddAttribute("parent", item.parentName);
    element->AddAttribute("active", wxString::Format("%i", item.active ? 1 : 0));
    parent->AddChild(element);
    return true;
}

bool Project::removeItem(const FirmwareConfigItem& item)
{
    wxXmlNode* found = findItemElement(item.name);
    if (!found || !found->GetParent())
        return false;
    found->GetParent()->RemoveChild(found);
    delete found;
    return true;
}

bool Project::updateItem(const FirmwareConfigItem& item)
{
    wxXmlNode* found = findItemElement(item.name);
    if (!found)
        return false;
    setItemAttributes(found, item.value, item.active);
    return true;
}

bool Project::setItemAttributes(wxXmlNode* node, const wxString& path, bool active)
{
    bool pathSet = false;
    bool activeSet = false;
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute && !(pathSet && activeSet);
         attribute = attribute->GetNext())
    {
        if (!pathSet && attribute->GetName() == "path")
        {
            attribute->SetValue(path);
            pathSet = true;
        }
        else if (!activeSet && attribute->GetName() == "active")
        {
            attribute->SetValue(wxString::Format("%i", active ? 1 : 0));
            activeSet = true;
        }
    }
    return pathSet && activeSet;
}

bool Project::saveFile()
{
    bool saved = false;
    {
        wxLogNull quiet;
        saved = m_doc.Save(m_path, wxXML_NO_INDENTATION);
    }
    if (!saved)
        Logger::log(Logger::LEVEL_ERROR, "Project::saveFile() could not write " + m_path);
    return saved;
}

void Project::setFirmwareVersion(const wxString& version)
{
    m_firmwareInfo.setVersionString(version);
}

wxString Project::getHeaderFile() const
{
    return m_firmwareInfo.getHeaderFile();
}

wxArrayString Project::getActiveConfigFiles() const
{
    wxArrayString files;
    wxXmlNode* root = getRoot();
    if (!root || root->GetName() != kRoot)
        return files;
    const wxString folder = directory() + separator();
    visitSectionItems(root, [&](wxXmlNode* child) -> wxXmlNode* {
        if (child->GetAttribute("type", wxString()) == "config" && child->GetAttribute("active", wxString()) == "1")
        {
            const wxString path = child->GetAttribute("path", wxString());
            files.Add(child->GetAttribute("parent", wxString()) == "Base" ? folder + path : path);
        }
        return nullptr;
    });
    return files;
}
