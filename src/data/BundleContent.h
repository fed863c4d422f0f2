// The content of a bundle template carried by the object made from it, for the component built on that object.
#pragma once

#include "data/Bundle.h"
#include "engine/core/Component.h"

class BundleContent : public engine::Component {
public:
    std::string bundleName;
    BundleTemplate content;
};
