#pragma once

// The program's own libraries, which it loads only when it needs what they hold: the window's,
// and the image library for the commands. They lie in the package's private library folder, found
// from where the running program lies, so the build tree and an installed copy (wherever its
// prefix is) work alike.

// The address of `entry` in the library at `library`, a path relative to the running program's
// folder. The library stays loaded until the process ends. Throws std::runtime_error saying why
// when the library cannot be found or loaded, or holds no such entry.
void* programLibraryEntry(const char* library, const char* entry);
