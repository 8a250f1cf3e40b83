/*
 * Turns the sandbox's JSON text into a checked SandboxConfig. LoadOrDefaults calls Load, which
 * reads the file and passes its text to Parse; ReadConfig then walks the sections with one reader
 * function or inline block for each. A missing value falls back to a default-made SandboxConfig,
 * so the defaults live only in the struct. Each section ends with Finish, which must come after
 * the last read because it reports the fields that nothing has read. Field faults leave Parse as
 * SandboxConfigError, and only LoadOrDefaults turns that error into defaults.
 */
#include "sdk/sandbox/SandboxConfig.h"

#include <spdlog/fmt/fmt.h>

#include "engine/data/FieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/platform/TextFile.h"
#include "sdk/sandbox/SandboxConfigError.h"

namespace Sdk {
namespace {

constexpr double LONGEST_WAIT = 3600;  // seconds; no sandbox latency is longer than an hour
// What a field of the file that nothing reads is called.
constexpr std::string_view UNKNOWN = "is not a known field";

// `hasCallback` tells whether the service has a way to report a failed start later. Without one,
// "callback" is not among the accepted texts, so a file cannot ask for a failure that would never
// be reported.
InitFailure ReadInitFailure(const FieldReader& reader, InitFailure fallback, bool hasCallback) {
    if (hasCallback)
        return reader.ChoiceOr("initFailure", fallback,
                               {{"none", InitFailure::None},
                                {"throw", InitFailure::Throw},
                                {"callback", InitFailure::Callback}});
    return reader.ChoiceOr("initFailure", fallback,
                           {{"none", InitFailure::None}, {"throw", InitFailure::Throw}});
}

// Null or missing: no error (the default).
std::optional<ConsentError> ReadConsentError(const FieldReader& reader, std::string_view key) {
    // An object that is present means an error even when it is empty: {} gives code 0 and the
    // default message. To have no error, the field must be null or left out.
    std::optional<FieldReader> error = reader.ObjectOrNull(key);
    if (!error) return std::nullopt;
    ConsentError read;
    // The range of a million either way fits an int, so the cast loses nothing.
    read.code = static_cast<int>(error->IntegerOr("code", 0, -1'000'000, 1'000'000));
    read.message = error->TextOr("message", "The consent service failed.");
    error->Finish(UNKNOWN);
    return read;
}

SandboxConfig::Consent ReadConsent(const FieldReader& reader,
                                   const SandboxConfig::Consent& fallback) {
    SandboxConfig::Consent consent;
    consent.formRequired = reader.BoolOr("formRequired", fallback.formRequired);
    // The file says "accept" or "refuse", while the struct holds a bool.
    consent.accepts =
        reader.ChoiceOr("answer", fallback.accepts, {{"accept", true}, {"refuse", false}});
    consent.updateLatency =
        reader.NumberOr("updateLatency", fallback.updateLatency, 0, LONGEST_WAIT);
    consent.formLatency = reader.NumberOr("formLatency", fallback.formLatency, 0, LONGEST_WAIT);
    // These two take no fallback, since the default is no error.
    consent.updateError = ReadConsentError(reader, "updateError");
    consent.formError = ReadConsentError(reader, "formError");
    reader.Finish(UNKNOWN);
    return consent;
}

// Decides which fields a format may have in the file, see ReadAdFormat.
enum class FormatKind { Interstitial, Rewarded, Banner };

// Reads the fields common to the formats, then those that `kind` allows. A field that does not
// apply is left unread on purpose, so Finish reports it: "grantsReward" under "interstitial" is a
// fault, as is "openDuration" under "banner".
SandboxConfig::AdFormat ReadAdFormat(const FieldReader& reader,
                                     const SandboxConfig::AdFormat& fallback, FormatKind kind) {
    // Starts as a copy so that the fields skipped for this kind still hold their defaults.
    SandboxConfig::AdFormat format = fallback;
    format.loadLatency = reader.NumberOr("loadLatency", fallback.loadLatency, 0, LONGEST_WAIT);
    format.fillRate = reader.NumberOr("fillRate", fallback.fillRate, 0, 1);
    format.loadFailureRate = reader.NumberOr("loadFailureRate", fallback.loadFailureRate, 0, 1);
    format.showFailureRate = reader.NumberOr("showFailureRate", fallback.showFailureRate, 0, 1);
    format.clickRate = reader.NumberOr("clickRate", fallback.clickRate, 0, 1);
    // Optional, unlike the rates: an empty value means that the revenue is not reported, which
    // differs from a reported 0.
    format.revenuePerImpression =
        reader.NumberOrNull("revenuePerImpression", fallback.revenuePerImpression, 0, 1000);
    if (kind != FormatKind::Banner)
        format.openDuration =
            reader.NumberOr("openDuration", fallback.openDuration, 0, LONGEST_WAIT);
    if (kind == FormatKind::Rewarded) {
        format.grantsReward = reader.BoolOr("grantsReward", fallback.grantsReward);
        format.rewardBeforeClose = reader.BoolOr("rewardBeforeClose", fallback.rewardBeforeClose);
    }
    reader.Finish(UNKNOWN);
    return format;
}

// Each format has its own fallback, so the same omission gives different values: without
// "openDuration" an interstitial stays open for 5 seconds and a rewarded ad for 15.
SandboxConfig::AdMediation ReadAdMediation(const FieldReader& reader,
                                           const SandboxConfig::AdMediation& fallback) {
    SandboxConfig::AdMediation mediation;
    mediation.initLatency = reader.NumberOr("initLatency", fallback.initLatency, 0, LONGEST_WAIT);
    mediation.initFailure = ReadInitFailure(reader, fallback.initFailure, true);
    mediation.adNetwork = reader.TextOr("adNetwork", fallback.adNetwork);
    mediation.interstitial = ReadAdFormat(reader.ObjectOrEmpty("interstitial"),
                                          fallback.interstitial, FormatKind::Interstitial);
    mediation.rewarded =
        ReadAdFormat(reader.ObjectOrEmpty("rewarded"), fallback.rewarded, FormatKind::Rewarded);
    mediation.banner =
        ReadAdFormat(reader.ObjectOrEmpty("banner"), fallback.banner, FormatKind::Banner);
    reader.Finish(UNKNOWN);
    return mediation;
}

SandboxConfig::ProductAnalytics ReadProductAnalytics(
    const FieldReader& reader, const SandboxConfig::ProductAnalytics& fallback) {
    SandboxConfig::ProductAnalytics analytics;
    // False because the product-analytics start has no callback, which leaves "none" and "throw".
    analytics.initFailure = ReadInitFailure(reader, fallback.initFailure, false);
    analytics.trackingAnswer = reader.ChoiceOr("trackingAuthorization", fallback.trackingAnswer,
                                               {{"notDetermined", TrackingAnswer::NotDetermined},
                                                {"restricted", TrackingAnswer::Restricted},
                                                {"denied", TrackingAnswer::Denied},
                                                {"authorized", TrackingAnswer::Authorized}});
    analytics.trackingAnswerLatency =
        reader.NumberOr("trackingAnswerLatency", fallback.trackingAnswerLatency, 0, LONGEST_WAIT);
    analytics.remoteConfigsReadyAfter = reader.NumberOr(
        "remoteConfigsReadyAfter", fallback.remoteConfigsReadyAfter, 0, LONGEST_WAIT);
    analytics.remoteConfigs = reader.TextMapOr("remoteConfigs", fallback.remoteConfigs);
    reader.Finish(UNKNOWN);
    return analytics;
}

SandboxConfig::Device ReadDevice(const FieldReader& reader, const SandboxConfig::Device& fallback) {
    SandboxConfig::Device device;
    // Optional: an empty value describes a device without an advertising id.
    device.advertisingId = reader.TextOrNull("advertisingId", fallback.advertisingId);
    device.installedPackages = reader.TextListOr("installedPackages", fallback.installedPackages);
    device.networkReachability =
        reader.ChoiceOr("networkReachability", fallback.networkReachability,
                        {{"notReachable", NetworkReachability::NotReachable},
                         {"carrierData", NetworkReachability::ReachableViaCarrierDataNetwork},
                         {"localNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    device.failingCalls = reader.TextListOr("failingCalls", fallback.failingCalls);
    reader.Finish(UNKNOWN);
    return device;
}

// The configuration the file's top-level object describes.
SandboxConfig ReadConfig(const nlohmann::json& root) {
    // The source of every fallback below. A file holding only {"adMediation": {"banner":
    // {"fillRate": 0.5}}} changes that one rate and keeps the banner's 0.5 second load latency and
    // everything else.
    const SandboxConfig defaults;
    SandboxConfig config;
    // The top level has an empty path, which Parse relies on when it words a fault.
    const FieldReader reader(root, "");
    config.seed = reader.UnsignedOr("seed", defaults.seed);
    config.platform = reader.ChoiceOr(
        "platform", defaults.platform,
        {{"android", RuntimePlatform::Android}, {"iphone", RuntimePlatform::IPhone}});
    config.consent = ReadConsent(reader.ObjectOrEmpty("consent"), defaults.consent);
    config.adMediation = ReadAdMediation(reader.ObjectOrEmpty("adMediation"), defaults.adMediation);

    // Small sections are read in place, but each still needs its own Finish; the one on the
    // top-level reader comes last, after all the section names have been asked for.
    FieldReader adQuality = reader.ObjectOrEmpty("adQuality");
    config.adQuality.initLatency =
        adQuality.NumberOr("initLatency", defaults.adQuality.initLatency, 0, LONGEST_WAIT);
    config.adQuality.initFailure = ReadInitFailure(adQuality, defaults.adQuality.initFailure, true);
    adQuality.Finish(UNKNOWN);

    config.productAnalytics =
        ReadProductAnalytics(reader.ObjectOrEmpty("productAnalytics"), defaults.productAnalytics);

    FieldReader attribution = reader.ObjectOrEmpty("attribution");
    config.attribution.initFailure =
        ReadInitFailure(attribution, defaults.attribution.initFailure, false);
    attribution.Finish(UNKNOWN);

    FieldReader social = reader.ObjectOrEmpty("social");
    config.social.initLatency =
        social.NumberOr("initLatency", defaults.social.initLatency, 0, LONGEST_WAIT);
    config.social.initFailure = ReadInitFailure(social, defaults.social.initFailure, true);
    social.Finish(UNKNOWN);

    config.device = ReadDevice(reader.ObjectOrEmpty("device"), defaults.device);
    reader.Finish(UNKNOWN);
    return config;
}

}  // namespace

// Both kinds of fault become SandboxConfigError, so callers have one type to catch. Broken JSON
// carries an empty field, because no single field is to blame.
SandboxConfig SandboxConfig::Parse(std::string_view text, const std::string& origin) {
    const JsonText::Parsed parsed = JsonText::Parse(text);
    if (!parsed.error.empty())
        throw SandboxConfigError(origin + ": is not valid JSON: " + parsed.error, "");
    try {
        return ReadConfig(parsed.value);
    } catch (const FieldReader::Fault& fault) {
        // A fault in the root itself has no field name, so the message says "the top level" while
        // the error's field stays empty.
        const std::string where = fault.field.empty() ? "the top level" : fault.field;
        throw SandboxConfigError(
            fmt::format("{}: {} {} (found {})", origin, where, fault.problem, fault.found),
            fault.field);
    }
}

// Faults in the content are reported under the bare file name, but a file that cannot be read is
// reported with its path as given, which helps to find it.
SandboxConfig SandboxConfig::Load(const std::filesystem::path& file) {
    const std::string origin = file.filename().string();
    TextFile::Read read = TextFile::Load(file);
    if (!read.ok) throw SandboxConfigError(file.string() + ": " + read.error, "");
    return Parse(read.text, origin);
}

// One fault discards the whole file: a single bad rate also drops the valid seed, platform and
// other sections. Only SandboxConfigError is caught here; other exceptions pass through.
SandboxConfig SandboxConfig::LoadOrDefaults(const std::filesystem::path& file) {
    try {
        return Load(file);
    } catch (const SandboxConfigError& error) {
        Log::Error("The sandbox services use their defaults: {}", error.what());
        return SandboxConfig{};
    }
}

}  // namespace Sdk
