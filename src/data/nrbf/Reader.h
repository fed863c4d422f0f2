// Reads a binary object stream into a Graph, treating the bytes as hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/nrbf/Graph.h"

namespace nrbf {

struct ReadLimits {
  size_t maxBytes = 64u << 20;        // whole stream
  size_t maxElements = 8u << 20;      // array elements and class members over the whole stream
  size_t maxMembers = 4096;           // members of one class
  int maxDepth = 64;                  // records nested inside other records
  int maxRank = 32;                   // array dimensions
};

// Parses a complete stream (header to message end) and resolves every reference.
// Throws FormatError with a description of the first fault found.
void Read(std::span<const uint8_t> bytes, Graph& out, const ReadLimits& limits = {});

}  // namespace nrbf
