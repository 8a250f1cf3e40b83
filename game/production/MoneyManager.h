// The wallet: the player's money as a whole number, saved at every change and shown on screen in
// a short form with a "K" for thousands. Money comes in through collected money objects and
// goes out through pay-in areas.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class MoneyManager : public Component {
public:
    int startMoney = 0;   // balance of a fresh install
    Ref<Text> moneyText;  // where the balance is shown
    int money = 0;        // current balance
    int packPrice = 1;    // credited for each collected money object

    // True when the price is less than the balance: an equal balance is not enough.
    bool CheckMoney(int _money) const;
    // Takes the price from the balance, unchecked: callers ask CheckMoney first.
    void Pay(int _price);
    // One collected money object: the balance grows by the pack price.
    void AddMoney();
    // A money upgrade: each later money object is worth one more.
    void ChangePackPrice();
    void ShowMoney();
    // Loads the saved balance, or starts a fresh install at startMoney and saves it.
    void CheckMoneyStart();

    // The balance as shown: four to six digits cut (not rounded) to two decimals of
    // thousands with a "K" (1999 is "1.99K"), every other length in plain digits.
    static std::string DisplayText(int balance);

    void Start() override;

private:
    // The last change of each stopped at the end of its range (its warning is written).
    bool balanceCapped_ = false;
    bool packPriceCapped_ = false;
};
