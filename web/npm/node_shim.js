// Put before the compiled module (--pre-js): in an ES module Node defines no __dirname, which
// the loader reads to find its files. The module's WebAssembly is embedded, so it looks
// for no file, and an empty folder serves.
var __dirname = '';
