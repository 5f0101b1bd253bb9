#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

enum ConfigEntryType
{
    EntryUnknown = 0,
    EntryString = 1,
    EntryBoolean = 2,
    EntryInteger = 3,
    EntryFloat = 4
};

// A grouped key/value settings store. Keys beginning with "/" are absolute, others are
// relative to the current group, which every user of one store shares.
class ConfigBase
{
public:
    virtual ~ConfigBase() = default;

    // Writes the whole content to the file; false when the file could not be replaced.
    virtual bool save() = 0;
    virtual bool open() = 0;
    virtual bool flush() = 0;
    virtual void setPath(const wxString& path) = 0;
    virtual const wxString& getPath() const = 0;

    virtual bool read(const wxString& key, wxString& value) const = 0;
    virtual bool read(const wxString& key, wxString& value, const wxString& defaultValue) const = 0;
    virtual wxString read(const wxString& key, const wxString& defaultValue) const = 0;
    virtual bool read(const wxString& key, long& value) const = 0;
    virtual bool read(const wxString& key, long& value, long defaultValue) const = 0;
    virtual long read(const wxString& key, const long& defaultValue) const = 0;
    virtual bool read(const wxString& key, double& value) const = 0;
    virtual bool read(const wxString& key, double& value, double defaultValue) const = 0;
    virtual double read(const wxString& key, const double& defaultValue) const = 0;
    virtual bool read(const wxString& key, bool& value) const = 0;
    virtual bool read(const wxString& key, bool& value, bool defaultValue) const = 0;
    virtual bool read(const wxString& key, const bool& defaultValue) const = 0;

    // Both leave the current group as they found it; writeToGroup also saves the file.
    virtual wxString readFromGroup(const wxString& group, const wxString& key, const wxString& defaultValue) = 0;
    virtual bool writeToGroup(const wxString& group, const wxString& key, const wxString& value) = 0;

    // Only memory changes; save() writes the file.
    virtual bool write(const wxString& key, const wxString& value) = 0;
    virtual bool write(const wxString& key, long value) = 0;
    virtual bool write(const wxString& key, double value) = 0;
    virtual bool write(const wxString& key, bool value) = 0;

    virtual size_t getNumberOfEntries(bool recursive) const = 0;
    // The index is a cookie the caller keeps between the calls; entries come in file order.
    virtual bool getFirstEntry(wxString& name, long& index) const = 0;
    virtual bool getNextEntry(wxString& name, long& index) const = 0;
    virtual ConfigEntryType getEntryType(const wxString& name) const = 0;
    virtual bool hasEntry(const wxString& name) const = 0;

    // The default-only reads take const references so that an lvalue picks the out-value
    // form; literal texts and plain ints would otherwise pick the boolean or be ambiguous.
    wxString read(const wxString& key, const char* defaultValue) const { return read(key, wxString(defaultValue)); }
    wxString read(const wxString& key, const wchar_t* defaultValue) const { return read(key, wxString(defaultValue)); }
    long read(const wxString& key, int defaultValue) const { return read(key, static_cast<long>(defaultValue)); }
    long readLong(const wxString& key, long defaultValue) const { return read(key, static_cast<const long&>(defaultValue)); }
    bool write(const wxString& key, const char* value) { return write(key, wxString(value)); }
    bool write(const wxString& key, const wchar_t* value) { return write(key, wxString(value)); }
    bool write(const wxString& key, int value) { return write(key, static_cast<long>(value)); }

    // The program's settings files by index: 0 "k5gui.cfg", 1 "gui.cfg".
    static void registerConfigFiles();
    // Destroys every store made so far without saving it and forgets the names.
    static void destroyConfigFiles();
    // Adds every entry of a group of k5gui.cfg (entries only, in file order) to the map,
    // replacing earlier values of the same names; the file's current group stays as it was.
    static void getGroupArray(const wxString& group, wxStringToStringHashMap& entries);
};
