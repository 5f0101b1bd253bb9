#pragma once

#include <sqlite3.h>

#include <atomic>
#include <string>

// SQLite's default file system, made the default for connections opened while it lives, with
// the file syncs and the rollback journals counted: a sync is what a commit waits for when
// other programs keep the disk busy, and every write transaction opens one journal.
class CountingVfs
{
public:
    CountingVfs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "counting";
        m_vfs.szOsFile = static_cast<int>(sizeof(Wrapped)) + s_real->szOsFile;
        m_vfs.xOpen = &open;
        sqlite3_vfs_register(&m_vfs, 1);
        s_syncs = 0;
        s_journals = 0;
    }
    ~CountingVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        s_readOnly.clear();
    }
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    // The count since the last take.
    static int takeSyncs() { return s_syncs.exchange(0); }
    static int takeJournals() { return s_journals.exchange(0); }
    // Connections opened later get the file for reading only, as the system would give it to a
    // user who may not write it (tests run as root are never refused).
    static void openReadOnly(const std::string& path) { s_readOnly = path; }

private:
    // The real file lies right behind it.
    struct Wrapped
    {
        sqlite3_file base;
    };
    static sqlite3_file* real(sqlite3_file* file)
    {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(Wrapped));
    }
    static const sqlite3_io_methods* methodsOf(sqlite3_file* file) { return real(file)->pMethods; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (flags & SQLITE_OPEN_MAIN_JOURNAL)
            ++s_journals;
        // As SQLite opens a file the system will not let it write.
        if (name != nullptr && s_readOnly == name)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = s_real->xOpen(s_real, name, real(file), flags, outFlags);
        file->pMethods = real(file)->pMethods != nullptr ? &s_methods : nullptr;
        return rc;
    }

    static inline std::atomic<int> s_syncs{0};
    static inline std::atomic<int> s_journals{0};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline std::string s_readOnly;
    static const sqlite3_io_methods s_methods;
    sqlite3_vfs m_vfs{};
};

inline const sqlite3_io_methods CountingVfs::s_methods = {
    3,
    [](sqlite3_file* f) { return methodsOf(f)->xClose(real(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return methodsOf(f)->xRead(real(f), b, n, o); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return methodsOf(f)->xWrite(real(f), b, n, o); },
    [](sqlite3_file* f, sqlite3_int64 size) { return methodsOf(f)->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) {
        ++s_syncs;
        return methodsOf(f)->xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return methodsOf(f)->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return methodsOf(f)->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return methodsOf(f)->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return methodsOf(f)->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return methodsOf(f)->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return methodsOf(f)->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return methodsOf(f)->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return methodsOf(f)->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return methodsOf(f)->xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file* f) { methodsOf(f)->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int remove) { return methodsOf(f)->xShmUnmap(real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        return methodsOf(f)->xFetch(real(f), offset, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return methodsOf(f)->xUnfetch(real(f), offset, page); },
};
