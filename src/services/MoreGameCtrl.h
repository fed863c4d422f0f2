// The other-games list carried by the downloaded bundle's "MoreGameCtrl" template.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/MoreGameInfo.h"

struct BundleTemplate;

class MoreGameCtrl : public engine::Component {
public:
    // In display order.
    std::vector<std::shared_ptr<const MoreGameInfo>> _info;

    // Reads the entries of a template's data. Entries that are malformed (no icon, an image the bundle does not
    // hold, wrong types) are skipped with a logged reason; the rest still show. Returns the number skipped.
    int LoadFrom(const BundleTemplate& content);

    // Teaches the asset manager to build this component from a bundle template (idempotent).
    static void RegisterTemplateKind();
    // The loaded list's entries, none when no bundle brought one.
    static std::vector<std::shared_ptr<const MoreGameInfo>> Entries();
};
