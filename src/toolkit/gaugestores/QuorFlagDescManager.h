#pragma once

#include "foundation/common/wxVariantHash.h"
#include "toolkit/gaugestores/QuorFlagDesc.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

// The flag descriptor store: the flag groups in title order and the flags by symbol name,
// read from the flag database. Pointers it hands out stay valid until the next load; those
// to the null descriptor and its states until the store goes.
class QuorFlagDescManager
{
public:
    QuorFlagDescManager();
    virtual ~QuorFlagDescManager();

    QuorFlagDescManager(const QuorFlagDescManager&) = delete;
    QuorFlagDescManager& operator=(const QuorFlagDescManager&) = delete;

    // Replaces groups and descriptors with the file's; a missing file is created with the
    // tables. False, keeping everything as it was, for an empty path, a file that is no
    // database or a read that fails part-way.
    bool LoadDescriptorFromFile(const wxString& path);

    // Exact, case-sensitive name; the null descriptor (or its states) for any other.
    QuorFlagDesc* getFlagDesc(const wxString& name);
    QuorFlagStateDescHash* getFlagStates(const wxString& name);
    QuorFlagDesc* getFlagDescById(long id);
    // The shared "default" state for an id no state has.
    QuorFlagStateDesc* getStateDescById(long id);
    // Appends a copy of every descriptor; the array's count afterwards.
    size_t getAllFlagDescs(QuorFlagDescArray& descs) const;

    // False when no database is open.
    bool loadGroups();
    bool checkTables();

    // Fills the store in memory, for a catalogue without a flag database.
    void addGroup(const wxString& title);
    // Adds or replaces the flag's descriptor.
    void addFlag(const wxString& name, const wxString& groupTitle);
    void clear();

    const wxVariantHashArray& getGroups() const { return groups; }
    const QuorFlagDescHash& getDescriptors() const { return flagDescs; }
    // For the flag descriptor editor, which adds and removes descriptors after writing them.
    QuorFlagDescHash& editDescriptors() { return flagDescs; }

private:
    wxSQLite3Database db;
    QuorFlagDescHash flagDescs;

public:
    // One map per group row ("id", "title").
    wxVariantHashArray groups;
    // The file of the last load that succeeded.
    wxString filePath;

private:
    QuorFlagDesc nullDesc;

    void readGroups(wxVariantHashArray& into);
    void readDescriptors(QuorFlagDescHash& into);
};
