// Text listing of a stream's value tree; walks with an explicit queue so cycles and depth are harmless.
#include "data/nrbf/Dump.h"

#include <cstdio>
#include <deque>
#include <unordered_map>

namespace nrbf {
namespace {

// Lists a graph breadth-first from its root as text. The label step numbers a node on first sight
// and queues it, so a shared or cyclic node gets one entry and elsewhere appears as its number.
// Numbers follow the order of discovery, which is also the order of printing; the stream id stands
// beside them.
std::string PrimText(const Primitive& p) {
  char buf[64];
  switch (p.type) {
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return std::string(PrimitiveName(p.type)) + ":" + (p.text ? *p.text : std::string());
    // Nine significant digits for a float and seventeen for a double are enough to read the same
    // value back.
    case PrimitiveType::Single: std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(p.AsSingle())); break;
    case PrimitiveType::Double: std::snprintf(buf, sizeof buf, "%.17g", p.AsDouble()); break;
    case PrimitiveType::UInt64:
    // Printed unsigned, since a local date-time has its top bit set and would come out negative.
    case PrimitiveType::DateTime: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(p.bits)); break;
    default: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(p.AsInt64())); break;
  }
  return std::string(PrimitiveName(p.type)) + ":" + buf;
}

std::string TypeText(const MemberTypeInfo& t) {
  static const char* names[] = {"Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray"};
  // The mask keeps the index within the eight names.
  std::string s = names[static_cast<int>(t.binaryType) & 7];
  if (t.primitive != PrimitiveType::None) s += " " + std::string(PrimitiveName(t.primitive));
  if (!t.className.empty()) s += " " + t.className;
  if (!t.library.empty()) s += " [" + t.library + "]";
  return s;
}

}  // namespace

std::string Dump(const Graph& g) {
  std::string out;
  std::unordered_map<const Node*, int> seen;
  std::unordered_map<const ClassInfo*, int> layouts;
  std::deque<const Node*> queue;
  auto label = [&](const Node* n) {
    // The first node gets 1; a known one keeps its number and is not queued again.
    auto [it, fresh] = seen.emplace(n, static_cast<int>(seen.size()) + 1);
    if (fresh) queue.push_back(n);
    return "#" + std::to_string(it->second);
  };
  auto valueText = [&](const Value& v) -> std::string {
    if (v.kind == Value::Kind::Null) return "null";
    if (v.kind == Value::Kind::Prim) return PrimText(v.prim);
    // A string shows its text where it is used and still gets an entry of its own.
    if (v.node->kind == NodeKind::String) return label(v.node) + " \"" + v.node->str + "\"";
    return label(v.node);
  };
  if (!g.root) return "(no root)\n";
  label(g.root);
  while (!queue.empty()) {
    const Node* n = queue.front();
    queue.pop_front();
    out += "#" + std::to_string(seen[n]) + " (stream id " + std::to_string(n->id) + ") ";
    if (n->kind == NodeKind::String) {
      out += "string \"" + n->str + "\"\n";
    } else if (n->kind == NodeKind::Class) {
      out += "class " + n->cls->name + (n->cls->library.empty() ? "" : " [" + n->cls->library + "]") + "\n";
      // Member types are listed with the first object of a layout; later objects name that one
      // instead. The key is the layout's address, not the class name.
      auto [lit, freshLayout] = layouts.emplace(n->cls, seen[n]);
      if (!freshLayout) out += "  (layout of #" + std::to_string(lit->second) + ")\n";
      for (size_t i = 0; i < n->members.size(); ++i) {
        out += "  " + n->cls->memberNames[i];
        // memberTypes is empty without hasTypes, so that check guards the index.
        if (freshLayout && n->cls->hasTypes) out += " : " + TypeText(n->cls->memberTypes[i]);
        out += " = " + valueText(n->members[i]) + "\n";
      }
    } else {
      out += "array of " + (n->ElementType().className.empty() ? std::string(PrimitiveName(n->ElementType().primitive))
                                                              : n->ElementType().className) +
             " [" + std::to_string(n->elements.size()) + "] record " + std::to_string(static_cast<int>(n->arrayRecord)) + " " +
             TypeText(n->ElementType()) + "\n";
      for (size_t i = 0; i < n->elements.size(); ++i) out += "  [" + std::to_string(i) + "] " + valueText(n->elements[i]) + "\n";
    }
  }
  return out;
}

}  // namespace nrbf
