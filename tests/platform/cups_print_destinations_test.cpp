// The CUPS destinations against a print server that takes connections and
// never answers: the default destination's lookup and a job's handover give
// up within their bounds (each run on a thread of its own and waited for with
// a deadline far above those bounds), and the lookup is made once. And
// against one that takes one job: what the job's request holds.
#include "platform/print/cups_print_destinations.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

using namespace std::chrono_literals;

// Far above every bound the tests set, and far below a minute.
constexpr auto kDeadline = 20s;

// A loopback listener, named to every thread's libcups as the print server.
// The kernel completes the connections on its own.
class LoopbackServer {
public:
    LoopbackServer() {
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
    ~LoopbackServer() {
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

protected:
    int fd_ = -1;

private:
    uint16_t port_ = 0;
    std::optional<std::string> server_before_;
};

// Never reads or writes.
using SilentServer = LoopbackServer;

// Takes one request, keeps its operation, its attributes (by name, the
// values as bytes) and the document after them, and answers that the job is
// queued.
class OneJobServer final : public LoopbackServer {
public:
    OneJobServer() : serving_([this] { Serve(); }) {}
    ~OneJobServer() { Join(); }
    // What the server kept is read after this.
    void Join() {
        if (serving_.joinable()) serving_.join();
    }

    uint16_t operation = 0;
    std::map<std::string, std::string> attributes;
    std::string document;

private:
    static uint16_t Word(const std::string& bytes, size_t at) {
        return at + 2 <= bytes.size() ? static_cast<uint16_t>(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])) : 0;
    }
    void Serve() {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kDeadline).count())) != 1) return;
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char chunk[4096];
        size_t body = std::string::npos, length = 0;
        while (body == std::string::npos || request.size() < body + length) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            request.append(chunk, static_cast<size_t>(got));
            const size_t end = request.find("\r\n\r\n");
            if (body == std::string::npos && end != std::string::npos) {
                body = end + 4;
                const size_t field = request.find("Content-Length: ");
                if (field < end) length = std::strtoul(request.c_str() + field + 16, nullptr, 10);
                // libcups waits a second for this before it sends the body anyway.
                const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(client, go_on.data(), go_on.size(), MSG_NOSIGNAL);
            }
        }
        const std::string ipp = body < request.size() ? request.substr(body) : "";
        operation = Word(ipp, 2);
        size_t at = 8;
        while (at < ipp.size() && ipp[at] != 0x03) {
            if (uint8_t(ipp[at]) < 0x10) {  // a group begins
                ++at;
                continue;
            }
            const uint16_t name_length = Word(ipp, at + 1);
            const std::string name = ipp.substr(at + 3, name_length);
            const uint16_t value_length = Word(ipp, at + 3 + name_length);
            attributes[name] = ipp.substr(at + 5 + name_length, value_length);
            at += 5 + name_length + value_length;
        }
        if (at < ipp.size()) document = ipp.substr(at + 1);
        const auto attribute = [](char tag, const std::string& name, const std::string& value) {
            return std::string(1, tag) + char(name.size() >> 8) + char(name.size()) + name + char(value.size() >> 8) +
                   char(value.size()) + value;
        };
        // Version 2.0, successful-ok, request 1; then the operation's group and the job's.
        const std::string answer = std::string("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9) +
                                   attribute('\x47', "attributes-charset", "utf-8") +
                                   attribute('\x48', "attributes-natural-language", "en") + '\x02' +
                                   attribute('\x21', "job-id", std::string("\x00\x00\x00\x2a", 4)) + '\x03';
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                                  std::to_string(answer.size()) + "\r\n\r\n" + answer;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    std::thread serving_;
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

TEST(CupsPrintDestinationsTest, AJobIsOnePrintJobRequestWithItsTitleAndThePdf) {
    test_support::TempRoot root;
    const std::string pdf = root.Write("job.pdf", "%PDF-1.4 the document").string();
    std::string error;
    bool queued = false;
    {
        OneJobServer server;
        CupsPrintDestinations destinations;
        std::future<bool> submit = std::async(std::launch::async, [&] {
            return destinations.Submit({"office", PaperSize::kA4}, pdf, "Zo\u00EB's race", error);
        });
        ASSERT_TRUE(EndsInTime(submit));
        queued = submit.get();
        server.Join();
        EXPECT_EQ(server.operation, 0x0002) << "Print-Job";
        const std::string uri = server.attributes["printer-uri"];
        EXPECT_EQ(uri.substr(uri.rfind('/') - 9), "/printers/office");
        EXPECT_EQ(server.attributes["job-name"], "Zo\u00EB's race");
        EXPECT_EQ(server.attributes["document-format"], "application/pdf");
        EXPECT_EQ(server.document, "%PDF-1.4 the document");
    }
    EXPECT_TRUE(queued) << error;
}

}  // namespace
}  // namespace vardo::platform
