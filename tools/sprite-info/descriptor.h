// An open POSIX file descriptor that closes itself, so that every early return of a file
// operation leaves nothing open, and the open flags that mean the same on Linux and Windows.
#pragma once

#include <fcntl.h>
#include <unistd.h>

// Windows opens files as text unless told otherwise, knows no exec to keep a descriptor from, and
// never makes an open wait for a writer; elsewhere bytes are always bytes.
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif

namespace spriteinfo {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes now, for a caller that must know whether the last writes reached the file.
    int Close() {
        const int status = ::close(fd_);
        fd_ = -1;
        return status;
    }

  private:
    int fd_;
};

}  // namespace spriteinfo
