// The farm's expansion: the upgrade stations and the hiring post, each with the dialog it opens
// to offer an ad, and the workers the post hires (there from the start, switched off).
#pragma once

#include <vector>

#include "content/FarmLayout.h"
#include "content/farm/FarmParts.h"

class ContactedToOpen;
class OfferDialog;
class Upgrade;
class WorkersManager;

namespace ExpansionBuilder {

struct BuiltUpgrade {
    Ref<Upgrade> upgrade;
    Ref<OfferDialog> dialog;
};

struct BuiltHiringPost {
    Ref<WorkersManager> post;
    Ref<OfferDialog> dialog;
};

BuiltUpgrade AddUpgrade(World& world, const FarmLayout::UpgradeStation& layout,
                        Ref<GameObject> player, const FarmParts::Shared& shared);

// The hiring post and its workers; a worker's hire waits for the areas of `areas` its layout
// names.
BuiltHiringPost AddHiringPost(World& world, const FarmLayout& farm, Ref<GameObject> player,
                              const std::vector<Ref<ContactedToOpen>>& areas,
                              const FarmParts::Shared& shared);

}  // namespace ExpansionBuilder
