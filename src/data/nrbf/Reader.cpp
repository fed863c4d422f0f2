// Parser of the binary object stream: every record type, reference resolution, hard limits on everything.
#include "data/nrbf/Reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace nrbf {
namespace {

// Parses a whole byte stream into a graph in one forward pass and joins the references afterwards.
// Run checks the header and reads records up to the end record; ReadRecord passes classes and
// arrays to ReadClass and ReadArray, which call it back for their contents. Objects are registered
// by id as they appear, while references wait in pending_ because their target may come later.
// Malformed input throws FormatError with the byte position. The context tells where a record
// stands, since nulls, references and the end record are allowed only in some places.
enum class Context { Top, Member, Element };

// What a record amounted to: a value already stored in the slot, a run of nulls the array reader
// has to step over, or the end of the stream. The count has a meaning only for a run.
struct Outcome {
  enum class Kind { Value, NullRun, End } kind = Kind::Value;
  uint32_t nulls = 0;
};

// Reads one stream and is then spent, as position, budget and id tables are not reset. The bytes,
// graph and limits are only referred to and must outlive it.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, Graph& g, const ReadLimits& lim) : b_(bytes), g_(g), lim_(lim) {}

  void Run() {
    // Checked first because the budget and the id tables below are scaled by the stream's size.
    if (b_.size() > lim_.maxBytes) Fail("stream of " + std::to_string(b_.size()) + " bytes is over the size limit");
    if (b_.empty()) Fail("empty stream");
    if (static_cast<RecordType>(U8()) != RecordType::SerializedStreamHeader) Fail("stream does not start with a header record");
    int32_t rootId = I32();
    I32();  // header id
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0)
      Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
    // Objects at this level are found by id later, so the scratch value can be dropped. References
    // are refused here, so pending_ never points into it.
    for (;;) {
      Value scratch;
      Outcome o = ReadRecord(Context::Top, 0, &scratch);
      if (o.kind == Outcome::Kind::End) break;
    }
    if (pos_ != b_.size()) Fail("unexpected bytes after the end of the stream");
    // Find searches this list by bisection, so it has to be sorted before the first lookup.
    // Sorting also brings equal ids together for the duplicate check.
    std::sort(ids_.begin(), ids_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < ids_.size(); ++i)
      if (ids_[i].first == ids_[i - 1].first) Fail("object id " + std::to_string(ids_[i].first) + " defined twice");
    // The slots lie in the graph's value blocks, which do not move, so the saved pointers still
    // hold. Their kind is already Ref and only the node is filled in.
    for (auto& p : pending_) {
      Node* n = Find(p.id);
      if (!n) Fail("reference to object " + std::to_string(p.id) + " that the stream never defines");
      p.slot->node = n;
    }
    g_.root = Find(rootId);
    if (!g_.root) Fail("root object " + std::to_string(rootId) + " is missing");
  }

 private:
  struct Pending {
    Value* slot;
    int32_t id;
  };

  // pos_ is where reading had got to, which can be just past the field at fault.
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("bad object stream at byte " + std::to_string(pos_) + ": " + what);
  }

  void Need(size_t n) const {
    // pos_ stays within the stream, so this difference cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (b_.size() - pos_ < n) Fail("stream ends early");
  }
  uint8_t U8() {
    Need(1);
    return b_[pos_++];
  }
  // Puts the bytes together lowest first on any machine: 01 02 00 00 gives 513. A count of 0 reads
  // nothing and gives 0.
  uint64_t LE(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(b_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(LE(4))); }

  // Counts are signed in the stream; refusing negative ones here lets callers cast to size_t.
  int32_t Count(const char* what) {
    int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what);
    return n;
  }

  // The length comes in groups of seven bits, lowest first, and a set high bit means another byte
  // follows. AC 02 is 44 + 2 * 128 = 300.
  std::string Text() {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t c = U8();
      // The fifth byte supplies bits 28 to 30, so only its lowest three bits may be set.
      if (i == 4 && c > 0x07) Fail("string length does not fit in 31 bits");
      len |= static_cast<uint32_t>(c & 0x7f) << (7 * i);
      if (!(c & 0x80)) break;
      if (i == 4) Fail("string length prefix is too long");
    }
    // Checked before the string is made, so a false length cannot cause a large allocation.
    Need(len);
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), len);
    pos_ += len;
    return s;
  }

  // Every member and element takes room in the graph before it is read, so the count a record declares must be
  // backed by the stream: each value costs at least one byte, bar runs of nulls, which a writer only uses for an
  // array's unused tail. A few bytes can thus never ask for more than a few times their size.
  void Spend(size_t n) {
    // A stream of 100 bytes may hold 8 * 100 + 1024 = 1824 values, or maxElements if that is
    // lower.
    const size_t backed = std::min(lim_.maxElements, kValuesPerByte * b_.size() + 1024);
    // spent_ never exceeds the budget, so the subtraction cannot wrap.
    if (n > backed - spent_) Fail("more members and elements than the stream's " + std::to_string(b_.size()) + " bytes can hold");
    spent_ += n;
  }
  static constexpr size_t kValuesPerByte = 8;

  // Writers number objects from 1 upwards, so most ids index a table; the rest (negative, sparse) are sorted
  // once at the end.
  void Register(int32_t id, Node* n) {
    n->id = id;
    // Tying the table to the stream's size keeps one huge id from forcing a huge table: with 100
    // bytes, ids below 464 are indexed.
    const size_t limit = 4 * b_.size() + 64;
    if (id > 0 && static_cast<size_t>(id) < limit) {
      const auto at = static_cast<size_t>(id);
      if (at >= byId_.size()) byId_.resize(std::max(at + 1, byId_.size() * 2), nullptr);
      if (byId_[at]) Fail("object id " + std::to_string(id) + " defined twice");
      byId_[at] = n;
      return;
    }
    // Duplicates in this list come to light when Run sorts it. An id's store depends only on its
    // value, so equal ids cannot end up in different stores.
    ids_.push_back({id, n});
  }

  Node* Find(int32_t id) const {
    // Doubling can take the table past the limit, so an id within it may still live in ids_; an
    // empty entry therefore falls through to the search.
    if (id > 0 && static_cast<size_t>(id) < byId_.size() && byId_[static_cast<size_t>(id)]) return byId_[static_cast<size_t>(id)];
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id, [](const auto& e, int32_t v) { return e.first < v; });
    return it != ids_.end() && it->first == id ? it->second : nullptr;
  }

  // Slots start out null, so a value only needs the fields that differ; writing them one by one also spares
  // the copy of a whole value built on the stack.
  static void SetRef(Value* slot, Node* n) {
    slot->kind = Value::Kind::Ref;
    slot->node = n;
  }

  void PrimitiveInto(PrimitiveType t, Value* slot) {
    // These two are stored as text of varying length, so they cannot be read by a fixed size.
    if (t == PrimitiveType::Decimal || t == PrimitiveType::Char) {
      *slot = Value::Of(RawPrimitive(t));
      return;
    }
    size_t sz = static_cast<size_t>(PrimitiveSize(t));
    Need(sz);
    const uint8_t* p = b_.data() + pos_;
    uint64_t v = 0;
    // memcpy accepts any alignment, and widening from unsigned leaves the upper bits zero as
    // Primitive requires. The copies take the stream's byte order as the machine's, so they need a
    // little-endian one.
    switch (sz) {
      case 1: v = p[0]; break;
      case 2: { uint16_t x; std::memcpy(&x, p, 2); v = x; break; }
      case 4: { uint32_t x; std::memcpy(&x, p, 4); v = x; break; }
      case 8: std::memcpy(&v, p, 8); break;
      default: break;  // no bits on the wire
    }
    pos_ += sz;
    slot->kind = Value::Kind::Prim;
    slot->prim.type = t;
    slot->prim.bits = v;
    slot->prim.text = nullptr;
  }

  // Class layouts by the id of the record that brought them, like objects: a table for the usual ids.
  const ClassInfo* FindClass(int32_t id) const {
    if (id > 0 && static_cast<size_t>(id) < classById_.size()) return classById_[static_cast<size_t>(id)];
    auto it = classes_.find(id);
    return it == classes_.end() ? nullptr : it->second;
  }
  void AddClass(int32_t id, const ClassInfo* cls) {
    const size_t limit = 4 * b_.size() + 64;
    if (id > 0 && static_cast<size_t>(id) < limit) {
      const auto at = static_cast<size_t>(id);
      if (at >= classById_.size()) classById_.resize(std::max(at + 1, classById_.size() * 2), nullptr);
      if (classById_[at]) Fail("class metadata id " + std::to_string(id) + " defined twice");
      classById_[at] = cls;
      return;
    }
    if (!classes_.emplace(id, cls).second) Fail("class metadata id " + std::to_string(id) + " defined twice");
  }

  PrimitiveType PrimCode(bool allowString) {
    auto t = static_cast<PrimitiveType>(U8());
    // Stops a bad code here, before a size is looked up for it.
    if (!IsValuePrimitive(t) && !(allowString && t == PrimitiveType::String))
      Fail("invalid primitive type code " + std::to_string(static_cast<int>(t)));
    return t;
  }

  Primitive RawPrimitive(PrimitiveType t) {
    Primitive p;
    p.type = t;
    if (t == PrimitiveType::Decimal) {
      // The graph keeps the text at a fixed address, so the pointer stays good after parsing.
      p.text = g_.KeepText(Text());
    } else if (t == PrimitiveType::Char) {
      Need(1);
      uint8_t lead = b_[pos_];
      // The lead byte's top bits give the character's length: E2 begins with 1110, so three bytes.
      // Continuation bytes and F8 upwards give 0 and are refused.
      size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
      if (n == 0) Fail("invalid UTF-8 lead byte in a Char");
      // The first check covered only the lead byte; this one covers the whole character.
      Need(n);
      p.text = g_.KeepText(std::string(reinterpret_cast<const char*>(b_.data() + pos_), n));
      pos_ += n;
    } else {
      p.bits = LE(PrimitiveSize(t));
    }
    return p;
  }

  // Reads what follows a type code: a primitive code, a class name, a class name with a library
  // id, or nothing.
  MemberTypeInfo AdditionalInfo(BinaryType bt) {
    MemberTypeInfo m;
    m.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = PrimCode(false); break;
      case BinaryType::SystemClass: m.className = Text(); break;
      case BinaryType::Class: {
        m.className = Text();
        int32_t lib = I32();
        auto it = libs_.find(lib);
        if (it == libs_.end()) Fail("class type names library " + std::to_string(lib) + " that was not declared");
        // The name is copied, since libs_ goes away with the parser while the layout stays in the
        // graph.
        m.library = it->second;
        break;
      }
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray: break;
      default: Fail("invalid member type code " + std::to_string(static_cast<int>(bt)));
    }
    return m;
  }

  BinaryType BinaryCode() {
    uint8_t c = U8();
    if (c > 7) Fail("invalid member type code " + std::to_string(c));
    return static_cast<BinaryType>(c);
  }

  // Reads one record; a value record stores its value in *slot.
  Outcome ReadRecord(Context ctx, int depth, Value* slot) {
    // Nested objects are read by recursion, so this limit bounds the use of the call stack.
    if (depth > lim_.maxDepth) Fail("records nested deeper than the limit allows");
    // Only a library record goes round again; the others return or fail.
    for (;;) {
      auto rt = static_cast<RecordType>(U8());
      switch (rt) {
        case RecordType::BinaryLibrary: {
          int32_t id = I32();
          std::string name = Text();
          if (!libs_.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " declared twice");
          continue;  // a library always precedes the record that needs it
        }
        case RecordType::MessageEnd:
          if (ctx != Context::Top) Fail("stream ends inside an object");
          return {Outcome::Kind::End, 0};
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          SetRef(slot, ReadClass(rt, depth));
          return {};
        case RecordType::BinaryObjectString: {
          int32_t id = I32();
          Node* n = g_.NewString(Text());
          Register(id, n);
          SetRef(slot, n);
          return {};
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          SetRef(slot, ReadArray(rt, depth));
          return {};
        case RecordType::MemberPrimitiveTyped: {
          if (ctx == Context::Top) Fail("primitive value outside an object");
          PrimitiveType t = PrimCode(false);
          PrimitiveInto(t, slot);
          return {};
        }
        case RecordType::MemberReference: {
          if (ctx == Context::Top) Fail("reference outside an object");
          int32_t id = I32();
          // A Ref without a node marks a slot still to be joined; Run fills it once every object
          // is known.
          slot->kind = Value::Kind::Ref;
          slot->node = nullptr;
          pending_.push_back({slot, id});
          return {};
        }
        case RecordType::ObjectNull:
          if (ctx == Context::Top) Fail("null outside an object");
          *slot = Value::Null();
          return {};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          // Only ReadArray can take several values from one record, as a member has just one slot.
          if (ctx != Context::Element) Fail("run of nulls outside an array");
          uint32_t n = rt == RecordType::ObjectNullMultiple256 ? U8() : static_cast<uint32_t>(Count("null count"));
          // A run of zero would leave the array loop at the same element.
          if (n == 0) Fail("empty run of nulls");
          return {Outcome::Kind::NullRun, n};
        }
        // Fail does not return, so these cases do not run into one another.
        case RecordType::SerializedStreamHeader: Fail("second stream header");
        case RecordType::MethodCall:
        case RecordType::MethodReturn: Fail("remoting message records are not supported");
        default: Fail("unknown record type " + std::to_string(static_cast<int>(rt)));
      }
    }
  }

  // A ClassWithId record borrows the layout of an earlier record. The other kinds bring their own,
  // which is filed under the object's id so that later records can borrow it.
  Node* ReadClass(RecordType rt, int depth) {
    int32_t id = I32();
    const ClassInfo* cls;
    if (rt == RecordType::ClassWithId) {
      int32_t meta = I32();
      cls = FindClass(meta);
      if (!cls) Fail("class metadata " + std::to_string(meta) + " is not defined before its use");
    } else {
      auto info = std::make_shared<ClassInfo>();
      info->name = Text();
      int32_t count = Count("member count");
      // The limit comes before the reserve, so the declared count cannot ask for more than
      // maxMembers names.
      if (static_cast<size_t>(count) > lim_.maxMembers) Fail("class " + info->name + " has too many members");
      info->memberNames.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) info->memberNames.push_back(Text());
      info->hasTypes = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
      if (info->hasTypes) {
        // The stream lists the type codes of all members first and their details afterwards, hence
        // two passes.
        std::vector<BinaryType> codes(static_cast<size_t>(count));
        for (auto& c : codes) c = BinaryCode();
        info->memberTypes.reserve(codes.size());
        for (BinaryType c : codes) info->memberTypes.push_back(AdditionalInfo(c));
      }
      // The system kinds carry no library id, and their library stays empty.
      if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) {
        int32_t lib = I32();
        auto it = libs_.find(lib);
        if (it == libs_.end()) Fail("class " + info->name + " names library " + std::to_string(lib) + " that was not declared");
        info->library = it->second;
      }
      cls = g_.Keep(std::move(info));
      // Filed before the members are read, because a nested object may already reuse this layout,
      // as in a chain of objects of one class.
      AddClass(id, cls);
    }
    // The budget is charged before the node takes its room.
    Spend(cls->memberNames.size());
    Node* n = g_.NewClass(cls);
    Register(id, n);
    for (size_t i = 0; i < cls->memberNames.size(); ++i) {
      Value* slot = &n->members[i];
      // A member declared primitive is stored bare, without a record byte. The rest, including
      // primitives of an untyped layout, come as records.
      if (cls->hasTypes && cls->memberTypes[i].binaryType == BinaryType::Primitive) {
        PrimitiveInto(cls->memberTypes[i].primitive, slot);
      } else {
        // The outcome can be ignored: in a member's place, a run of nulls or the end record has
        // already failed.
        ReadRecord(Context::Member, depth + 1, slot);
      }
    }
    return n;
  }

  // Reads the shape and element type, checks the size against limits and stream, and only then
  // makes the node and fills it. The simple kinds have one length; BinaryArray also carries kind,
  // rank and perhaps lower bounds.
  Node* ReadArray(RecordType rt, int depth) {
    int32_t id = I32();
    ArrayRecord rec;
    BinaryArrayType at = BinaryArrayType::Single;
    std::vector<int32_t> lengths, lower;
    MemberTypeInfo et;
    if (rt == RecordType::BinaryArray) {
      rec = ArrayRecord::Binary;
      uint8_t a = U8();
      if (a > 5) Fail("invalid array kind " + std::to_string(a));
      at = static_cast<BinaryArrayType>(a);
      int32_t rank = Count("array rank");
      if (rank < 1 || rank > lim_.maxRank) Fail("array rank " + std::to_string(rank) + " out of range");
      for (int32_t i = 0; i < rank; ++i) lengths.push_back(Count("array length"));
      // Lower bounds are in the stream only for the offset kinds, one for each dimension.
      if (at == BinaryArrayType::SingleOffset || at == BinaryArrayType::JaggedOffset ||
          at == BinaryArrayType::RectangularOffset)
        for (int32_t i = 0; i < rank; ++i) lower.push_back(I32());
      if ((at == BinaryArrayType::Single || at == BinaryArrayType::Jagged || at == BinaryArrayType::SingleOffset ||
           at == BinaryArrayType::JaggedOffset) && rank != 1)
        Fail("single or jagged array with rank " + std::to_string(rank));
      et = AdditionalInfo(BinaryCode());
    } else {
      lengths.push_back(Count("array length"));
      if (rt == RecordType::ArraySinglePrimitive) {
        rec = ArrayRecord::SinglePrimitive;
        et = MemberTypeInfo::Prim(PrimCode(false));
      } else if (rt == RecordType::ArraySingleObject) {
        rec = ArrayRecord::SingleObject;
        et = MemberTypeInfo::Of(BinaryType::Object);
      } else {
        rec = ArrayRecord::SingleString;
        et = MemberTypeInfo::Of(BinaryType::String);
      }
    }
    size_t total = 1;
    for (int32_t l : lengths) {
      // Dividing the limit keeps the product from overflowing. With a limit of 1000 and lengths 20
      // and 60, 20 is more than 1000 / 60 = 16, so it fails. A zero length skips the division and
      // makes the total 0.
      if (l != 0 && total > lim_.maxElements / static_cast<size_t>(l)) Fail("array is larger than the limit allows");
      total *= static_cast<size_t>(l);
    }
    // Worked out now, because et is moved into the array info before the elements are read.
    bool prim = et.binaryType == BinaryType::Primitive;
    if (prim) {
      int sz = PrimitiveSize(et.primitive);
      // Bare elements have a known size, so 10 bytes left can hold at most two Int32 values. A
      // size of 0 counts as 1 to keep the division valid.
      if (total > (b_.size() - pos_) / static_cast<size_t>(sz == 0 ? 1 : sz)) Fail("array is longer than the stream");
    }
    Spend(total);
    ArrayInfo* info = g_.NewArrayInfo();
    info->arrayType = at;
    info->lengths = std::move(lengths);
    info->lowerBounds = std::move(lower);
    info->elementType = std::move(et);
    // Arrays of several dimensions are held as one flat run of elements.
    Node* n = g_.NewArray(rec, info, total);
    Register(id, n);
    if (prim) {
      for (size_t i = 0; i < total; ++i) PrimitiveInto(info->elementType.primitive, &n->elements[i]);
      return n;
    }
    for (size_t i = 0; i < total;) {
      Outcome o = ReadRecord(Context::Element, depth + 1, &n->elements[i]);
      if (o.kind == Outcome::Kind::NullRun) {
        // i is below total here, so the difference cannot wrap. In an array of 5, a run of 3 at
        // position 2 just reaches the end.
        if (o.nulls > total - i) Fail("run of nulls goes past the end of the array");
        i += o.nulls;  // elements are already null
      } else {
        ++i;
      }
    }
    return n;
  }

  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  Graph& g_;
  const ReadLimits& lim_;
  // Members and elements granted by Spend so far, over the whole stream.
  size_t spent_ = 0;
  // Objects by id, with null for ids not seen; ids outside the table's limit go to ids_.
  std::vector<Node*> byId_;
  std::vector<std::pair<int32_t, Node*>> ids_;
  std::unordered_map<int32_t, const ClassInfo*> classes_;
  std::vector<const ClassInfo*> classById_;
  // Library names by their declared id; a class record may name only those declared before it.
  std::unordered_map<int32_t, std::string> libs_;
  // References in reading order, each joined to its object at the end of Run.
  std::vector<Pending> pending_;
};

}  // namespace

// The root is set only at the very end, so after a FormatError the graph may hold unjoined pieces
// and should be dropped.
void Read(std::span<const uint8_t> bytes, Graph& out, const ReadLimits& limits) {
  Parser(bytes, out, limits).Run();
}

}  // namespace nrbf
