// File services on POSIX: a FIFO is refused at once, without waiting for a writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel.h"

namespace {

TEST(Files, RefusesAFifoAtOnce) {
  char templ[] = "/tmp/rz_kernel_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(templ);
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(_lopen(fifo.c_str(), OF_READ), HFILE_ERROR);
  std::filesystem::remove_all(dir);
}

}  // namespace
