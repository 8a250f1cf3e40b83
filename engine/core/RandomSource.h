// The world's source of random numbers: the standard Mersenne twister (std::mt19937, its
// default seed unless seeded), in a header of its own so that World.h can name it without
// bringing in <random>.
#pragma once

#include <random>

class RandomSource : public std::mt19937 {};
