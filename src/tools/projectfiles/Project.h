#pragma once

#include "foundation/config/FirmwareConfigItem.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/projectfiles/ProjectConfigSaver.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

// One project file ("*.quorprj") in memory: its name, firmware version and type, and its
// file lines in sections and groups. Lists its files by type for the dialogs and writes
// their edits back into the same file, keeping the file's own layout.
class Project : public ProjectConfigSaver
{
public:
    static constexpr const char* kRoot = "QuorTuneProjectFile";
    // A project lists a few dozen files in a few kilobytes.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr const char* kFileFilter = "QuorTune project (*.quorprj)|*.quorprj";

    // Its lines hold an element each, a path at most in an attribute; its text is the layout's
    // white space between elements.
    static constexpr size_t kMaxLineBytes = 16 * 1024;
    static constexpr size_t kMaxTextBytes = 4 * 1024;
    // As deep as the tree reader nests elements.
    static constexpr size_t kMaxDepth = 256;

    // None when the file cannot be read, fails checkFile, is no XML or has another root; the
    // user is told why.
    static std::unique_ptr<Project> open(const wxString& path);
    // Why the file is no project worth parsing, in one pass over its bytes: empty when it may
    // be, else "line 7 is longer than ..." for a line longer than kMaxLineBytes, or a text
    // between elements longer than kMaxTextBytes (the XML library would join such a text
    // piece by piece, in time that grows with the square of its length), or a file larger
    // than kMaxFileBytes.
    static wxString checkFile(const wxString& path);
    ~Project() override = default;

    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    void readSettings();
    // New lines for the caller: the base folder first, then, when asked for (and taken out
    // of the caller's list), the header and the firmware image, then the file's lines of
    // the asked-for types in document order.
    FirmwareConfigItemList getProjectFiles(wxArrayString& types) const;
    // A line of the element when its type is asked for; none otherwise.
    std::unique_ptr<FirmwareConfigItem> itemFromNode(wxXmlNode* node, const wxArrayString& types,
                                                     FirmwareConfigItem* base) const;
    bool saveProject(const std::vector<FirmwareConfigItem*>& items) override;
    bool addSiblingItem(const FirmwareConfigItem& before, const FirmwareConfigItem& item);
    bool removeItem(const FirmwareConfigItem& item);
    bool updateItem(const FirmwareConfigItem& item);
    // Rewrites the existing "path" and "active" only; true when both were there.
    static bool setItemAttributes(wxXmlNode* node, const wxString& path, bool active);
    // The document over the file, without added indentation; false, logged, when it fails.
    bool saveFile();
    void setFirmwareVersion(const wxString& version);
    wxString getHeaderFile() const;
    // The full paths of the active "config" lines directly in a section, in order.
    wxArrayString getActiveConfigFiles() const;

    const wxString& getName() const { return m_name; }
    // The settings editor renames a project it has written.
    void setName(const wxString& name) { m_name = name; }
    const wxString& getPath() const { return m_path; }
    int getType() const { return m_type; }
    const FirmwareInfo& getFirmwareInfo() const { return m_firmwareInfo; }
    wxXmlNode* getRoot() const { return m_doc.GetRoot(); }
    int getMenuId() const { return m_menuId; }
    void setMenuId(int id) { m_menuId = id; }

private:
    Project() = default;
    // The directory of the project file, without a trailing separator.
    wxString directory() const;
    // The line element of that name: only "File" elements of a section and the children of
    // its groups are lines, so a name never hits the settings or the layout's white space.
    wxXmlNode* findItemElement(const wxString& name) const;
    // The section new lines of the type go to, made at the end when the file has none.
    wxXmlNode* sectionFor(const wxString& type);

    wxXmlDocument m_doc;
    wxString m_name;
    wxString m_path;
    int m_type = 0;
    int m_menuId = -1;
    FirmwareInfo m_firmwareInfo;
};
