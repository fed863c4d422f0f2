// Writes a Graph as a binary object stream in the order and with the ids a standard .NET formatter uses.
#pragma once

#include <cstdint>
#include <vector>

#include "data/nrbf/Graph.h"

namespace nrbf {

// Serialises g (from g.root). Objects shared in the graph are written once and referenced after;
// value-type classes are written inline. Throws FormatError when a value does not fit its declared type.
std::vector<uint8_t> Write(const Graph& g);
void Write(const Graph& g, std::vector<uint8_t>& out);

}  // namespace nrbf
