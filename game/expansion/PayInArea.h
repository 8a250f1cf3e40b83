// A pay-in area: a marked spot with a price sign. While the player stands on it and the wallet
// holds more than the price, the whole price is paid at once; on the next physics step the area
// opens (a sound, an effect, the opening saved, a level completed) and changes the farm. The
// payment is shown by bills flying from the player into the pad.
// Opened areas open again silently at every later start. The two kinds differ only in what
// opening does to the farm (`Open`).
//
// Saved state: the area's `id` holds the `id` itself once the area is open. A payment is saved
// together with the wallet as "Paid:" + `id` under the same key, so that a player who paid and
// quit before the opening step finds the area paid (sign $0), not the money lost.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

class LevelManager;
class MoneyManager;
class SoundControl;

class PayInArea : public Component {
public:
    static constexpr int BILLS = 8;
    static constexpr float BILL_FLIGHT_SECONDS = 0.45f;  // the first bill's; each next is later

    int price = 0;        // still to pay; 0 once paid
    Ref<Text> priceText;  // the price sign
    Prefab openFX;        // the effect spawned when the area opens
    Prefab billFX;        // one bill; `BILLS` of them fly into the pad at a payment
    Ref<GameObject> pad;  // where the bills land; the area's own place when none
    std::string id;       // the area's saved-state key and value
    Ref<SoundControl> sound;
    Ref<LevelManager> levelManager;

    // The changes of the opening, without sound, effect, saving or level.
    virtual void Open() = 0;
    bool opened() const { return opened_; }

    // The sign for a price: thousands cut to "K" for four to six digits ($2K, $25K, $250K),
    // plain digits otherwise ($750, $2500000).
    static std::string PriceSign(int price);
    // The saved value of an area that is paid for and not yet open.
    static std::string PaidValue(const std::string& id) { return "Paid:" + id; }

    void Awake() override;
    void OnTriggerStay(Collider& other) override;

protected:
    PayInArea() = default;

private:
    void TryPay(const Transform& payer);
    // The bills of a payment, from the payer's hands to the pad, each gone as it lands.
    void FlyBills(const Transform& payer);
    void OpenAfterPayment();
    void OpenOnce();
    void ShowMoneyText();

    Ref<MoneyManager> money;
    // Opening destroys the area at the end of the frame; until then it neither pays nor opens.
    bool opened_ = false;
};
