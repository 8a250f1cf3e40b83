// A component that writes every callback it receives into a shared record.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

using Record = std::vector<std::string>;

class Probe : public Component {
public:
    Record* record = nullptr;
    std::string throwIn;  // the callback that fails, if any

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& callback) {
        if (record) record->push_back(gameObject().name + "." + callback);
        if (callback == throwIn) throw std::runtime_error("probe failure");
    }
};

// Makes an object with a probe that writes into the record; wakes it at once.
inline Probe& MakeProbe(World& world, const std::string& name, Record& record) {
    Probe* probe = nullptr;
    world.Build([&] {
        probe = &world.CreateObject(name).AddComponent<Probe>();
        probe->record = &record;
    });
    return *probe;
}
