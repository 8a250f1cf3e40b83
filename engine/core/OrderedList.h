// A list of objects kept in the order they were added, from which one leaves in a single step:
// it leaves a hole (a null entry), and the holes are closed in one pass once they are half the
// list. Each object keeps its place in the list in the field `Place` names, which the list
// keeps true as it closes holes. So many objects leaving cost in proportion to their number,
// not to the length of the list. Walks go by index and skip the holes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <typename Pointer, auto Place>
class OrderedList {
public:
    void Add(Pointer entry) {
        (*entry).*Place = entries_.size();
        entries_.push_back(std::move(entry));
    }
    // Takes the object out (and frees it, for an owning list).
    template <typename Entry>
    void Remove(const Entry& entry) {
        entries_[entry.*Place] = nullptr;
        if (++holes_ * 2 > entries_.size()) CloseHoles();
    }
    // Entries in order, holes included: index them, and skip the null ones.
    const std::vector<Pointer>& entries() const { return entries_; }
    // Entries in order without holes: the holes are closed first.
    const std::vector<Pointer>& closed() {
        if (holes_ > 0) CloseHoles();
        return entries_;
    }
    std::size_t count() const { return entries_.size() - holes_; }

private:
    void CloseHoles() {
        std::size_t kept = 0;
        for (Pointer& entry : entries_) {
            if (entry == nullptr) continue;
            (*entry).*Place = kept;
            entries_[kept++] = std::move(entry);
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<Pointer> entries_;
    std::size_t holes_ = 0;
};
