#include "game/production/MoneyManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"

namespace {

// The balance and the pack price are saved as 32-bit integers. A sum past their range (only an
// edited save gets near it) stops at the end of the range instead of turning round to the
// other sign. The first change that stops there warns; the changes after it that stop there
// too (sweeping a pile at the cap) stay quiet until one fits in the range again.
int WithinRange(std::int64_t value, const char* what, bool& capped) {
    constexpr std::int64_t LOWEST = std::numeric_limits<int>::min();
    constexpr std::int64_t HIGHEST = std::numeric_limits<int>::max();
    std::int64_t kept = std::clamp(value, LOWEST, HIGHEST);
    const bool stopped = kept != value;
    if (stopped && !capped)
        Log::Warning("The wallet's {} cannot go past {}; it stays there", what, kept);
    capped = stopped;
    return static_cast<int>(kept);
}

}  // namespace

bool MoneyManager::CheckMoney(int _money) const { return _money < money; }

void MoneyManager::Pay(int _price) {
    money = WithinRange(std::int64_t{money} - _price, "balance", balanceCapped_);
    world().store().SetInt(SaveKeys::MONEY, money);
    ShowMoney();
}

void MoneyManager::AddMoney() {
    money = WithinRange(std::int64_t{money} + packPrice, "balance", balanceCapped_);
    world().store().SetInt(SaveKeys::MONEY, money);
    ShowMoney();
}

void MoneyManager::ChangePackPrice() {
    packPrice = WithinRange(std::int64_t{packPrice} + 1, "pack price", packPriceCapped_);
    world().store().SetInt(SaveKeys::PACK_PRICE, packPrice);
}

std::string MoneyManager::DisplayText(int balance) {
    std::string digits = NumberText::FormatInt(balance);
    std::size_t length = digits.size();
    if (length < 4 || length > 6) return digits;
    std::size_t whole = length - 3;
    return digits.substr(0, whole) + "." + digits.substr(whole, 2) + "K";
}

void MoneyManager::ShowMoney() {
    if (Text* text = moneyText.get()) text->text = DisplayText(money);
}

void MoneyManager::CheckMoneyStart() {
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::MONEY)) {
        money = store.GetInt(SaveKeys::MONEY);
    } else {
        money = startMoney;
        store.SetInt(SaveKeys::MONEY, money);
    }
    ShowMoney();
}

void MoneyManager::Start() {
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::PACK_PRICE)) {
        // Upgrades only ever raise the price from 1: a lower one is a damaged save, and would
        // take money from the wallet at every collection.
        const int saved = store.GetInt(SaveKeys::PACK_PRICE);
        if (saved >= 1)
            packPrice = saved;
        else
            Log::Warning("Saved pack price {} is out of range; keeping {}", saved, packPrice);
    }
    CheckMoneyStart();
    ShowMoney();
}
