#pragma once
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Reads the whole file into buffer with nothing between the program and the system calls: the
// floor the program's own reading is measured against. Returns the bytes read.
inline ssize_t RawRead(const std::string& path, std::string& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    ssize_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0;)
        total += n;
    ::close(fd);
    return total;
}
