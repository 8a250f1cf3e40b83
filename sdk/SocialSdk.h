// The social service: started once with a completion and a hide callback (it may cover the game
// with its own screens), and told of every app activation.
#pragma once

#include <functional>

namespace Sdk {

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once the start is over, also when it failed (IsInitialized then
    // stays false); `onHideGame` runs whenever the service covers or uncovers the game.
    // May raise SdkError.
    virtual void Init(InitDelegate onInitComplete, HideDelegate onHideGame) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Sdk
