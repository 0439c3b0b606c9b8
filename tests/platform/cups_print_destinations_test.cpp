// The CUPS destinations against a print server that takes connections and
// never answers: the default destination's lookup and a job's handover give
// up within their bounds (each run on a thread of its own and waited for with
// a deadline far above those bounds), and the lookup is made once.
#include "platform/print/cups_print_destinations.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

using namespace std::chrono_literals;

// Far above every bound the tests set, and far below a minute.
constexpr auto kDeadline = 20s;

// A loopback listener that never reads or writes; the kernel completes the
// connections on its own.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no loopback listener";
        }
        port_ = ntohs(address.sin_port);
        // Every thread's libcups reads the server from here when it starts.
        const char* before = std::getenv("CUPS_SERVER");
        if (before != nullptr) server_before_ = before;
        ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
    }
    ~SilentServer() {
        if (server_before_) {
            ::setenv("CUPS_SERVER", server_before_->c_str(), 1);
        } else {
            ::unsetenv("CUPS_SERVER");
        }
        if (fd_ >= 0) ::close(fd_);
    }

    // The connections made since the last call.
    int TakeConnections() {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        int count = 0;
        for (int client = ::accept(fd_, nullptr, nullptr); client >= 0; client = ::accept(fd_, nullptr, nullptr)) {
            ::close(client);
            ++count;
        }
        return count;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::optional<std::string> server_before_;
};

template <typename T>
bool EndsInTime(std::future<T>& call) {
    return call.wait_for(kDeadline) == std::future_status::ready;
}

TEST(CupsPrintDestinationsTest, ASilentServerHasNoDefaultDestinationAndIsAskedOnce) {
    SilentServer server;
    CupsPrintDestinations destinations(200ms, 200ms);
    for (int ask = 0; ask < 2; ++ask) {
        std::future<std::optional<PrintDestination>> lookup =
            std::async(std::launch::async, [&] { return destinations.Default(); });
        ASSERT_TRUE(EndsInTime(lookup)) << "ask " << ask;
        EXPECT_EQ(lookup.get(), std::nullopt);
    }
    EXPECT_EQ(server.TakeConnections(), 1) << "the answer is kept for the session";
}

TEST(CupsPrintDestinationsTest, AJobForASilentServerFailsWithinItsBoundOrWhenToldToStopWaiting) {
    SilentServer server;
    test_support::TempRoot root;
    const std::string pdf = root.Write("job.pdf", std::string(200000, 'x')).string();
    const PrintDestination office{"office", PaperSize::kA4};
    {
        CupsPrintDestinations destinations(200ms, 200ms);
        std::string error;
        std::future<bool> submit =
            std::async(std::launch::async, [&] { return destinations.Submit(office, pdf, "job", error); });
        ASSERT_TRUE(EndsInTime(submit));
        EXPECT_FALSE(submit.get());
        EXPECT_EQ(error, "The print server did not answer.");
    }
    {
        // A bound far beyond the deadline: only the stop ends the wait.
        CupsPrintDestinations destinations(200ms, std::chrono::milliseconds(10min));
        std::string error;
        std::future<bool> submit =
            std::async(std::launch::async, [&] { return destinations.Submit(office, pdf, "job", error); });
        ASSERT_EQ(submit.wait_for(500ms), std::future_status::timeout) << "still waiting for an answer";
        destinations.StopWaiting();
        ASSERT_TRUE(EndsInTime(submit));
        EXPECT_FALSE(submit.get());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(server.TakeConnections(), 2);
}

}  // namespace
}  // namespace vardo::platform
