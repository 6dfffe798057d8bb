// File and memory services: regular files read through descriptors, and global memory
// blocks on the heap, each behind a small handle table; the system's part is in
// kernel_system.h.
//
// File names inside the program are code page 1251 text, while the system's are UTF-8 bytes:
// _lopen takes a name that is already valid UTF-8 as it is and converts any other name from
// 1251 to UTF-8 first. Pure ASCII names are the same either way.
#include "platform/kernel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/codepage.h"
#include "platform/file_facts.h"
#include "platform/kernel_system.h"

namespace {

// Open files: handle -> descriptor. Handles start at 1 and are never reused within a run.
struct FileTable {
  std::map<HFILE, int> open;
  HFILE next = 1;
  ~FileTable() {
    for (auto& [handle, fd] : open) ::close(fd);
  }
};

FileTable& files() {
  static FileTable table;
  return table;
}

int descriptor(HFILE file) {
  auto& t = files().open;
  auto it = t.find(file);
  return it == t.end() ? -1 : it->second;
}

// A global memory block. Blocks start zeroed, so bytes that a short read leaves behind are
// zeros rather than whatever the heap held.
struct Block {
  void* bytes = nullptr;
  DWORD size = 0;
  int locks = 0;
};

void release(const Block& b) { std::free(b.bytes); }

struct BlockTable {
  std::map<HGLOBAL, Block> live;
  HGLOBAL next = 1;
  DWORD limit = 0;
  ~BlockTable() {
    for (auto& [handle, block] : live) release(block);
  }
};

BlockTable& blocks() {
  static BlockTable table;
  return table;
}

Block* find_block(HGLOBAL handle) {
  auto& t = blocks().live;
  auto it = t.find(handle);
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace

HFILE _lopen(const char* name, int mode) {
  if (name == nullptr || *name == 0 || mode != OF_READ) return HFILE_ERROR;
  std::string path = cp::valid_utf8(name) ? std::string(name) : cp::cp1251_to_utf8(name);
  // Anything that is not a regular file is refused right after the open.
  struct stat st {};
  int fd = kernel::open_for_reading(path.c_str(), &st);
  if (fd < 0) return HFILE_ERROR;
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return HFILE_ERROR;
  }
  FileTable& t = files();
  HFILE handle = t.next++;
  t.open[handle] = fd;
  return handle;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int fd = descriptor(file);
  if (fd < 0) return -1;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  if (whence == SEEK_SET && offset < 0) return -1;
  // Find the target first, so that a position that would not fit leaves the file as it was.
  off_t current = ::lseek(fd, 0, SEEK_CUR);
  if (current < 0) return -1;
  off_t base = 0;
  if (whence == SEEK_CUR) base = current;
  if (whence == SEEK_END) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    base = st.st_size;
  }
  off_t target = base + offset;
  if (target < 0 || target > off_t(INT32_MAX)) return -1;
  if (::lseek(fd, target, SEEK_SET) < 0) return -1;
  return LONG(target);
}

LONG _hread(HFILE file, void* buffer, LONG count) {
  int fd = descriptor(file);
  if (fd < 0 || count < 0 || (buffer == nullptr && count > 0)) return -1;
  auto* out = static_cast<char*>(buffer);
  LONG done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, out + done, size_t(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += LONG(n);
  }
  return done;
}

HFILE _lclose(HFILE file) {
  auto& t = files().open;
  auto it = t.find(file);
  if (it == t.end()) return HFILE_ERROR;
  ::close(it->second);
  t.erase(it);
  return 0;
}

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
  BlockTable& t = blocks();
  if (t.limit != 0 && bytes > t.limit) return 0;
  // A block of 0 bytes is granted too; it still gets a valid address.
  void* p = std::calloc(bytes == 0 ? 1 : size_t(bytes), 1);
  if (p == nullptr) return 0;
  HGLOBAL handle = t.next++;
  t.live[handle] = Block{p, bytes, 0};
  return handle;
}

void* GlobalLock(HGLOBAL block) {
  Block* b = find_block(block);
  if (b == nullptr) return nullptr;
  b->locks += 1;
  return b->bytes;
}

BOOL GlobalUnlock(HGLOBAL block) {
  Block* b = find_block(block);
  if (b == nullptr) return 0;
  if (b->locks > 0) b->locks -= 1;
  return b->locks > 0;  // non-zero while the block is still locked
}

HGLOBAL GlobalFree(HGLOBAL block) {
  auto& t = blocks().live;
  auto it = t.find(block);
  if (it == t.end()) return block;
  release(it->second);
  t.erase(it);
  return 0;
}

namespace kernel {

HGLOBAL read_file_block(int fd, DWORD bytes) {
  BlockTable& t = blocks();
  if (bytes == 0 || (t.limit != 0 && bytes > t.limit)) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) < bytes) return 0;
  // Every byte is read into the block below, so it need not be zeroed first.
  uint8_t* p = kernel::system::allocate_for_reading(size_t(bytes));
  if (p == nullptr) return 0;
  size_t done = 0;
  while (done < bytes) {
    const std::ptrdiff_t n = file_facts::read_at(fd, {p + done, size_t(bytes) - done}, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The file was cut short or failed while it was read: no block of bytes it never gave.
      std::free(p);
      return 0;
    }
    done += size_t(n);
  }
  HGLOBAL handle = t.next++;
  t.live[handle] = Block{p, bytes, 0};
  return handle;
}

int open_for_reading(const char* path, struct stat* st, bool wait_for_writer) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. Other names are opened
  // so too, so that a name that turns into a FIFO between the look and the open is not
  // waited on either.
  struct stat named {};
  const bool wait = wait_for_writer && ::stat(path, &named) == 0 && S_ISFIFO(named.st_mode);
  int fd = system::open_to_read(path, wait);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

void set_alloc_limit(DWORD bytes) { blocks().limit = bytes; }

long live_blocks() { return long(blocks().live.size()); }

}  // namespace kernel
