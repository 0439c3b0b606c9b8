/*
 * Turns each printer call into a script method sent to the linked actor, then converts the answer
 * to a C++ value. The four margin pairs differ only in their method ids and meet in SetMargin and
 * GetMargin, which do the change between points and inches. Nothing is cached here, so a getter
 * asks the actor afresh.
 */
#include "title/framework/proxies/printer_proxy.h"

#include <cmath>

#include "engine/runtime/core/numeric.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

namespace ids = method_ids;

constexpr std::string_view kPortrait = "PORTRAIT";
constexpr std::string_view kLandscape = "LANDSCAPE";
constexpr double kInchesPerPoint = 1.0 / 72.0;
constexpr double kPointsPerInch = 72.0;

}  // namespace

PrinterProxy::PrinterProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorLink(name, owner) {}

bool PrinterProxy::IsPrinterAvailable() { return BoolAnswer(Send(ids::kPrinterIsAvailable)); }
bool PrinterProxy::BeginDocument() { return BoolAnswer(Send(ids::kPrinterBeginDocument)); }
void PrinterProxy::EndDocument() { Send(ids::kPrinterEndDocument); }
void PrinterProxy::PrintActor(const ActorLink& actor) { Send(ids::kPrinterPrintActor, {ActorIdValue(actor.GetActorId())}); }
void PrinterProxy::PrintDisplay() { Send(ids::kPrinterPrintDisplay); }

// The orientation crosses as a word, and the portrait word is the same constant that IsPortrait
// compares with.
void PrinterProxy::SetPortrait(bool portrait) {
    Send(ids::kPrinterSetOrientation, {ScriptValue::OfString(String(portrait ? kPortrait : kLandscape))});
}

bool PrinterProxy::IsPortrait() {
    const ScriptValue answer = Send(ids::kPrinterGetOrientation);
    // The type is tested before the string is read, so an answer that is no string counts as not
    // portrait.
    return answer.GetType() == ScriptValueType::kStr && answer.GetString().View() == kPortrait;
}

void PrinterProxy::SetMargin(uint16_t method_id, int32_t points) {
    // The product is a double, so the fraction of an inch survives: 36 points go out as 0.5 and 7
    // points as about 0.0972.
    Send(method_id, {NumberValue(points * kInchesPerPoint)});
}

int32_t PrinterProxy::GetMargin(uint16_t method_id) {
    // Truncating would bring a third of the values back one point short
    // (7 points are 0.0972... inches, which × 72 gives 6.9999...).
    return SaturatingToInt(std::round(FloatAnswer(Send(method_id)) * kPointsPerInch));
}

void PrinterProxy::SetLeftMargin(int32_t points) { SetMargin(ids::kPrinterSetLeftMargin, points); }
int32_t PrinterProxy::GetLeftMargin() { return GetMargin(ids::kPrinterGetLeftMargin); }
void PrinterProxy::SetRightMargin(int32_t points) { SetMargin(ids::kPrinterSetRightMargin, points); }
int32_t PrinterProxy::GetRightMargin() { return GetMargin(ids::kPrinterGetRightMargin); }
void PrinterProxy::SetTopMargin(int32_t points) { SetMargin(ids::kPrinterSetTopMargin, points); }
int32_t PrinterProxy::GetTopMargin() { return GetMargin(ids::kPrinterGetTopMargin); }
void PrinterProxy::SetBottomMargin(int32_t points) { SetMargin(ids::kPrinterSetBottomMargin, points); }
int32_t PrinterProxy::GetBottomMargin() { return GetMargin(ids::kPrinterGetBottomMargin); }

}  // namespace vardo
