// The file watch in a web page, whose files never change once the page has them: a watch
// is never set up and reports nothing.
#include "platform/file_watch.h"

namespace kernel {

void FileWatch::start() {}

void FileWatch::stop() {}

bool FileWatch::drop_news(const std::string&) { return false; }

unsigned FileWatch::news() { return 0; }

}  // namespace kernel
