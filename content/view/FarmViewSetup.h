// Turns the player's camera into the farm's framing view: it follows a focus that the view
// moves to the middle of the player, the station at hand and the next area to open.
#pragma once

class GameObject;
class World;

namespace FarmViewSetup {

// Call once every station of the farm is made; `camera` carries the player's VirtualCamera.
void Add(World& world, GameObject& camera, GameObject& player);

}  // namespace FarmViewSetup
