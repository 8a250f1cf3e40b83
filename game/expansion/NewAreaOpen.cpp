/*
 * Opening destroys the whole object, so this component goes with it.
 */
#include "game/expansion/NewAreaOpen.h"

void NewAreaOpen::Open() { world().Destroy(gameObject()); }
