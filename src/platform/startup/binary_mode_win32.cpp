// Every Windows program of RoRezivi opens files in binary mode unless it says otherwise, as
// on Linux: no CR LF turned into LF, no Ctrl+Z taken for the end of a file; and its standard
// input, output and error are in binary mode from the start, so that what it prints ends its
// lines with LF as on Linux (the viewer's --help and --version too). Linked into each
// program on its own (a static library would leave it out, as nothing names it).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

int binary_mode() {
  _fmode = _O_BINARY;
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return 0;
}

const int binary_files = binary_mode();

}  // namespace
