// A readable listing of an object graph, for tools and for diagnosing files that do not load.
#pragma once

#include <string>

#include "data/nrbf/Graph.h"

namespace nrbf {

// Every node reachable from the root, once each, by id, with class names, member names and values.
std::string Dump(const Graph& g);

}  // namespace nrbf
