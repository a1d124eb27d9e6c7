/*
 * Resolves an entry in a shared library lying relative to the running program's folder, which it
 * reads from /proc/self/exe, and turns a failure at any step into a std::runtime_error.
 */
#include "ui/programlibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

void* programLibraryEntry(const char* library, const char* entry) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("cannot tell where the program lies: " + error.message());
    const std::string path = (program.parent_path() / library).string();
    // Qt's objects live until exit, so nothing ever unloads the library.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Skipping dlsym after a failed dlopen keeps the load error for dlerror, which reports the
    // latest failure.
    void* address = handle != nullptr ? ::dlsym(handle, entry) : nullptr;
    if (address == nullptr) {
        const char* reason = ::dlerror();
        throw std::runtime_error(reason != nullptr ? reason : path + ": no " + entry);
    }
    return address;
}
