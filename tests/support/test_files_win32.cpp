// Test files on Windows: a folder named by the process, pipes of the C library, no FIFOs and
// no socket files.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>

#include "test_files.h"

namespace test_files {

std::filesystem::path new_folder(const std::string& prefix) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// The temporary folder's drive, not the long folder of the user's profile.
std::filesystem::path short_temp_folder() {
  return std::filesystem::temp_directory_path().root_path() / "t";
}

const char* null_device() { return "NUL"; }

bool fifos_in_file_tree() { return false; }

bool make_fifo(const std::string&) { return false; }

bool make_pipe(int fds[2]) { return ::_pipe(fds, 4096, _O_BINARY) == 0; }

bool sockets_are_files() { return false; }

bool make_socket_pair(int*) { return false; }

}  // namespace test_files
