// Preloaded into zun-convert by its tests (LD_PRELOAD) to make its reading
// and its memory fail where the test says, through the environment:
//   ZUN_SHIM_READ_BYTES=N  reads of standard input give its first N bytes,
//                          then fail with EIO (an I/O error part-way);
//   ZUN_SHIM_MALLOC_MAX=N  every allocation of more than N bytes fails.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void *__libc_malloc(std::size_t bytes);

namespace {

// The value of an environment variable, or -1 without it.
long long setting(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? std::atoll(value) : -1;
}

}  // namespace

extern "C" ssize_t read(int fd, void *into, std::size_t room) {
    using Read = ssize_t (*)(int, void *, std::size_t);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    static long long left = setting("ZUN_SHIM_READ_BYTES");
    if (fd != STDIN_FILENO || left < 0) return real(fd, into, room);
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    if (room > static_cast<std::size_t>(left)) room = static_cast<std::size_t>(left);
    const ssize_t n = real(fd, into, room);
    if (n > 0) left -= n;
    return n;
}

extern "C" void *malloc(std::size_t bytes) noexcept {
    static const long long most = setting("ZUN_SHIM_MALLOC_MAX");
    if (most >= 0 && bytes > static_cast<unsigned long long>(most)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(bytes);
}
