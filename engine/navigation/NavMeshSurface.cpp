/*
 * Lists the surface with Navigation while enabled; joining or leaving only flags a rebuild for
 * Run.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

void NavMeshSurface::OnEnable() { Navigation::Of(world()).AddSurface(*this); }

void NavMeshSurface::OnDisable() {
    if (Navigation* navigation = world().GetSystem<Navigation>()) navigation->RemoveSurface(*this);
}
