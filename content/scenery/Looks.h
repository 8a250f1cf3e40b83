// Whether anyone looks at the farm a scene build makes: a farm nobody draws is built without
// what only the eye sees (FarmLooks, and the products' models), and plays exactly the same.
#pragma once

enum class Looks {
    Drawn,   // a window shows it (also screenshots, the browser and the tests' scenes)
    Unseen,  // nothing draws it: the headless runner, the simulator's installs
};
