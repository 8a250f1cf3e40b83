#include "game/production/MoneyManager.h"

#include "engine/core/World.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"

bool MoneyManager::CheckMoney(int _money) const { return _money < money; }

void MoneyManager::Pay(int _price) {
    money -= _price;
    world().store().SetInt(SaveKeys::MONEY, money);
    ShowMoney();
}

void MoneyManager::AddMoney() {
    money += packPrice;
    world().store().SetInt(SaveKeys::MONEY, money);
    ShowMoney();
}

void MoneyManager::ChangePackPrice() {
    ++packPrice;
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
    if (store.HasKey(SaveKeys::PACK_PRICE)) packPrice = store.GetInt(SaveKeys::PACK_PRICE);
    CheckMoneyStart();
    ShowMoney();
}
