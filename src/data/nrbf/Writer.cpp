// Stream writer that reproduces the formatter's id assignment (one counter for objects, value types and
// libraries; a repeated look-up of the last object is free), its breadth-first object queue and its
// metadata reuse (only against the first layout of each class name), so that a graph it reads back re-encodes to the same bytes.
#include "data/nrbf/Writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace nrbf {
namespace {

// Counts value types nested inside one queued object; objects taken from the queue restart at 0.
// The limit bounds the recursion between WriteValue and WriteClass, so a value type that contains
// itself ends in a FormatError.
constexpr int kMaxInlineDepth = 64;

// Run takes objects from the queue, and writing one object's members or elements appends the
// objects they refer to. Strings and value types are written on the spot, so only arrays and
// reference classes wait their turn. Ids are fixed at look-up, which lets a reference go out
// before its target's record. Finish must follow Run, because until then the buffer has unused
// bytes at its end.
class Emitter {
 public:
  explicit Emitter(std::vector<uint8_t>& out) : o_(out) {}

  void Run(const Graph& g) {
    nodeIds_.assign(g.NodeCount(), 0);
    if (!g.root) throw FormatError("object graph has no root");
    if (g.root->kind == NodeKind::Class && g.root->cls->isValueType) throw FormatError("root cannot be a value type");
    // The header carries the root's id, so the look-up comes before any output; the counter starts
    // at 1, making this id 1.
    int32_t rootId = Lookup(g.root).first;
    queue_.push_back(g.root);
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    while (!queue_.empty()) {
      const Node* n = queue_.front();
      queue_.pop_front();
      // Reads the stored id directly; calling Lookup here could advance the counter and shift
      // every later id.
      WriteObject(n, nodeIds_[n->index], 0);
    }
    U8(static_cast<uint8_t>(RecordType::MessageEnd));
  }

 private:
  // The formatter's id generator: every look-up but a repeat of the previous one advances the counter.
  std::pair<int32_t, bool> Lookup(const Node* key) {
    // Looking up A, B, B, A on a new counter gives 1, 2, 2, 1. The second B is free, but the last
    // A uses up 3, so the next new object gets 4.
    if (key == prev_) return {prevId_, false};
    int32_t next = counter_++;
    if (key->index >= nodeIds_.size()) throw FormatError("node does not belong to the graph being written");
    int32_t& slot = nodeIds_[key->index];
    bool fresh = slot == 0;
    if (fresh) slot = next;
    prev_ = key;
    prevId_ = slot;
    return {slot, fresh};
  }

  void EnsureLibrary(const std::string& lib) {
    // Classes with an empty library name get no library record and consume no id.
    if (lib.empty() || libs_.count(lib)) return;
    int32_t id = counter_++;
    libs_.emplace(lib, id);
    prev_ = nullptr;  // the formatter's last looked-up object is now the library's key text
    U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
    I32(id);
    Text(lib);
  }

  void Schedule(const Node* n) {
    auto [id, fresh] = Lookup(n);
    // Queued on first sight only, so a shared or cyclic object is written once and every mention
    // of it is a reference.
    if (fresh) queue_.push_back(n);
    U8(static_cast<uint8_t>(RecordType::MemberReference));
    I32(id);
  }

  void WriteValue(const Value& v, int depth) {
    switch (v.kind) {
      case Value::Kind::Null: U8(static_cast<uint8_t>(RecordType::ObjectNull)); return;
      case Value::Kind::Prim:
        U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
        U8(static_cast<uint8_t>(v.prim.type));
        Raw(v.prim);
        return;
      case Value::Kind::Ref: break;
    }
    const Node* n = v.node;
    if (n->kind == NodeKind::String) {
      auto [id, fresh] = Lookup(n);
      if (fresh) {
        U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
        I32(id);
        Text(n->str);
      } else {
        U8(static_cast<uint8_t>(RecordType::MemberReference));
        I32(id);
      }
    } else if (n->kind == NodeKind::Class && n->cls->isValueType) {
      if (depth >= kMaxInlineDepth) throw FormatError("value types nested too deeply");
      // Value types draw from the same counter but carry the negated number: at 7 the id is -7 and
      // the next object gets 8. The id is not kept in nodeIds_, as nothing refers back to an
      // inline value.
      int32_t id = -(counter_++);
      WriteObject(n, id, depth + 1);
    } else {
      Schedule(n);
    }
  }

  void WriteObject(const Node* n, int32_t id, int depth) {
    // Reached only for a string root; strings met as members or elements are handled in
    // WriteValue.
    if (n->kind == NodeKind::String) {
      U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
      I32(id);
      Text(n->str);
    } else if (n->kind == NodeKind::Class) {
      WriteClass(n, id, depth);
    } else {
      WriteArray(n, id, depth);
    }
  }

  void WriteClass(const Node* n, int32_t id, int depth) {
    const ClassInfo& c = *n->cls;
    if (c.memberTypes.size() != c.memberNames.size() || n->members.size() != c.memberNames.size())
      throw FormatError("class " + c.name + " has members without types");
    // Library records must go out before the class record's first byte, or they would land in the
    // middle of it. TypeInfo and the library id below also rely on the entries made here.
    EnsureLibrary(c.library);
    for (const auto& t : c.memberTypes)
      if (t.binaryType == BinaryType::Class) EnsureLibrary(t.library);
    // Caches the layout index by ClassInfo address, so the name key is built once per ClassInfo
    // rather than once per object.
    auto pit = keyOf_.find(&c);
    if (pit == keyOf_.end()) {
      std::string key = c.name + '\n' + c.library;
      // An existing key keeps its index; a new one takes the current size, which the push_back
      // below then fills.
      auto [kit, fresh] = keyIndex_.emplace(std::move(key), layouts_.size());
      if (fresh) layouts_.push_back({0, nullptr});
      pit = keyOf_.emplace(&c, kit->second).first;
    }
    // Use this reference only before the member loop: a nested value type can grow layouts_ and
    // leave it dangling.
    Layout& layout = layouts_[pit->second];
    // If the first layout has members a, b and a later one under the same name has only a, each
    // object of the later one repeats its full metadata, while those with a, b refer to the first
    // object's id.
    if (layout.names && (layout.names == &c.memberNames || *layout.names == c.memberNames)) {
      U8(static_cast<uint8_t>(RecordType::ClassWithId));
      I32(id);
      I32(layout.id);
    } else {
      // The first layout written under a name stays the one later objects are compared with.
      if (!layout.names) layout = {id, &c.memberNames};
      U8(static_cast<uint8_t>(c.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                                : RecordType::ClassWithMembersAndTypes));
      I32(id);
      Text(c.name);
      I32(static_cast<int32_t>(c.memberNames.size()));
      for (const auto& m : c.memberNames) Text(m);
      // All type bytes come first, then the extra details in the same member order, hence two
      // loops.
      for (const auto& t : c.memberTypes) U8(static_cast<uint8_t>(t.binaryType));
      for (const auto& t : c.memberTypes) TypeInfo(t);
      if (!c.library.empty()) I32(libs_.at(c.library));
    }
    for (size_t i = 0; i < n->members.size(); ++i) {
      const MemberTypeInfo& t = c.memberTypes[i];
      const Value& v = n->members[i];
      if (t.binaryType == BinaryType::Primitive) {
        if (v.kind != Value::Kind::Prim || v.prim.type != t.primitive)
          throw FormatError("member " + c.memberNames[i] + " of " + c.name + " does not hold its declared primitive");
        // No record byte or type tag precedes the value, since the metadata already declares the
        // type; hence the strict check above.
        Raw(v.prim);
      } else {
        WriteValue(v, depth);
      }
    }
  }

  void WriteArray(const Node* n, int32_t id, int depth) {
    const MemberTypeInfo& et = n->ElementType();
    const ArrayInfo& info = *n->array;
    switch (n->arrayRecord) {
      case ArrayRecord::SinglePrimitive:
        U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
        I32(id);
        I32(static_cast<int32_t>(n->elements.size()));
        U8(static_cast<uint8_t>(et.primitive));
        break;
      case ArrayRecord::SingleObject:
      case ArrayRecord::SingleString:
        U8(static_cast<uint8_t>(n->arrayRecord == ArrayRecord::SingleObject ? RecordType::ArraySingleObject
                                                                             : RecordType::ArraySingleString));
        I32(id);
        I32(static_cast<int32_t>(n->elements.size()));
        break;
      case ArrayRecord::Binary: {
        // Must come before the array's record byte, for the same reason as in WriteClass.
        if (et.binaryType == BinaryType::Class) EnsureLibrary(et.library);
        U8(static_cast<uint8_t>(RecordType::BinaryArray));
        I32(id);
        U8(static_cast<uint8_t>(info.arrayType));
        size_t rank = n->Rank();
        I32(static_cast<int32_t>(rank));
        // Without stored lengths the element count serves as the single dimension.
        if (info.lengths.empty()) {
          I32(static_cast<int32_t>(n->elements.size()));
        } else {
          for (int32_t l : info.lengths) I32(l);
        }
        if (info.arrayType == BinaryArrayType::SingleOffset || info.arrayType == BinaryArrayType::JaggedOffset ||
            info.arrayType == BinaryArrayType::RectangularOffset) {
          if (info.lowerBounds.size() != rank) throw FormatError("array lacks its lower bounds");
          for (int32_t l : info.lowerBounds) I32(l);
        }
        U8(static_cast<uint8_t>(et.binaryType));
        TypeInfo(et);
        break;
      }
    }
    bool prim = n->arrayRecord == ArrayRecord::SinglePrimitive ||
                (n->arrayRecord == ArrayRecord::Binary && et.binaryType == BinaryType::Primitive);
    if (prim) {
      for (const Value& v : n->elements) {
        if (v.kind != Value::Kind::Prim || v.prim.type != et.primitive)
          throw FormatError("primitive array element does not hold the array's type");
        Raw(v.prim);
      }
      return;
    }
    // Adjacent nulls collapse into one record: 1 null takes one byte, 2 to 255 take two bytes, and
    // 300 take five. A run of 256 would wrap to 0 in the one-byte count. Each branch advances i
    // itself.
    for (size_t i = 0; i < n->elements.size();) {
      if (n->elements[i].IsNull()) {
        size_t j = i;
        while (j < n->elements.size() && n->elements[j].IsNull()) ++j;
        size_t run = j - i;
        if (run == 1) {
          U8(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (run < 256) {
          U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
          U8(static_cast<uint8_t>(run));
        } else {
          U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
          I32(static_cast<int32_t>(run));
        }
        i = j;
      } else {
        WriteValue(n->elements[i], depth);
        ++i;
      }
    }
  }

  // Kinds that fall to the default have no details beyond their type byte.
  void TypeInfo(const MemberTypeInfo& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: Text(t.className); break;
      case BinaryType::Class:
        Text(t.className);
        I32(libs_.at(t.library));
        break;
      default: break;
    }
  }

  // Decimal goes out as length-prefixed text and Char as its bare text bytes; the rest are copied
  // from bits.
  void Raw(const Primitive& p) {
    if (p.type == PrimitiveType::Decimal || p.type == PrimitiveType::Char) {
      if (p.type == PrimitiveType::Decimal) {
        Text(p.text ? *p.text : std::string("0"));
      } else {
        if (!p.text || p.text->empty()) throw FormatError("Char value without its text");
        Put(p.text->data(), p.text->size());
      }
      return;
    }
    int sz = PrimitiveSize(p.type);
    if (sz == 0) throw FormatError("primitive of type " + std::string(PrimitiveName(p.type)) + " cannot be written");
    // The bits are kept little-endian in the low bytes, as the stream wants them.
    static_assert(std::endian::native == std::endian::little);
    Put(&p.bits, static_cast<size_t>(sz));
  }

  // The output grows by doubling and is cut to length at the end; len_ is what has been written.
  uint8_t* Room(size_t n) {
    // len_ never exceeds the size, so the subtraction cannot wrap. With size 256, 250 written and
    // 10 wanted, the buffer grows to 516. The returned pointer is valid only until the next call,
    // which may reallocate.
    if (o_.size() - len_ < n) o_.resize(std::max(o_.size() * 2, len_ + n + 256));
    return o_.data() + len_;
  }
  void Put(const void* p, size_t n) {
    std::memcpy(Room(n), p, n);
    len_ += n;
  }
  void U8(uint8_t v) {
    *Room(1) = v;
    ++len_;
  }
  void I32(int32_t v) { Put(&v, 4); }
  void Text(const std::string& s) {
    // Five bytes cover any 32-bit length at seven bits each.
    uint8_t* o = Room(5 + s.size());
    size_t k = 0;
    uint32_t len = static_cast<uint32_t>(s.size());
    // Low seven bits first, with the top bit meaning more follow: 300 becomes 0xAC, 0x02. The
    // length counts bytes, not characters.
    while (len >= 0x80) {
      o[k++] = static_cast<uint8_t>(len | 0x80);
      len >>= 7;
    }
    o[k++] = static_cast<uint8_t>(len);
    std::memcpy(o + k, s.data(), s.size());
    len_ += k + s.size();
  }

 public:
  void Finish() { o_.resize(len_); }

 private:
  // id is the object whose record carried the full metadata, negative if that was a value type.
  // names stays null until then and points into the graph, which must outlive the write.
  struct Layout {
    int32_t id;
    const std::vector<std::string>* names;
  };

  std::vector<uint8_t>& o_;
  size_t len_ = 0;
  int32_t counter_ = 1;
  const void* prev_ = nullptr;
  int32_t prevId_ = 0;
  std::vector<int32_t> nodeIds_;  // 0: not yet given an id
  std::unordered_map<std::string, int32_t> libs_;
  std::unordered_map<const ClassInfo*, size_t> keyOf_;
  std::unordered_map<std::string, size_t> keyIndex_;
  std::vector<Layout> layouts_;
  std::deque<const Node*> queue_;
};

}  // namespace

void Write(const Graph& g, std::vector<uint8_t>& out) {
  out.clear();
  // Only a starting guess, 496 bytes for 10 nodes; Room enlarges it when needed. If Run throws,
  // out is left holding a partial stream with its spare bytes.
  out.resize(g.NodeCount() * 24 + 256);
  Emitter e(out);
  e.Run(g);
  e.Finish();
}

std::vector<uint8_t> Write(const Graph& g) {
  std::vector<uint8_t> out;
  Write(g, out);
  return out;
}

}  // namespace nrbf
