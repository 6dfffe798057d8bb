// Every Windows program of RoRezivi opens files in binary mode unless it says otherwise, as
// on Linux: no CR LF turned into LF, no Ctrl+Z taken for the end of a file. Linked into
// each program on its own (a static library would leave it out, as nothing names it).
#include <fcntl.h>
#include <stdlib.h>

namespace {

const int binary_files = (_fmode = _O_BINARY);

}  // namespace
