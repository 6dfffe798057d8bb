// Standard output checked as the standard tools check it: a write error or a short write,
// at any time up to the close, ends the tool with a message and a failing status; a closed
// pipe (a reader such as `head` that stopped reading) ends it quietly.
#pragma once

// Makes a closed pipe a write error (EPIPE) rather than a signal that ends the tool.
void stdout_begin();

// Notes the cause of a failed write to standard output at once, before later calls can
// change errno; call after printing.
void stdout_note();

// Flushes and closes standard output. Gives `status` when all went out; else says why on
// standard error, after the command's name when given (nothing for a closed pipe), and
// gives the failing status.
int stdout_finish(int status, const char* command = nullptr);

// Whether standard output is a pipe whose reader has left, so that a write to it fails with
// EPIPE: a picture written to "-" then ends the tool as quietly as text does.
bool stdout_reader_gone();

// Whether an output name is standard output: "-", or another name of the same file
// (/dev/stdout, /proc/self/fd/1).
bool names_standard_output(const char* name);
