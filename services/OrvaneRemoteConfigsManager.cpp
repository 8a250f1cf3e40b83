/*
 * Relays the product-analytics service's remote settings and parses their text into typed values.
 * Start subscribes to updates and takes a first reading of readiness; Update then polls until the
 * settings are ready and announces that once. Values are not cached here, so each query goes back
 * to the service. The Convert overload for the wanted type does the parsing, and its false result
 * is what the typed query reports as an error.
 */
#include "services/OrvaneRemoteConfigsManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/Culture.h"
#include "services/OutsideServicesSystem.h"

namespace Orvane::SDK {
namespace {

// Returns a view into the caller's characters, so the text behind it must outlive the result.
std::string_view Trim(std::string_view text) {
    // The cast matters: isspace is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in the invariant form that from_chars reads, or empty when the text is not one.
std::string InvariantFloatText(std::string_view text, char decimal, char group) {
    // With a comma as decimal and a point as group separator, "-1.234,5e+2" becomes "-1234.5e+2".
    std::string out;
    std::size_t i = 0;
    // A leading plus is dropped because from_chars does not accept one.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    bool digits = false;
    // Group separators are skipped once a digit has been seen, wherever they stand: with a comma
    // as group separator, "1,2,3" reads as 123.
    for (; i < text.size() && (IsDigit(text[i]) || (digits && text[i] == group)); ++i)
        if (text[i] != group) {
            out += text[i];
            digits = true;
        }
    if (i < text.size() && text[i] == decimal) {
        out += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            out += text[i];
            digits = true;
        }
    }
    // Digits on one side of the separator are enough: ".5" and "5." pass where the point is the
    // decimal separator, a lone sign or separator does not.
    if (!digits) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        const std::size_t exponentStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) out += text[i];
        // An exponent mark needs a digit after it, so "1e" and "1e+" are refused.
        if (i == exponentStart) return {};
    }
    return i == text.size() ? out : std::string{};
}

}  // namespace

void OrvaneRemoteConfigsManager::Awake() {
    if (!ClaimInstance(*this)) SetEnabled(false);
}

void OrvaneRemoteConfigsManager::Start() {
    Sdk::ProductAnalyticsSdk& sdk = *OutsideServicesSystem::Of(world()).services().productAnalytics;
    // The callback holds a Ref instead of a bare this, so a notice arriving after the manager is
    // gone finds nothing to call.
    updateSubscription_ =
        sdk.OnRemoteConfigsUpdated.AddListener([self = Ref<OrvaneRemoteConfigsManager>(*this)] {
            if (OrvaneRemoteConfigsManager* manager = self.get())
                manager->OnRemoteConfigsUpdatedHandler();
        });
    // Settings already ready at this point set the flag without raising OnRemoteConfigReady; later
    // listeners have to ask IsRemoteConfigsReady themselves.
    isRemoteConfigsReady_ = sdk.IsRemoteConfigsReady();
}

void OrvaneRemoteConfigsManager::Update() {
    if (isRemoteConfigsReady_ || !IsRemoteConfigsReady()) return;
    // Set before the listeners run, so the event is not raised again on the next frame even if one
    // of them throws.
    isRemoteConfigsReady_ = true;
    OnRemoteConfigReady.Invoke();
}

void OrvaneRemoteConfigsManager::OnDestroy() {
    if (updateSubscription_)
        OutsideServicesSystem::Of(world())
            .services()
            .productAnalytics->OnRemoteConfigsUpdated.RemoveListener(*updateSubscription_);
}

bool OrvaneRemoteConfigsManager::IsRemoteConfigsReady() const {
    return OutsideServicesSystem::Of(world()).services().productAnalytics->IsRemoteConfigsReady();
}

std::optional<std::string> OrvaneRemoteConfigsManager::ReadValue(const std::string& key) const {
    return OutsideServicesSystem::Of(world())
        .services()
        .productAnalytics->GetRemoteConfigsValueAsString(key);
}

void OrvaneRemoteConfigsManager::OnRemoteConfigsUpdatedHandler() {
    OnRemoteConfigsUpdated.Invoke();
    Log::Info("OrvaneSDK GameAnalytics Remote configs updated.");
}

void OrvaneRemoteConfigsManager::LogFetchError(const std::string& key, const char* message) {
    Log::Error("OrvaneSDK Error fetching remote config value for key: {}. Exception: {}", key,
               message);
}

bool OrvaneRemoteConfigsManager::Convert(const std::string& text, int& result) {
    std::string_view digits = Trim(text);
    // One sign at most; from_chars reads the minus itself, the plus is dropped here.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return false;
    }
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, result);
    // from_chars stops at the first character it cannot use, so "12abc" would pass as 12 without
    // the end check. A number beyond int's range sets the error.
    return error == std::errc{} && stop == end;
}

bool OrvaneRemoteConfigsManager::Convert(const std::string& text, float& result) {
    // The other of comma and point becomes the group separator, so "1.500" is 1.5 on a device with
    // a decimal point and 1500 on one with a decimal comma.
    const char decimal = Culture::Current().decimalSeparator;
    const char group = decimal == ',' ? '.' : ',';
    const std::string invariant = InvariantFloatText(Trim(text), decimal, group);
    if (invariant.empty()) return false;
    const char* end = invariant.data() + invariant.size();
    float value = 0.0f;
    auto [stop, error] = std::from_chars(invariant.data(), end, value);
    // A value too large for a float, such as "1e99", is refused here; result is written only after
    // these checks.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return false;
    result = value;
    return true;
}

bool OrvaneRemoteConfigsManager::Convert(const std::string& text, std::string& result) {
    result = text;
    return true;
}

bool OrvaneRemoteConfigsManager::Convert(const std::string& text, bool& result) {
    std::string lower(Trim(text));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "true" && lower != "false") return false;
    result = lower == "true";
    return true;
}

}  // namespace Orvane::SDK
