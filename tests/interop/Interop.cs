// Reference side of the save-format interop test: the standard .NET formatter writes random graphs of the
// game's classes from a seed and reads the files the game writes, printing each as canonical JSON.
using System;
using System.Collections.Generic;
using System.IO;
using System.Numerics;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Security.Cryptography;
using System.Text;
using System.Text.RegularExpressions;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable] public class SInt { public int k1, k2, s1, s2; }
[Serializable] public class BInt { public int k1, k2; public BigInteger s1, s2; }
public class DataMgr {
  [Serializable] public class UserData {
    public Dictionary<string, BInt> _bInt = new Dictionary<string, BInt>();
    public Dictionary<string, SInt> _sInt = new Dictionary<string, SInt>();
    public Dictionary<string, List<SInt>> _list = new Dictionary<string, List<SInt>>();
    public Dictionary<string, DateTime?> _time = new Dictionary<string, DateTime?>();
    public Dictionary<string, string> _string = new Dictionary<string, string>();
    public Dictionary<string, Dictionary<string, SInt>> _dict = new Dictionary<string, Dictionary<string, SInt>>();
  }
}
[Serializable] public class IngBlockInfo { public int x, y, slot_x, slot_y; }
[Serializable] public class IngStageInfo {
  public DateTime lastPlayDate; public int imageNum; public List<IngBlockInfo> _block; public float progress; public int moveCount;
}
[Serializable] public class IngData { public List<IngStageInfo> _list = new List<IngStageInfo>(); }
[Serializable] public class LocalTextInfo {
  public string key, kor, eng, jp, ch1, ch2, ger, ru, sp, sw, it, gr, dm, prt, pld, frs, fin, mal, vet, tai, slo, ukr, indi, chc, cra, tk, hug, hin;
}

// Binds the game's classes whatever library name the stream records for them.
class AnyLibraryBinder : SerializationBinder {
  static readonly Regex Own = new Regex(@"\[(SInt|BInt|DataMgr\+UserData|IngData|IngStageInfo|IngBlockInfo|LocalTextInfo), [^\[\]]*\]");
  public override Type BindToType(string assemblyName, string typeName) {
    string mine = typeof(SInt).Assembly.FullName;
    string fixedName = Own.Replace(typeName, m => "[" + m.Groups[1].Value + ", " + mine + "]");
    if (!assemblyName.StartsWith("mscorlib") && !assemblyName.StartsWith("System"))
      return typeof(SInt).Assembly.GetType(fixedName, true);
    return Type.GetType(fixedName + ", " + assemblyName, true);
  }
}

static class Codec {
  public static string Key = "q7Vd2LwX9sRkT4mZ8nBc3hYf6jPa1GeU";
  static RijndaelManaged Aes() {
    var a = new RijndaelManaged { BlockSize = 128, KeySize = 256, Mode = CipherMode.ECB, Padding = PaddingMode.PKCS7 };
    a.Key = Encoding.UTF8.GetBytes(Key);
    return a;
  }
  public static string Encode(object graph) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, graph);
    byte[] t1 = Encoding.UTF8.GetBytes(Convert.ToBase64String(ms.ToArray()));
    using (var enc = Aes().CreateEncryptor()) return Convert.ToBase64String(enc.TransformFinalBlock(t1, 0, t1.Length));
  }
  public static object Decode(string line) {
    byte[] c = Convert.FromBase64String(line);
    byte[] t1;
    using (var dec = Aes().CreateDecryptor()) t1 = dec.TransformFinalBlock(c, 0, c.Length);
    byte[] raw = Convert.FromBase64String(Encoding.UTF8.GetString(t1));
    var f = new BinaryFormatter { Binder = new AnyLibraryBinder() };
    return f.Deserialize(new MemoryStream(raw));
  }
}

// Values of the masked holders, computed as the game computes them.
static class Holders {
  static uint Rotl(uint v, int r) { return (v << r) | (v >> (32 - r)); }
  public static int SIntValue(SInt s) {
    uint v = (uint)s.s1 ^ (uint)s.k1;
    return Rotl(v ^ (uint)s.k2, 7) + (uint)s.k1 == (uint)s.s2 ? (int)v : 0;
  }
  public static SInt MakeSInt(int value, Random r) {
    uint a = (uint)r.Next() ^ ((uint)r.Next() << 16), b = (uint)r.Next() ^ ((uint)r.Next() << 16), v = (uint)value;
    return new SInt { k1 = (int)a, k2 = (int)b, s1 = (int)(v ^ a), s2 = (int)(Rotl(v ^ b, 7) + a) };
  }
  static BigInteger Mask(int k1) { BigInteger m = (uint)k1; return m * m * m + 0x5bd1e995u; }
  public static BigInteger BIntValue(BInt b) {
    BigInteger v = b.s1 ^ Mask(b.k1);
    return v + b.k2 == b.s2 ? v : BigInteger.Zero;
  }
  public static BInt MakeBInt(BigInteger value, Random r) {
    var b = new BInt { k1 = r.Next(int.MinValue, int.MaxValue), k2 = r.Next(int.MinValue, int.MaxValue) };
    b.s1 = value ^ Mask(b.k1);
    b.s2 = value + b.k2;
    return b;
  }
}

static class Gen {
  static readonly string[] Words = { "ClearCount", "StageMoveCount", "Uid", "SaveTime", "7", "123", "", "한국어", "a\"b\\c", "tab\there", "日本語", "x\u0001y", "Ελληνικά" };
  static string Str(Random r) {
    if (r.Next(3) == 0) return string.Intern(Words[r.Next(Words.Length)]);
    var sb = new StringBuilder();
    int n = r.Next(12);
    for (int i = 0; i < n; i++) sb.Append((char)(r.Next(4) == 0 ? 0xAC00 + r.Next(200) : 32 + r.Next(95)));
    return string.Intern(sb.ToString());
  }
  static int Int(Random r) {
    switch (r.Next(4)) { case 0: return r.Next(-3, 600); case 1: return int.MinValue; case 2: return int.MaxValue; default: return r.Next(int.MinValue, int.MaxValue); }
  }
  static BigInteger Big(Random r) {
    BigInteger v = r.Next(int.MinValue, int.MaxValue);
    int words = r.Next(5);
    for (int i = 0; i < words; i++) v = v * 4294967296 + (uint)r.Next();
    if (r.Next(6) == 0) v = int.MinValue;
    return v;
  }
  static SInt S(Random r) {
    if (r.Next(8) == 0) return new SInt { k1 = Int(r), k2 = Int(r), s1 = Int(r), s2 = Int(r) };
    return Holders.MakeSInt(Int(r), r);
  }
  static DateTime Date(Random r) {
    long ticks = (long)(r.NextDouble() * 3155378975999999999.0);
    return new DateTime(ticks, (DateTimeKind)r.Next(3));
  }
  // Fills a dictionary through adds, overwrites and removals so that version, size and slot order vary.
  static void Fill<V>(Dictionary<string, V> d, Random r, Func<V> make) {
    int mode = r.Next(6);
    if (mode == 0) return;
    int n = r.Next(mode == 1 ? 40 : 8);
    var keys = new List<string>();
    for (int i = 0; i < n; i++) {
      string k = string.Intern(r.Next(2) == 0 ? Str(r) : i.ToString());
      d[k] = make(); keys.Add(k);
      if (r.Next(7) == 0 && keys.Count > 0) d.Remove(keys[r.Next(keys.Count)]);
    }
    if (mode == 2 && r.Next(2) == 0) d.Clear();
  }
  static List<T> ListOf<T>(Random r, Func<T> make) {
    var l = new List<T>();
    int n = r.Next(10);
    for (int i = 0; i < n; i++) l.Add(make());
    if (n > 0 && r.Next(4) == 0) l.RemoveAt(r.Next(l.Count));
    if (r.Next(5) == 0) l = new List<T>(l);
    return l;
  }
  public static List<DataMgr.UserData> Record(int seed) {
    var r = new Random(seed);
    var u = new DataMgr.UserData();
    Fill(u._bInt, r, () => Holders.MakeBInt(Big(r), r));
    Fill(u._sInt, r, () => S(r));
    Fill(u._list, r, () => ListOf(r, () => S(r)));
    Fill(u._time, r, () => r.Next(3) == 0 ? (DateTime?)null : Date(r));
    if (r.Next(6) == 0) u._string = null; else Fill(u._string, r, () => r.Next(5) == 0 ? null : Str(r));
    Fill(u._dict, r, () => { var d = new Dictionary<string, SInt>(); Fill(d, r, () => S(r)); return d; });
    var list = new List<DataMgr.UserData>();
    list.Add(u);
    return list;
  }
  public static List<IngData> Ing(int seed) {
    var r = new Random(seed);
    var d = new IngData();
    var pool = new List<IngBlockInfo>();
    int n = r.Next(5);
    for (int i = 0; i < n; i++) {
      if (r.Next(8) == 0) { d._list.Add(null); continue; }
      var st = new IngStageInfo { lastPlayDate = Date(r), imageNum = r.Next(1, 501), moveCount = Int(r) };
      int p = r.Next(4);
      st.progress = p == 0 ? 1f : p == 1 ? 0.99f : (float)r.NextDouble();
      if (r.Next(6) != 0) {
        st._block = ListOf(r, () => {
          if (pool.Count > 0 && r.Next(6) == 0) return pool[r.Next(pool.Count)];
          var b = new IngBlockInfo { x = r.Next(10), y = r.Next(10), slot_x = r.Next(10), slot_y = Int(r) };
          pool.Add(b);
          return b;
        });
      }
      d._list.Add(st);
    }
    var list = new List<IngData>();
    list.Add(d);
    return list;
  }
  public static List<LocalTextInfo> Local(int seed) {
    var r = new Random(seed);
    var list = new List<LocalTextInfo>();
    int n = r.Next(12);
    for (int i = 0; i < n; i++) {
      var row = new LocalTextInfo();
      foreach (var f in typeof(LocalTextInfo).GetFields()) f.SetValue(row, r.Next(9) == 0 ? null : Str(r));
      list.Add(row);
    }
    return list;
  }
}

// The canonical JSON that the game's save tool prints for the same data.
static class Json {
  static void S(StringBuilder b, string s) {
    if (s == null) { b.Append("null"); return; }
    b.Append('"');
    foreach (char c in s) {
      if (c == '"') b.Append("\\\""); else if (c == '\\') b.Append("\\\\");
      else if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("x4")); else b.Append(c);
    }
    b.Append('"');
  }
  // Private field by its name in either of the two class libraries mono may carry.
  static FieldInfo Field(Type t, string name) {
    var f = t.GetField(name, BindingFlags.NonPublic | BindingFlags.Instance) ?? t.GetField("_" + name, BindingFlags.NonPublic | BindingFlags.Instance);
    if (f == null) throw new MissingFieldException(t.Name, name);
    return f;
  }
  static void List<T>(StringBuilder b, List<T> l, Action<T> item) {
    if (l == null) { b.Append("null"); return; }
    var items = (Array)typeof(List<T>).GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(l);
    var version = (int)typeof(List<T>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(l);
    b.Append("{\"capacity\":").Append(items.Length).Append(",\"version\":").Append(version).Append(",\"items\":[");
    for (int i = 0; i < l.Count; i++) { if (i > 0) b.Append(','); if (l[i] == null) b.Append("null"); else item(l[i]); }
    b.Append("]}");
  }
  static void Dict<V>(StringBuilder b, Dictionary<string, V> d, Action<V> value) {
    if (d == null) { b.Append("null"); return; }
    var buckets = (Array)Field(typeof(Dictionary<string, V>), "buckets").GetValue(d);
    var version = (int)Field(typeof(Dictionary<string, V>), "version").GetValue(d);
    b.Append("{\"version\":").Append(version).Append(",\"hashSize\":").Append(buckets == null ? 0 : buckets.Length).Append(",\"pairs\":[");
    bool first = true;
    foreach (var kv in d) { if (!first) b.Append(','); first = false; b.Append('['); S(b, kv.Key); b.Append(','); value(kv.Value); b.Append(']'); }
    b.Append("]}");
  }
  static void SInt(StringBuilder b, SInt s) {
    b.Append("{\"value\":").Append(Holders.SIntValue(s)).Append(",\"k1\":").Append(s.k1).Append(",\"k2\":").Append(s.k2)
     .Append(",\"s1\":").Append(s.s1).Append(",\"s2\":").Append(s.s2).Append('}');
  }
  static void BInt(StringBuilder b, BInt x) {
    b.Append("{\"value\":"); S(b, Holders.BIntValue(x).ToString()); b.Append(",\"k1\":").Append(x.k1).Append(",\"k2\":").Append(x.k2);
    b.Append(",\"s1\":"); S(b, x.s1.ToString()); b.Append(",\"s2\":"); S(b, x.s2.ToString()); b.Append('}');
  }
  static ulong DateData(DateTime t) {
    return (ulong)Field(typeof(DateTime), "dateData").GetValue(t);
  }
  public static string Of(object graph) {
    var b = new StringBuilder();
    if (graph is List<DataMgr.UserData>) {
      b.Append("{\"kind\":\"record\",\"list\":");
      List(b, (List<DataMgr.UserData>)graph, u => {
        b.Append("{\"_bInt\":"); Dict(b, u._bInt, x => BInt(b, x));
        b.Append(",\"_sInt\":"); Dict(b, u._sInt, x => SInt(b, x));
        b.Append(",\"_list\":"); Dict(b, u._list, l => List(b, l, x => SInt(b, x)));
        b.Append(",\"_time\":"); Dict(b, u._time, t => { if (t.HasValue) b.Append(DateData(t.Value)); else b.Append("null"); });
        b.Append(",\"_string\":"); Dict(b, u._string, s => S(b, s));
        b.Append(",\"_dict\":"); Dict(b, u._dict, d => Dict(b, d, x => SInt(b, x)));
        b.Append('}');
      });
    } else if (graph is List<IngData>) {
      b.Append("{\"kind\":\"ing\",\"list\":");
      List(b, (List<IngData>)graph, d => {
        b.Append("{\"_list\":");
        List(b, d._list, st => {
          b.Append("{\"lastPlayDate\":").Append(DateData(st.lastPlayDate)).Append(",\"imageNum\":").Append(st.imageNum).Append(",\"_block\":");
          List(b, st._block, x => b.Append("{\"x\":").Append(x.x).Append(",\"y\":").Append(x.y).Append(",\"slot_x\":").Append(x.slot_x).Append(",\"slot_y\":").Append(x.slot_y).Append('}'));
          b.Append(",\"progress\":").Append(((double)st.progress).ToString("R", System.Globalization.CultureInfo.InvariantCulture));
          b.Append(",\"progressBits\":").Append(BitConverter.ToUInt32(BitConverter.GetBytes(st.progress), 0));
          b.Append(",\"moveCount\":").Append(st.moveCount).Append('}');
        });
        b.Append('}');
      });
    } else {
      b.Append("{\"kind\":\"local\",\"list\":");
      List(b, (List<LocalTextInfo>)graph, row => {
        b.Append('{');
        bool first = true;
        foreach (var f in typeof(LocalTextInfo).GetFields()) { if (!first) b.Append(','); first = false; S(b, f.Name); b.Append(':'); S(b, (string)f.GetValue(row)); }
        b.Append('}');
      });
    }
    b.Append('}');
    return b.ToString();
  }
}

static class Program {
  static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);
  static object Make(string kind, int seed) {
    if (kind == "record") return Gen.Record(seed);
    if (kind == "ing") return Gen.Ing(seed);
    if (kind == "local") return Gen.Local(seed);
    throw new ArgumentException("unknown kind " + kind);
  }
  // gen KIND SEED COUNT DIR: writes DIR/KIND-i.bin and DIR/KIND-i.json.
  // read FILE...: reads each save file, writes FILE.json and FILE.net (the file written again by .NET).
  static int Main(string[] args) {
    try {
      if (args.Length >= 5 && args[0] == "gen") {
        int seed = int.Parse(args[2]), count = int.Parse(args[3]);
        for (int i = 0; i < count; i++) {
          object g = Make(args[1], seed + i);
          string stem = Path.Combine(args[4], args[1] + "-" + i);
          File.WriteAllText(stem + ".bin", Codec.Encode(g) + "\n", Utf8);
          File.WriteAllText(stem + ".json", Json.Of(g), Utf8);
        }
        return 0;
      }
      if (args.Length >= 2 && args[0] == "read") {
        for (int i = 1; i < args.Length; i++) {
          string line = File.ReadAllText(args[i], Utf8).Split('\n')[0];
          object g = Codec.Decode(line);
          File.WriteAllText(args[i] + ".json", Json.Of(g), Utf8);
          File.WriteAllText(args[i] + ".net", Codec.Encode(g) + "\n", Utf8);
        }
        return 0;
      }
      Console.Error.WriteLine("usage: Interop.exe gen KIND SEED COUNT DIR | read FILE...");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.ToString());
      return 1;
    }
  }
}
