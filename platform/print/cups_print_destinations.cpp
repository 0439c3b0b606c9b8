/*
 * Finds the default print queue and submits PDF files to it as IPP jobs. Each lookup or submission
 * sets a deadline in a Patience, connects, does its exchange and closes the connection. While the
 * server is silent libcups calls KeepWaiting, which ends the exchange at the deadline or once
 * stop_waiting_ is set. The lookup's answer is kept for the object's lifetime, while Submit
 * connects anew for each job.
 */
#include "platform/print/cups_print_destinations.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>

namespace vardo::platform {

namespace {

using SteadyTime = std::chrono::steady_clock;

// How long libcups waits in silence before it asks whether to go on.
constexpr double kSilenceStepSeconds = 0.1;

constexpr const char* kNoAnswer = "The print server did not answer.";

// When an exchange gives up: at its bound, or once the program is ending.
struct Patience {
    SteadyTime::time_point until;
    const std::atomic<bool>* stop_waiting = nullptr;
    // Set by KeepWaiting, so that Submit can tell a wait cut short from a refusal.
    bool gave_up = false;
};

int KeepWaiting(http_t*, void* data) {
    auto* patience = static_cast<Patience*>(data);
    // libcups goes on waiting on 1 and drops the exchange on 0.
    if (!*patience->stop_waiting && SteadyTime::now() < patience->until) return 1;
    patience->gave_up = true;
    return 0;
}

// No password is ever asked for: libcups would prompt on the terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// A connection to the scheduler whose every wait ends by the bound.
http_t* ConnectToScheduler(Patience& patience) {
    cupsSetPasswordCB2(NoPassword, nullptr);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(patience.until - SteadyTime::now());
    // The time left becomes an int of at least 1: a deadline 5 ms past gives -5 and so 1, and a
    // very long bound is held at 1 << 30.
    const int msec = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 1, 1 << 30));
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
    // The connection keeps this pointer, so the Patience must outlive it; both callers hold it on
    // their stack and close the connection before they return.
    if (http != nullptr) httpSetTimeout(http, kSilenceStepSeconds, KeepWaiting, &patience);
    return http;
}

}  // namespace

CupsPrintDestinations::CupsPrintDestinations(std::chrono::milliseconds lookup_bound,
                                             std::chrono::milliseconds submit_bound)
    : lookup_bound_(lookup_bound), submit_bound_(submit_bound) {}

std::optional<PrintDestination> CupsPrintDestinations::Default() {
    // The outer optional tells whether the scheduler was asked, the inner one what came of it, so
    // a failed lookup is remembered too and not repeated.
    if (!default_) default_ = LookUpDefault();
    return *default_;
}

std::optional<PrintDestination> CupsPrintDestinations::LookUpDefault() {
    Patience patience{SteadyTime::now() + lookup_bound_, &stop_waiting_};
    http_t* http = ConnectToScheduler(patience);
    if (http == nullptr) return std::nullopt;
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    httpClose(http);
    if (dest == nullptr) return std::nullopt;
    PrintDestination destination;
    destination.name = dest->name != nullptr ? dest->name : "";
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    destination.paper = PaperOfMediaName(media != nullptr ? media : "");
    cupsFreeDests(1, dest);
    if (destination.name.empty()) return std::nullopt;
    return destination;
}

bool CupsPrintDestinations::Submit(const PrintDestination& destination, const std::string& pdf_path,
                                   std::string_view title, std::string& error) {
    Patience patience{SteadyTime::now() + submit_bound_, &stop_waiting_};
    http_t* http = ConnectToScheduler(patience);
    if (http == nullptr) {
        error = "The print server could not be reached.";
        return false;
    }
    // The scheduler takes jobs for its queues, printers and classes alike, at /printers/<name>.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     destination.name.c_str());
    char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
    int port = 0;
    // The resource is split off without decoding, so it stays fit for an HTTP request: a queue
    // called Front Desk gives /printers/Front%20Desk.
    httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof(scheme), user, sizeof(user), host, sizeof(host), &port,
                    resource, sizeof(resource));

    // A string_view need not end in a null byte, which ippAddString relies on.
    const std::string job_title(title);
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    // Takes the request.
    ipp_t* response = cupsDoFileRequest(http, request, resource, pdf_path.c_str());
    // The IPP success codes run from 0 to successful-ok-conflicting, 2; anything above is a
    // refusal or an error.
    const bool queued = response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    // Read while the connection still exists, as httpClose frees it.
    const bool timed_out = patience.gave_up || httpError(http) == ETIMEDOUT;
    httpClose(http);
    if (queued) return true;
    const char* message = cupsLastErrorString();
    if (timed_out) {
        error = kNoAnswer;
    } else if (message != nullptr && message[0] != '\0') {
        error = message;
    } else {
        error = "The print job could not be queued.";
    }
    return false;
}

}  // namespace vardo::platform
