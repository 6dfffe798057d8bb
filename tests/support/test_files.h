// What the tests make on disk that each system makes its own way: a scratch folder, a short
// temporary folder, FIFOs, pipes and sockets, and the null device's name.
#pragma once
#include <filesystem>
#include <string>

namespace test_files {

// A fresh folder of this test's own in the temporary folder, its name starting with
// `prefix`; removed with all it holds when the Scratch ends.
struct Scratch {
  explicit Scratch(const std::string& prefix);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // `name` in the folder, joined as text: the name is UTF-8, which the system takes as it is.
  std::string path(const std::string& name) const;

  std::filesystem::path dir;
};

// A new folder in the temporary folder whose name starts with `prefix`: mkdtemp's on POSIX,
// on Windows named by the process's id.
std::filesystem::path new_folder(const std::string& prefix);
// A temporary folder with a name as short as /tmp, for the program's fixed-size name buffers.
std::filesystem::path short_temp_folder();
// The name of the device that swallows what is written: /dev/null, or NUL on Windows.
const char* null_device();

// Whether the file tree holds FIFOs (not on Windows), and makes one at `path` (false when it
// could not, or the file tree holds none).
bool fifos_in_file_tree();
bool make_fifo(const std::string& path);
// An anonymous pipe: its read end in fds[0], its write end in fds[1].
bool make_pipe(int fds[2]);
// Whether sockets are descriptors of files (not on Windows), and a connected pair of them.
bool sockets_are_files();
bool make_socket_pair(int fds[2]);

}  // namespace test_files
