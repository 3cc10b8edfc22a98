// A full disk for the store, without a file system of its own: an SQLite file system over
// the system's one, the default while it lives. While it is full no file grows: a write
// past a file's end or a longer size fails as the disk would (SQLITE_FULL), and so does
// more shared memory (SQLITE_IOERR_SHMSIZE); reads, and writes within a file's size, go
// through. Files can still be made, empty, as on a real full disk. It can also refuse to
// open the files that are there (SetUnreadable), as a file without read permission is.
// Tests that open the store while one lives get it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace platform_test {

class FullDiskVfs {
public:
    explicit FullDiskVfs(bool full = true) {
        full_ = full;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "floemark-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() { sqlite3_vfs_unregister(&vfs_); }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFull(bool full) { full_ = full; }
    void SetUnreadable(bool unreadable) { unreadable_ = unreadable; }
    bool full() const { return full_; }

private:
    struct File {
        sqlite3_file base;
        FullDiskVfs* disk;
        sqlite3_file* real;  // right behind this one
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static bool Full(sqlite3_file* f) { return reinterpret_cast<File*>(f)->disk->full_; }
    static sqlite3_int64 SizeOf(sqlite3_file* f) {
        sqlite3_int64 size = 0;
        Real(f)->pMethods->xFileSize(Real(f), &size);
        return size;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->disk = self;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        if (self->unreadable_ && name && self->real_->xAccess) {
            int exists = 0;
            self->real_->xAccess(self->real_, name, SQLITE_ACCESS_EXISTS, &exists);
            if (exists) return SQLITE_CANTOPEN;
        }
        const int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* to, int amount, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), to, amount, at);
    }
    static int Write(sqlite3_file* f, const void* from, int amount, sqlite3_int64 at) {
        if (Full(f) && at + amount > SizeOf(f)) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), from, amount, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (Full(f) && size > SizeOf(f)) return SQLITE_FULL;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        // Room made ahead of time is room all the same.
        if (Full(f) && op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_FULL;
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** at) {
        if (Full(f) && extend) {
            // A region that is there already is used; a new one needs room.
            const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, 0, at);
            if (rc != SQLITE_OK || *at) return rc;
            return SQLITE_IOERR_SHMSIZE;
        }
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, at);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

    // Version 2: shared memory, and no memory-mapped reads that would pass the checks by.
    static constexpr sqlite3_io_methods kMethods = {2,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    &ShmMap,
                                                    &ShmLock,
                                                    &ShmBarrier,
                                                    &ShmUnmap,
                                                    nullptr,
                                                    nullptr};

    std::atomic<bool> full_{true};
    std::atomic<bool> unreadable_{false};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace platform_test
