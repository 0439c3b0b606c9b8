#pragma once
// An X server of a test's own: Xvfb with one screen of the given size, on
// the first display no other server holds (Xvfb picks it and says which),
// with no window manager. It ends when the object goes. Where Xvfb is not
// installed, or does not come up in time, Started() is false and WhyNot()
// says why, so the test can skip.

#include <sys/types.h>

#include <string>

namespace vardo::test_support {

class XvfbServer {
public:
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Started() const { return !display_.empty(); }
    const std::string& WhyNot() const { return why_not_; }
    // ":N", for DISPLAY.
    const std::string& DisplayName() const { return display_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Stop();

    int width_;
    int height_;
    pid_t pid_ = -1;
    std::string display_;
    std::string why_not_;
};

}  // namespace vardo::test_support
