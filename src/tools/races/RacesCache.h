#pragma once

#include <wx/string.h>

// The gear the user gave each race of a log file, kept between runs in racesCache.cfg (one
// group per log file, one entry per race). One store serves the whole process; every cache
// holds it while it lives, so that a load never drops gears another cache has not saved.
class RacesCache
{
public:
    static const char* const kFileName;

    RacesCache();
    virtual ~RacesCache();
    RacesCache(const RacesCache&) = delete;
    RacesCache& operator=(const RacesCache&) = delete;

    static wxString getFilePath();
    // Creates an empty file when there is none; an existing file is never touched.
    static void ensureFile(const wxString& path);

    // Reads the file into the store, unless another cache holds the store already.
    void load();
    // Writes the whole store; false, logged, when the file could not be written.
    bool save();

    // The group of a log file: the same for the same name in every run, never empty, and
    // different names never share one.
    static wxString getFileKey(const wxString& fileName);

    // Only the store changes; the file at the next save.
    void setGear(const wxString& fileName, int race, int gear);
    // 1 when nothing (or no whole number) is stored for the race.
    int getGear(const wxString& fileName, int race) const;

private:
    bool m_holding;
};
