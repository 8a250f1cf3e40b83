// The farm's details, made of the window's solids: the station buildings with
// their roofs and doors, the truck, the cows at the dairy, the hay field that grows, and the
// hats that tell the farm's farmers and hired workers from the player.
#pragma once

#include <glm/glm.hpp>

class GameObject;
class ProduceObject;
class World;

namespace FarmDetail {

// A barn behind a station, under `parent` at `where`, its front (with the door and a sign of
// `mark`, the product) facing -z, towards the view; a pitched roof over walls of `wall`.
GameObject& Barn(World& world, GameObject& parent, glm::vec3 where, glm::vec4 wall, glm::vec4 mark);
// The truck's body under `body`, facing +z: a chassis on four wheels, a cab with its windows
// and lights at the front, and an open bed behind whose floor is 1 m up.
void Truck(World& world, GameObject& body);
// Two cows grazing beside a dairy barn, under the barn's object (so they come with it).
void Cows(World& world, GameObject& barn, glm::vec3 where);
// A field of hay tufts under `parent` at `where` (`size` metres), growing with `producer`.
void HayField(World& world, GameObject& parent, glm::vec3 where, glm::vec2 size,
              ProduceObject& producer);
// A straw hat on a station farmer's figure; a cap on a hired worker's.
void StrawHat(World& world, GameObject& figure);
void WorkerCap(World& world, GameObject& figure);

}  // namespace FarmDetail
