// An open POSIX file descriptor that closes itself, so that every early return of a file
// operation leaves nothing open.
#pragma once

#include <unistd.h>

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
