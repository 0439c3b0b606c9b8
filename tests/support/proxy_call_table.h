#pragma once
// A table of a proxy's operations and what each sends, checked against the
// title test host: on a bound proxy every operation sends its one method
// with the arguments given (method 0: a direct call or a no-op, nothing
// sent) and gives its result from the answer; on an unbound proxy it sends
// nothing and answers 0 or false. A header of its own: it uses GoogleTest.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/runtime/script/script_value.h"
#include "tests/support/title_test_host.h"

namespace vardo::test_support {

template <class Proxy>
struct ProxyCall {
    const char* op;
    std::function<double(Proxy&)> call;
    uint16_t method;
    std::string args;  // the arguments' text, "(float 1, bool 0)"
    ScriptValue answer;
    double result;
};

template <class Proxy>
void CheckProxyCalls(TitleTestHost& host, Proxy& bound, Proxy& unbound, const std::string& actor,
                     std::span<const ProxyCall<Proxy>> calls) {
    for (const ProxyCall<Proxy>& c : calls) {
        SCOPED_TRACE(c.op);
        host.ClearLog();
        host.Answer(actor, c.method, c.answer);
        EXPECT_EQ(c.call(bound), c.result);
        EXPECT_EQ(host.Log(), c.method != 0 ? Lines{actor + ": " + std::to_string(c.method) + c.args} : Lines{});

        host.ClearLog();
        EXPECT_EQ(c.call(unbound), 0.0) << "an unbound proxy answers 0 or false";
        EXPECT_TRUE(host.Log().empty()) << "and sends nothing";
    }
}

}  // namespace vardo::test_support
