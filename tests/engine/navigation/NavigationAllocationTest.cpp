// An ordinary frame of walking agents asks the heap for nothing: the crowd, the queries and
// the agent lists are all sized when the mesh is built. The test binary's allocations go
// through a counter here; it only counts, everything else is the plain allocator's.
#include <cstdlib>
#include <new>

#include "tests/engine/navigation/NavigationFixture.h"

namespace {
thread_local long allocations = 0;
}  // namespace

// Every plain form of new and delete is replaced, so each pair meets the same allocator.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using NavigationAllocationTest = NavigationFixture;

TEST_F(NavigationAllocationTest, FramesOfWalkingAgentsAndBlockersAtRestAllocateNothing) {
    Wall({-1.0f, -4.0f}, {1.0f, 4.0f});
    Wall({4.0f, 2.0f}, {5.0f, 9.0f});
    NavMeshAgent& first = Agent({-6.0f, 0.0f, 0.0f}, "First");
    NavMeshAgent& second = Agent({6.0f, 0.0f, 0.5f}, "Second");
    NavMeshAgent& third = Agent({0.0f, 0.0f, 8.0f}, "Third");
    first.SetDestination({6.0f, 0.0f, 0.0f});
    second.SetDestination({-6.0f, 0.0f, 0.5f});
    third.SetDestination({0.0f, 0.0f, -8.0f});
    Frames(5);
    Navigation& system = navigation();

    long before = allocations;
    for (int frame = 0; frame < 200; ++frame) {
        system.Run(world);
        first.SetDestination({6.0f, 0.0f, 0.0f});  // asked again every frame, as a patrol does
        EXPECT_GE(first.remainingDistance(), 0.0f);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(At(third).z, -8.1f);
    EXPECT_LT(At(third).z, 0.0f) << "the agents did walk";
}

}  // namespace
