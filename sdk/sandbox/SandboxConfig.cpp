#include "sdk/sandbox/SandboxConfig.h"

#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/platform/TextFile.h"
#include "sdk/sandbox/FieldReader.h"

namespace Sdk {
namespace {

constexpr double LONGEST_WAIT = 3600;  // seconds; no sandbox latency is longer than an hour

InitFailure ReadInitFailure(FieldReader& reader, InitFailure fallback, bool hasCallback) {
    if (hasCallback)
        return reader.Choice("initFailure", fallback,
                             {{"none", InitFailure::None},
                              {"throw", InitFailure::Throw},
                              {"callback", InitFailure::Callback}});
    return reader.Choice("initFailure", fallback,
                         {{"none", InitFailure::None}, {"throw", InitFailure::Throw}});
}

// Null or missing: no error (the default).
std::optional<ConsentError> ReadConsentError(FieldReader& reader, std::string_view key) {
    std::optional<FieldReader> error = reader.ObjectOrNull(key);
    if (!error) return std::nullopt;
    ConsentError read;
    read.code = static_cast<int>(error->Integer("code", 0, -1'000'000, 1'000'000));
    read.message = error->Text("message", "The consent service failed.");
    error->Finish();
    return read;
}

SandboxConfig::Consent ReadConsent(FieldReader reader, const SandboxConfig::Consent& fallback) {
    SandboxConfig::Consent consent;
    consent.formRequired = reader.Bool("formRequired", fallback.formRequired);
    consent.accepts =
        reader.Choice("answer", fallback.accepts, {{"accept", true}, {"refuse", false}});
    consent.updateLatency = reader.Number("updateLatency", fallback.updateLatency, 0, LONGEST_WAIT);
    consent.formLatency = reader.Number("formLatency", fallback.formLatency, 0, LONGEST_WAIT);
    consent.updateError = ReadConsentError(reader, "updateError");
    consent.formError = ReadConsentError(reader, "formError");
    reader.Finish();
    return consent;
}

enum class FormatKind { Interstitial, Rewarded, Banner };

SandboxConfig::AdFormat ReadAdFormat(FieldReader reader, const SandboxConfig::AdFormat& fallback,
                                     FormatKind kind) {
    SandboxConfig::AdFormat format = fallback;
    format.loadLatency = reader.Number("loadLatency", fallback.loadLatency, 0, LONGEST_WAIT);
    format.fillRate = reader.Number("fillRate", fallback.fillRate, 0, 1);
    format.loadFailureRate = reader.Number("loadFailureRate", fallback.loadFailureRate, 0, 1);
    format.showFailureRate = reader.Number("showFailureRate", fallback.showFailureRate, 0, 1);
    format.clickRate = reader.Number("clickRate", fallback.clickRate, 0, 1);
    format.revenuePerImpression =
        reader.NumberOrNull("revenuePerImpression", fallback.revenuePerImpression, 0, 1000);
    if (kind != FormatKind::Banner)
        format.openDuration = reader.Number("openDuration", fallback.openDuration, 0, LONGEST_WAIT);
    if (kind == FormatKind::Rewarded) {
        format.grantsReward = reader.Bool("grantsReward", fallback.grantsReward);
        format.rewardBeforeClose = reader.Bool("rewardBeforeClose", fallback.rewardBeforeClose);
    }
    reader.Finish();
    return format;
}

SandboxConfig::AdMediation ReadAdMediation(FieldReader reader,
                                           const SandboxConfig::AdMediation& fallback) {
    SandboxConfig::AdMediation mediation;
    mediation.initLatency = reader.Number("initLatency", fallback.initLatency, 0, LONGEST_WAIT);
    mediation.initFailure = ReadInitFailure(reader, fallback.initFailure, true);
    mediation.adNetwork = reader.Text("adNetwork", fallback.adNetwork);
    mediation.interstitial = ReadAdFormat(reader.Object("interstitial"), fallback.interstitial,
                                          FormatKind::Interstitial);
    mediation.rewarded =
        ReadAdFormat(reader.Object("rewarded"), fallback.rewarded, FormatKind::Rewarded);
    mediation.banner = ReadAdFormat(reader.Object("banner"), fallback.banner, FormatKind::Banner);
    reader.Finish();
    return mediation;
}

SandboxConfig::ProductAnalytics ReadProductAnalytics(
    FieldReader reader, const SandboxConfig::ProductAnalytics& fallback) {
    SandboxConfig::ProductAnalytics analytics;
    analytics.initFailure = ReadInitFailure(reader, fallback.initFailure, false);
    analytics.trackingAnswer = reader.Choice("trackingAuthorization", fallback.trackingAnswer,
                                             {{"notDetermined", TrackingAnswer::NotDetermined},
                                              {"restricted", TrackingAnswer::Restricted},
                                              {"denied", TrackingAnswer::Denied},
                                              {"authorized", TrackingAnswer::Authorized}});
    analytics.trackingAnswerLatency =
        reader.Number("trackingAnswerLatency", fallback.trackingAnswerLatency, 0, LONGEST_WAIT);
    analytics.remoteConfigsReadyAfter =
        reader.Number("remoteConfigsReadyAfter", fallback.remoteConfigsReadyAfter, 0, LONGEST_WAIT);
    analytics.remoteConfigs = reader.TextMap("remoteConfigs", fallback.remoteConfigs);
    reader.Finish();
    return analytics;
}

SandboxConfig::Device ReadDevice(FieldReader reader, const SandboxConfig::Device& fallback) {
    SandboxConfig::Device device;
    device.advertisingId = reader.TextOrNull("advertisingId", fallback.advertisingId);
    device.installedPackages = reader.TextList("installedPackages", fallback.installedPackages);
    device.networkReachability =
        reader.Choice("networkReachability", fallback.networkReachability,
                      {{"notReachable", NetworkReachability::NotReachable},
                       {"carrierData", NetworkReachability::ReachableViaCarrierDataNetwork},
                       {"localNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    device.failingCalls = reader.TextList("failingCalls", fallback.failingCalls);
    reader.Finish();
    return device;
}

}  // namespace

SandboxConfig SandboxConfig::Parse(std::string_view text, const std::string& origin) {
    const JsonText::Parsed parsed = JsonText::Parse(text);
    if (!parsed.error.empty())
        throw SandboxConfigError(origin + ": is not valid JSON: " + parsed.error, "");
    const nlohmann::json& root = parsed.value;

    const SandboxConfig defaults;
    SandboxConfig config;
    FieldReader reader(root, origin);
    config.seed = reader.Unsigned("seed", defaults.seed);
    config.platform =
        reader.Choice("platform", defaults.platform,
                      {{"android", RuntimePlatform::Android}, {"iphone", RuntimePlatform::IPhone}});
    config.consent = ReadConsent(reader.Object("consent"), defaults.consent);
    config.adMediation = ReadAdMediation(reader.Object("adMediation"), defaults.adMediation);

    FieldReader adQuality = reader.Object("adQuality");
    config.adQuality.initLatency =
        adQuality.Number("initLatency", defaults.adQuality.initLatency, 0, LONGEST_WAIT);
    config.adQuality.initFailure = ReadInitFailure(adQuality, defaults.adQuality.initFailure, true);
    adQuality.Finish();

    config.productAnalytics =
        ReadProductAnalytics(reader.Object("productAnalytics"), defaults.productAnalytics);

    FieldReader attribution = reader.Object("attribution");
    config.attribution.initFailure =
        ReadInitFailure(attribution, defaults.attribution.initFailure, false);
    attribution.Finish();

    FieldReader social = reader.Object("social");
    config.social.initLatency =
        social.Number("initLatency", defaults.social.initLatency, 0, LONGEST_WAIT);
    config.social.initFailure = ReadInitFailure(social, defaults.social.initFailure, true);
    social.Finish();

    config.device = ReadDevice(reader.Object("device"), defaults.device);
    reader.Finish();
    return config;
}

SandboxConfig SandboxConfig::Load(const std::filesystem::path& file) {
    const std::string origin = file.filename().string();
    TextFile::Read read = TextFile::Load(file);
    if (!read.ok) throw SandboxConfigError(file.string() + ": " + read.error, "");
    return Parse(read.text, origin);
}

SandboxConfig SandboxConfig::LoadOrDefaults(const std::filesystem::path& file) {
    try {
        return Load(file);
    } catch (const SandboxConfigError& error) {
        Log::Error("The sandbox services use their defaults: {}", error.what());
        return SandboxConfig{};
    }
}

}  // namespace Sdk
