#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

// The user's typed preferences in memory: every name has a value and one of the types
// "long", "string" and "double". Subclasses read and write them from a file.
class QTPreferencesBase
{
public:
    // The stored "quorlogpreferences": what the advanced log writes when it is switched on.
    enum AdvancedLogMode : long
    {
        // Only what comes while it is on.
        kAdvLogWhileOn = 0,
        // Every packet the log history holds first.
        kAdvLogFullBuffer = 1,
        // The history's packets since the last recording ended first.
        kAdvLogUnsavedBuffer = 2,
    };

    explicit QTPreferencesBase(const wxString& fileName);
    // Takes the values and types; the copy has no file.
    QTPreferencesBase(const QTPreferencesBase& other);
    QTPreferencesBase& operator=(const QTPreferencesBase&) = delete;
    virtual ~QTPreferencesBase() = default;

    virtual void ReadPreferences() = 0;
    virtual void WritePreferences() = 0;

    void setLong(const wxString& name, long value);
    void setString(const wxString& name, const wxString& value);
    void setDouble(const wxString& name, double value);

    // Raise QTPreferencesException for an absent name or one of another type.
    long getLong(const wxString& name) const;
    wxString getString(const wxString& name) const;
    double getDouble(const wxString& name) const;
    long getLong(const wxString& name, long defaultValue) const;
    wxString getString(const wxString& name, const wxString& defaultValue) const;
    double getDouble(const wxString& name, double defaultValue) const;

    void load() { ReadPreferences(); }

    const wxString& getFileName() const { return m_fileName; }

    // The program's one store, made by the main window; null until then.
    static QTPreferencesBase* getGlobal();
    static void setGlobal(QTPreferencesBase* store);

protected:
    const wxVariant* find(const wxString& name, const char* type) const;

    wxVariantHash m_values;
    wxStringToStringHashMap m_types;
    wxString m_fileName;
};
