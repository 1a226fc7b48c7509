#pragma once

// Starting a server program on two new pipes with nothing but system calls, so a program
// that has not loaded its libraries yet can do it too.
namespace PipedSpawn {

// argv: the program's path first, then its arguments, null-terminated. The server's stdin
// and stdout are the pipes; the caller gets the other ends (both close-on-exec). The server
// is nobody's child to reap: an intermediate process starts it and ends at once. False when
// the pipes or the process cannot be made.
bool start(char* const argv[], int& readFd, int& writeFd);

} // namespace PipedSpawn
