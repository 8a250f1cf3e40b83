// A component that writes every trigger contact it hears into a shared record, as
// "Object.Enter Other" (the other side's object name), and can fail in one of them.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using Record = std::vector<std::string>;

class ContactProbe : public Component {
public:
    Record* record = nullptr;
    std::string throwIn;  // "Enter", "Stay" or "Exit": that callback fails
    Collider* lastOther = nullptr;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const std::string& callback, Collider& other) {
        lastOther = &other;
        if (record)
            record->push_back(gameObject().name + "." + callback + " " + other.gameObject().name);
        if (callback == throwIn) throw std::runtime_error("probe failure");
    }
};
