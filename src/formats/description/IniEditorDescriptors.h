#pragma once

#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"

#include <wx/string.h>

#include <map>

// How the ini parser keeps the editors a section describes: by name, with the editor index
// pointing at each, and a section naming its editor again replacing the earlier one.
class IniEditorDescriptors
{
public:
    // A later entry of a name replaces the earlier one, which nothing else refers to once the
    // editor index entry of that name is replaced too.
    template <typename T>
    static T* storeReplacing(std::map<wxString, T*>& descriptors, const wxString& name, T* descriptor)
    {
        T*& slot = descriptors[name];
        delete slot;
        slot = descriptor;
        return descriptor;
    }

    template <typename T>
    static T* find(const std::map<wxString, T*>& descriptors, const wxString& name)
    {
        const auto found = descriptors.find(name);
        return found == descriptors.end() ? nullptr : found->second;
    }

    // find, once for as long as the section's descriptors and current name stay.
    template <typename T>
    static T* find(const std::map<wxString, T*>& descriptors, const wxString& name, FoundEditor<T>& found)
    {
        if (!found.known)
        {
            found.descriptor = find(descriptors, name);
            found.known = true;
        }
        return found.descriptor;
    }

    static void index(MTConfigData& data, const wxString& name, const wxString& kind, wxObject* descriptor)
    {
        data.m_editorIndex[name].reset(new EditorEntry(kind, descriptor));
    }

    // The editor a section starts: stored and indexed under name, which the section's later
    // lines fill (current).
    template <typename T>
    static T* start(MTConfigData& data, std::map<wxString, T*>& descriptors, wxString& current, const wxString& name,
                    const wxString& kind, T* descriptor)
    {
        current = name;
        index(data, name, kind, storeReplacing(descriptors, name, descriptor));
        return descriptor;
    }

private:
    IniEditorDescriptors() = delete;
};
