// Test files on POSIX: mkdtemp, mkfifo, pipe and socketpair.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "test_files.h"

namespace test_files {

std::filesystem::path new_folder(const std::string& prefix) {
  std::string templ = "/tmp/" + prefix + "XXXXXX";
  // mkdtemp overwrites the six X's in place, so it gets a writable copy; the iterator range leaves
  // out the terminating null, added next.
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  // Failure comes back as an empty path, not an exception.
  if (!::mkdtemp(name.data())) return {};
  return name.data();
}

std::filesystem::path short_temp_folder() { return std::filesystem::temp_directory_path(); }

const char* null_device() { return "/dev/null"; }

bool fifos_in_file_tree() { return true; }

// Fails too if the name already exists.
bool make_fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool make_pipe(int fds[2]) { return ::pipe(fds) == 0; }

bool sockets_are_files() { return true; }

// Unlike make_pipe's ends, both descriptors read and write; the caller closes both.
bool make_socket_pair(int fds[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0; }

}  // namespace test_files
