/*
 * Turns the consent answer into the start of the outside SDKs. Start subscribes to the consent
 * event; the handler stores the answer, starts the analytics and then runs the ad, social and
 * attribution steps in turn. Each of these three keeps a done flag, so a later attempt skips what
 * has already started. An exception that escapes the completion leads to RetrySequence, which
 * waits, goes through the three steps again and then repeats the completion.
 */
#include "services/OrvaneTrackingManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/Utils.h"
#include "services/internal/TruthText.h"

namespace Orvane::SDK {

namespace {
// Runs one step of the start-up under the engine's guard: a failure becomes the error line
// `failed` followed by the failure's message.
template <typename Step>
bool Attempt(Step&& step, const char* failed) {
    // Returns true when the step ran to its end and false when it failed, so callers can pass the
    // result on as their own. The lambda keeps only the pointer `failed`, so the text must live
    // until the call returns, as a literal does.
    return RunGuarded(std::forward<Step>(step), [failed](const char* what) {
        Log::Error("[OrvaneSDK]: {}{}", failed, what);
    });
}
}  // namespace

void OrvaneTrackingManager::Start() {
    if (OrvaneUmpPrivacyManager* ump = umpPrivacyManager.get()) {
        LogInfo("Initializing Tracking for Android");
        consentListener_ = ump->OnUserInteracted.AddListener(
            [this](bool accepted) { HandleUserInteractedWithPrivacy(accepted); });
    } else {
        LogError("UMP Privacy Manager is not assigned.");
    }
    if (!ironSourceManager) {
        LogWarning("IronSource SDK not set. Attempting to find it in the scene.");
        ironSourceManager = world().FindObjectOfType<OrvaneSDKIronSourceManager>();
        if (!ironSourceManager) LogError("IronSource SDK not found in the scene.");
    }
}

void OrvaneTrackingManager::OnDestroy() {
    // The listener captures this, so it must not outlive the component. The id is missing when
    // Start found no privacy manager, and the manager itself may already be gone.
    if (OrvaneUmpPrivacyManager* ump = umpPrivacyManager.get(); ump && consentListener_)
        ump->OnUserInteracted.RemoveListener(*consentListener_);
}

void OrvaneTrackingManager::HandleUserInteractedWithPrivacy(bool privacyAccepted) {
    // Stored before the start, because the ad and social steps read it, also in a retry that runs
    // much later.
    isPrivacyAccepted_ = privacyAccepted;
    LogInfo(fmt::format("Privacy Accepted: {}", TruthText(privacyAccepted)));
    InitializeTracking();
}

void OrvaneTrackingManager::InitializeTracking() {
    if (isInitialized_) return;
    LogInfo("Initializing Tracking...");
    // Stands outside the retried steps: a failure here is logged and the start goes on with the
    // other SDKs.
    InitializeGameAnalytics();
    // Read whatever the consent; without consent it is not even logged.
    std::optional<std::string> advertisingId = Utils::GetAdvertisingID();
    if (!isPrivacyAccepted_ || !advertisingId || advertisingId->empty())
        LogWarning("Consent not accepted or Advertising ID unavailable.");
    else
        LogInfo("Advertising ID: " + *advertisingId);
    InitializeTrackingSDKs();
}

void OrvaneTrackingManager::InitializeGameAnalytics() {
    Attempt(
        [this] {
            if (OrvaneSDKGameAnalyticsSDKInitializer* initializer =
                    gameAnalyticsSDKInitializer.get())
                initializer->Initialize();
            LogInfo("Game Analytics initialized.");
        },
        "Game Analytics initialization failed: ");
}

void OrvaneTrackingManager::InitializeTrackingSDKs() {
    // Each step guards itself; what escapes is a failure of the completion.
    const bool done = Attempt(
        [this] {
            // The results of the three steps are not used here, so a step that returns false holds
            // back neither the next one nor OnInitialized.
            InitializeIronSource();
            InitializeFacebookSDK();
            InitializeAdjust();
            OnInitialized();
        },
        "SDK initialization failed: ");
    if (!done) RetryInitialization();
}

bool OrvaneTrackingManager::InitializeIronSource() {
    if (ironSourceInitialized_) return true;
    OrvaneSDKIronSourceManager* manager = ironSourceManager.get();
    if (!manager) {
        LogError("IronSource SDK not found. Initialization skipped.");
        return false;
    }
    return Attempt(
        [this, manager] {
            manager->Initialize(isPrivacyAccepted_);
            // Set only after Initialize has returned: if it throws, the flag stays false and the
            // next attempt calls it again.
            ironSourceInitialized_ = true;
            LogInfo("IronSource SDK initialized successfully.");
        },
        "IronSource SDK initialization failed: ");
}

bool OrvaneTrackingManager::InitializeFacebookSDK() {
    if (facebookInitialized_) return true;
    return Attempt(
        [this] {
            if (OrvaneSDKFacebookSDKInitializer* initializer = facebookSDKInitializer.get())
                initializer->Initialize(isPrivacyAccepted_);
            facebookInitialized_ = true;
            LogInfo("Facebook SDK initialized successfully.");
        },
        "Facebook SDK initialization failed: ");
}

bool OrvaneTrackingManager::InitializeAdjust() {
    if (adjustInitialized_) return true;
    return Attempt(
        [this] {
            if (OrvaneSDKAdjustInitializer* initializer = adjustInitializer.get())
                initializer->Initialize();
            adjustInitialized_ = true;
            LogInfo("Adjust SDK initialized successfully.");
        },
        "Adjust SDK initialization failed: ");
}

bool OrvaneTrackingManager::CheckAndInitializeSDKs() {
    // All three every time: a failing step must not keep the others from their attempt.
    const bool ironSource = InitializeIronSource();
    const bool facebook = InitializeFacebookSDK();
    const bool adjust = InitializeAdjust();
    return ironSource && facebook && adjust;
}

void OrvaneTrackingManager::OnInitialized() {
    // Set before the event, so it stays true when a listener throws. A further consent answer then
    // starts nothing, and the retry routine alone carries on.
    isInitialized_ = true;
    LogInfo("SDKs initialized successfully.");
    OnFinished.Invoke();
}

void OrvaneTrackingManager::RetryInitialization() { StartRoutine(RetrySequence()); }

Routine OrvaneTrackingManager::RetrySequence() {
    if (retryCount_ >= maxRetries) {
        LogError("Maximum retry attempts reached. Initialization failed.");
        co_return;
    }
    ++retryCount_;
    // The count is raised first, so the wait doubles from 2 seconds: 2^1 = 2 for the first
    // attempt, 2^3 = 8 for the third, 2^10 = 1024 for the tenth.
    co_await Wait{static_cast<float>(std::ldexp(1.0, retryCount_))};
    LogInfo(fmt::format("Retrying SDK initialization... Attempt {}/{}", retryCount_, maxRetries));
    // A further attempt gets a routine of its own and this one ends, so the attempts follow each
    // other and do not overlap. Steps already done return true at once.
    if (!CheckAndInitializeSDKs() && retryCount_ <= 9) {
        RetryInitialization();
        co_return;
    }
    // Unguarded: a completion that fails again inside an attempt ends the retries, and the
    // engine writes the failure of this routine.
    OnInitialized();
}

void OrvaneTrackingManager::LogInfo(const std::string& message, bool verbose) const {
    // With verbose false the line is written only while retryCount_ is 1, from the count of the
    // first retry until that of the second.
    if (verbose || retryCount_ == 1) Log::Info("[OrvaneSDK]: {}", message);
}

void OrvaneTrackingManager::LogWarning(const std::string& message) const {
    Log::Warning("[OrvaneSDK]: {}", message);
}

void OrvaneTrackingManager::LogError(const std::string& message) const {
    Log::Error("[OrvaneSDK]: {}", message);
}

}  // namespace Orvane::SDK
