// Writing outputs whole or not at all on Windows: a read-only file is refused, empty files
// are written in place, and a stop from the console leaves no temporary file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output/output_folder.h"
#include "platform/output/output_file.h"

namespace {

using output_folder::Folder;
using output_folder::put;
using output_folder::read_all;
namespace fs = std::filesystem;

TEST(OutputFile, AReadOnlyFileIsNotReplaced) {
  Folder d;
  put(d / "locked.bin", "kept");
  fs::permissions(d.path / "locked.bin", fs::perms::owner_write, fs::perm_options::remove);
  std::string error;
  EXPECT_FALSE(out::write_whole_file(d / "locked.bin", std::string_view("x"), &error));
  EXPECT_NE(error.find(d / "locked.bin"), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(read_all(d / "locked.bin"), "kept");
  EXPECT_EQ(d.entries(), 1u);
}

// The file index of `path`, which a file written in place keeps and a replaced one does not.
uint64_t file_index(const std::string& path) {
  const HANDLE h = CreateFileW(fs::path(path).wstring().c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok ? (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

// An empty file is written where it is, so a reader that made it and holds it open reads the
// output through its own handle; a file that holds something is replaced (no reader holds
// it: Windows moves nothing over a file open elsewhere).
TEST(OutputFile, EmptyFilesAreWrittenInPlaceOthersReplaced) {
  Folder d;
  struct Case {
    const char* what;
    const char* before;
    bool in_place;
  };
  const Case cases[] = {
      {"an empty file", "", true},
      {"a file holding bytes", "old bytes", false},
  };
  for (const Case& c : cases) {
    const std::string name = d / (std::string(c.in_place ? "empty" : "full") + ".bin");
    put(name, c.before);
    const uint64_t index = file_index(name);
    ASSERT_NE(index, 0u) << c.what;
    std::ifstream held;
    if (c.in_place) held.open(name, std::ios::binary);  // opened before the write, as a caller does
    std::string error;
    ASSERT_TRUE(out::write_whole_file(name, std::string_view("the output"), &error))
        << c.what << ": " << error;
    EXPECT_EQ(read_all(name), "the output") << c.what;
    EXPECT_EQ(file_index(name) == index, c.in_place) << c.what;
    if (c.in_place) {
      std::stringstream through_handle;
      through_handle << held.rdbuf();
      EXPECT_EQ(through_handle.str(), "the output") << c.what;
    }
  }
  EXPECT_EQ(d.entries(), 2u) << "no temporary file is left";
}

// Runs the console's stop event in this process as the system does when Ctrl+C or
// Ctrl+Break is pressed: the routine that calls the handlers, on a thread of its own, as
// soon as the write has begun: a temporary file of `target` shows in `folder`, or, when
// `in_place`, the target holds some bytes.
void stop_once_writing(const std::wstring& folder, const std::wstring& target, bool in_place,
                       DWORD event) {
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
  if (!routine) std::_Exit(4);
  const std::wstring pattern = folder + L"\\." + target + L".*.tmp";
  const std::wstring written = folder + L"\\" + target;
  for (;;) {
    if (in_place) {
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (GetFileAttributesExW(written.c_str(), GetFileExInfoStandard, &data) &&
          (data.nFileSizeLow || data.nFileSizeHigh))
        break;
    } else {
      WIN32_FIND_DATAW found;
      const HANDLE f = FindFirstFileW(pattern.c_str(), &found);
      if (f != INVALID_HANDLE_VALUE) {
        FindClose(f);
        break;
      }
    }
    Sleep(0);
  }
  CreateThread(nullptr, 0, routine, reinterpret_cast<void*>(uintptr_t(event)), 0, nullptr);
  Sleep(INFINITE);
}

// Ctrl+C and Ctrl+Break in mid-write end the process (the default handler) and leave neither
// the temporary file nor a changed target, though the writer holds the temporary open; an
// empty file written in place is left empty.
TEST(OutputFile, AWriteStoppedFromTheConsoleLeavesNoTemporaryFile) {
  Folder d("output_file_stop_test");
  const std::vector<uint8_t> bytes(size_t(256) << 20, 0x5A);
  const std::wstring folder = d.path.wstring();
  enum class Way { by_path, in_folder, in_place };
  for (const Way way : {Way::by_path, Way::in_folder, Way::in_place})
    for (const DWORD event : {DWORD(CTRL_C_EVENT), DWORD(CTRL_BREAK_EVENT)}) {
      const bool in_folder = way == Way::in_folder, in_place = way == Way::in_place;
      SCOPED_TRACE(std::string(in_folder  ? "in a folder held open, "
                               : in_place ? "in place, "
                                          : "by path, ") +
                   (event == CTRL_C_EVENT ? "Ctrl+C" : "Ctrl+Break"));
      const std::string before = in_place ? "" : "precious";
      put(d / "keep.bin", before);
      // The child ends with 3 when the write ended before the stop came.
      int status = -1;
      EXPECT_EXIT(
          {
            std::thread(stop_once_writing, folder, L"keep.bin", in_place, event).detach();
            std::string error;
            if (in_folder)
              out::write_whole_file_at({out::open_folder(d.path.string()), "keep.bin", "keep"},
                                       bytes, &error);
            else out::write_whole_file(d / "keep.bin", bytes, &error);
            std::_Exit(3);
          },
          [&status](int s) {
            status = s;
            return true;
          },
          "");
      if (status == 3) GTEST_SKIP() << "the write ended before the stop came";
      const std::string after = read_all(d / "keep.bin");
      EXPECT_TRUE(after == before) << "the target holds " << after.size() << " bytes";
      EXPECT_EQ(d.entries(), 1u) << "the temporary file was removed";
    }
}

}  // namespace
