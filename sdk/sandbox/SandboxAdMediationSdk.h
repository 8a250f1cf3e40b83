// The ad-mediation service on this machine: the start succeeds or fails as configured after a
// latency; the ad objects it makes load after their format's latency, fail and fill by the
// configured rates (drawn from the seeded random source), pay the configured revenue per
// impression and, headless, close by themselves after their open time.
#pragma once

#include <optional>

#include "sdk/AdMediationSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxPerson.h"
#include "sdk/sandbox/SandboxRandom.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxAdMediationSdk final : public AdMediationSdk {
public:
    // The error codes this sandbox reports.
    static constexpr int ERROR_INIT_FAILED = 1010;
    static constexpr int ERROR_INVALID_APP_KEY = 1011;
    static constexpr int ERROR_NOT_STARTED = 508;
    static constexpr int ERROR_NO_FILL = 509;
    static constexpr int ERROR_LOAD_FAILED = 510;
    static constexpr int ERROR_NOT_READY = 1023;
    static constexpr int ERROR_SHOW_FAILED = 1022;

    SandboxAdMediationSdk(const SandboxConfig::AdMediation& config, SandboxRandom& random,
                          SandboxHost& host, Journal& journal);

    void SetTrackNetworkState(bool enabled) override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetConsent(bool consent) override;
    void SetApplicationPaused(bool paused) override;
    void Init(const std::string& appKey, const std::string& userId) override;

    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    std::unique_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId,
                                             const BannerOptions& options) override;

    // For the ad objects of this service.
    const SandboxConfig::AdMediation& config() const { return config_; }
    SandboxRandom& random() { return random_; }
    SandboxHost& host() { return host_; }
    Journal& journal() { return journal_; }
    const SandboxService& service() const { return service_; }
    // The person at the screen, or null headless (see SandboxPerson).
    SandboxPerson* person() const { return person_; }
    void SetPerson(SandboxPerson* person) { person_ = person; }
    // Draws how a load of `format` ends: an error, or none when an ad was found.
    std::optional<AdError> DrawLoadOutcome(const SandboxConfig::AdFormat& format);

private:
    SandboxConfig::AdMediation config_;
    SandboxRandom& random_;
    SandboxHost& host_;
    Journal& journal_;
    SandboxService service_;
    SandboxPerson* person_ = nullptr;
    bool initRequested_ = false;
    bool started_ = false;
};

}  // namespace Sdk
