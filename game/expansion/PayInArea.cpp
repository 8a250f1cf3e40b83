/*
 * Takes a spot on the ground from unpaid through paid to open, keeping the stage in the save
 * store. Awake restores the stage; after that, contacts with the player drive it: one pays and
 * sets the price to 0, a later one finds that 0 and opens. Both the restored and the paid path end
 * in OpenOnce, whose flag lets the subclass's Open run a single time.
 */
#include "game/expansion/PayInArea.h"

#include "engine/physics/Collider.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyManager.h"

std::string PayInArea::PriceSign(int price) {
    std::string digits = std::to_string(price);
    std::size_t length = digits.size();
    // The last three digits are cut, not rounded: 2999 has four digits, keeps "2" and shows as
    // $2K.
    if (length >= 4 && length <= 6) return "$" + digits.substr(0, length - 3) + "K";
    return "$" + digits;
}

void PayInArea::Awake() {
    SaveStore& store = world().store();
    store.SetString(SaveKeys::START, SaveKeys::START);
    if (store.HasKey(SaveKeys::START) && store.GetString(SaveKeys::START) == id) OpenOnce();
    if (store.HasKey(id)) {
        // A paid value leaves the area closed with nothing to pay, so the player's next contact
        // opens it; any other value under the key opens it now.
        if (store.GetString(id) == PaidValue(id))
            price = 0;
        else
            OpenOnce();
    }
    money = world().FindObjectOfType<MoneyManager>();
    ShowMoneyText();
}

void PayInArea::OnTriggerStay(Collider& other) {
    if (opened_ || !other.gameObject().CompareTag("Player")) return;
    if (price <= 0)
        OpenAfterPayment();
    else
        TryPay(other.transform());
}

void PayInArea::TryPay(const Transform& payer) {
    MoneyManager* wallet = money.get();
    if (!wallet || !wallet->CheckMoney(price)) return;
    {
        SaveStore::Together together(world().store());
        wallet->Pay(price);
        world().store().SetString(id, PaidValue(id));
    }
    // Zeroed only after Pay has used the amount; the next contact then takes the opening branch.
    price = 0;
    ShowMoneyText();
    FlyBills(payer);
}

void PayInArea::FlyBills(const Transform& payer) {
    if (!billFX) return;
    const GameObject* landing = pad.get();
    const glm::vec3 to = landing ? landing->transform().position() : transform().position();
    const glm::vec3 from = payer.position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    Tweens& tweens = Tweens::Of(world());
    World& here = world();
    for (int i = 0; i < BILLS; ++i) {
        GameObject& bill = world().Instantiate(billFX, from, none);
        Ref<GameObject> flying(bill);
        // Each bill flies 0.05 s longer than the one before: the first lands after 0.45 s, the
        // eighth after 0.45 + 0.05 * 7 = 0.80 s.
        tweens.LocalJump(bill.transform(), to, 1.5f, 1, BILL_FLIGHT_SECONDS + 0.05f * i)
            .OnComplete([&here, flying] {
                if (GameObject* arrived = flying.get()) here.Destroy(*arrived);
            });
    }
}

void PayInArea::OpenAfterPayment() {
    if (SoundControl* player = sound.get()) player->OpenPlay();
    if (openFX)
        world().Instantiate(openFX, transform().position() + transform().up(),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Replaces the paid mark, so a later start opens the area straight from Awake.
    world().store().SetString(id, id);
    if (LevelManager* levels = levelManager.get()) levels->CompletedLevel();
    OpenOnce();
}

void PayInArea::OpenOnce() {
    // The area whose id is "Start" is found open twice at start (by the "Start" key and by its
    // own); it opens once.
    if (opened_) return;
    opened_ = true;
    Open();
}

void PayInArea::ShowMoneyText() {
    if (Text* sign = priceText.get()) sign->text = PriceSign(price);
}
