// The public interface driven by arbitrary bytes (see ApiFuzzEntry.h).
//
// Every argument comes from the bytes: counts from negative to very large,
// null arrays, ids handed out earlier (also by other documents, or of closed
// ones), closed handles and release indices out of range. Arrays the host
// hands over always hold as many values as their counts say, and counted
// arrays a data class owns hold exactly that many, so that any read beyond
// them is the library's. Counts beyond the decoder's bound come with a null
// array.
#include "fuzz/ApiFuzzEntry.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <unistd.h>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tools/v5demo/SolidModels.h"

namespace catv5::fuzz {
namespace {

namespace fs = std::filesystem;

// Longest array the decoder makes; longer counts come with a null array.
constexpr int kMaxArray = 2048;
// Calls decoded from one input at most.
constexpr int kMaxCalls = 400;

// ---------------------------------------------------------------------------
// The process's folders: outputs and junk files, and the library's temporary files.

struct Folders {
  // Both subfolders are derived from root; nothing creates them here. DriveApi empties and
  // recreates out and temp through ResetFolder for each input, while root lasts as long as the
  // process.
  std::string root, out, temp;
};

// Made once and kept to the end of the process, when the folder is removed.
const Folders& ProcessFolders() {
  // The function-local static runs the lambda once, on the first call, and later calls return the
  // same object. The Folders object is allocated with new and never deleted, so its strings are
  // still readable when the exit handler asks for root after static destruction may have begun.
  static const Folders* folders = [] {
    // mkdtemp overwrites the six X characters in place and creates the directory under the
    // resulting name, which is why the pattern is a mutable string handed over through data().
    std::string pattern = (fs::temp_directory_path() / "catv5-apifuzz-XXXXXX").string();
    auto* f = new Folders();
    if (::mkdtemp(pattern.data()) == nullptr) pattern = fs::temp_directory_path().string();
    f->root = pattern;
    f->out = f->root + "/out";
    f->temp = f->root + "/tmp";
#ifndef CATV5_API_FUZZ_KEEP_FILES
    // atexit takes a plain function pointer, so this lambda can capture nothing and gets the path
    // by calling ProcessFolders() again. By the time it runs the static is set, so that call only
    // returns the stored pointer.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ProcessFolders().root, ec);
    });
#endif
    return f;
  }();
  return *folders;
}

// Leaves an existing, empty folder that the owner can read, write and enter. A folder that was not
// there is no error for remove_all, and create_directories makes missing parents too. Failures
// land in ec and are dropped, so the function does not throw and a caller learns nothing of them.
void ResetFolder(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  fs::create_directories(path, ec);
  fs::permissions(path, fs::perms::owner_all, ec);
}

// ---------------------------------------------------------------------------
// Decoding of the input bytes.

class Input {
public:
  // Keeps the pointer without copying, so the caller's buffer must outlive the Input. The decoders
  // below all advance the one position at_, which makes the order of draws part of how an input is
  // interpreted: an extra or reordered draw gives every later byte another meaning.
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Done() const { return at_ >= size_; }
  // Past the end this returns 0 instead of failing, so a call that was half decoded when the bytes
  // ran out is completed with zeros. The run stops through Done(), which Driver::Run tests between
  // calls and not inside one.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  // Takes one byte, so at most 256 different results exist: Below(1000) gives 0 to 255 only. For n
  // of zero or less it returns 0 and consumes nothing, which shifts the decoding of everything
  // after it compared with a positive n.
  int Below(int n) { return n <= 0 ? 0 : Byte() % n; }
  // Builds the value from the most significant byte down: the bytes 12 34 56 78 (hex) give
  // 0x12345678. Bytes missing at the end of the input count as zero.
  std::uint32_t Raw32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }

  // Any int: small ones mostly, limits and raw values now and then.
  int Int() {
    static constexpr int kSpecial[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max() - 1,
                                       255, 256, 999, 1000, 1023, 1024, 65535, 65536, 100000, 1 << 24, 1 << 30,
                                       -1000};
    // One byte selects the band. 0 to 63 stand for themselves, 64 to 79 give -1 to -16, 80 to 95
    // index the sixteen entries of kSpecial, 96 to 199 give 0 to 103, and from 200 on four more
    // bytes make a raw value. Adding an entry to the table means moving the later bounds as well.
    const std::uint8_t s = Byte();
    if (s < 64) return s;
    if (s < 80) return 63 - s;
    if (s < 96) return kSpecial[s - 80];
    if (s < 200) return s - 96;
    return static_cast<int>(Raw32());
  }

  // A count: mostly 0..15, now and then negative or very large.
  int Count() {
    static constexpr int kSpecial[] = {-1, -2, 17, 48, 49, 255, 256, 1000, 2048, 4096, 65536, 100000,
                                       std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 31, 64};
    // The bands are 0 to 199 for s % 16, 200 to 215 for the sixteen table entries, 216 to 239 for
    // 16 to 39, and 240 upwards for a raw 32-bit value. So byte 35 gives 3, byte 200 gives -1 and
    // byte 220 gives 20. Callers must expect any int here, negative ones included.
    const std::uint8_t s = Byte();
    if (s < 200) return s % 16;
    if (s < 216) return kSpecial[s - 200];
    if (s < 240) return s - 200;
    return static_cast<int>(Raw32());
  }

  double Real() {
    static constexpr double kSpecial[] = {0.5,   -0.5,   0.1,    1e-9,   1e-300, 1e300, -1e300, 1.7976931348623157e308,
                                          -1.7976931348623157e308, 90.0, 180.0, 360.0, 720.0, 3.141592653589793,
                                          6.283185307179586, 100.0, 1000.0, 1e6, 4.9e-324, 2.5, -90.0, 45.0,
                                          1e-3, 20.0};
    // Bytes 0 to 31 give whole numbers from -8 to 23, 32 to 55 index the 24 table entries, and 56
    // to 58 give the infinities and NaN. Bytes 59 to 199 give quarter steps from -10.25 to 24.75;
    // s - 100 is computed in int, so it can go negative.
    const std::uint8_t s = Byte();
    if (s < 32) return static_cast<double>(s) - 8.0;
    if (s < 56) return kSpecial[s - 32];
    if (s == 56) return std::numeric_limits<double>::infinity();
    if (s == 57) return -std::numeric_limits<double>::infinity();
    if (s == 58) return std::numeric_limits<double>::quiet_NaN();
    if (s < 200) return static_cast<double>(s - 100) * 0.25;
    // The high half is drawn in its own statement so that the order of the two reads is fixed;
    // inside one expression joined by | it would not be. Any bit pattern can result, including
    // NaNs with a payload and subnormal numbers.
    const std::uint64_t high = Raw32();
    const std::uint64_t bits = (high << 32) | Raw32();
    double value;
    // Copying the bits is the defined way to reinterpret an integer as a double; reading it
    // through a cast pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  float Float() { return static_cast<float>(Real()); }

  K7RVector Vector() {
    // Half of all byte values (s % 8 from 0 to 3) give the zero vector or one of the unit axes, so
    // directions that fit together turn up often. The other half take three free reals, which need
    // not be finite or of unit length.
    const std::uint8_t s = Byte();
    switch (s % 8) {
      case 0: return {0.0, 0.0, 0.0};
      case 1: return {1.0, 0.0, 0.0};
      case 2: return {0.0, 1.0, 0.0};
      case 3: return {0.0, 0.0, 1.0};
      default: {
        const double x = Real(), y = Real(), z = Real();
        return {x, y, z};
      }
    }
  }

  // Text bytes of the input (without NUL).
  std::string Bytes(std::size_t length) {
    // Returns fewer than length bytes when the input ends first. Each NUL becomes 'a', so strlen
    // of the result equals its size and a C string made from it is not cut short.
    std::string text;
    for (std::size_t i = 0; i < length && !Done(); ++i) {
      const char c = static_cast<char>(Byte());
      text.push_back(c == '\0' ? 'a' : c);
    }
    return text;
  }

private:
  // Borrowed from the caller of DriveApi; at_ never goes beyond size_.
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// ---------------------------------------------------------------------------
// Memory the host hands over for the length of the input.

class Arena {
public:
  // Copying is disabled because two arenas holding the same pointers would free them twice.
  // Everything handed out stays valid until the arena is destroyed, and nothing is released one by
  // one, so a pointer from here must not be given to a class that frees its own members.
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (void* block : blocks_) std::free(block);
    for (auto& release : objects_) release();
  }

  // For plain values only: the memory comes from calloc and goes back through free, with no
  // constructor or destructor run. It starts zeroed, which SplineData relies on for its first
  // knot. A count of 0 still allocates one element, so the result is never null.
  template <typename T>
  T* Values(std::size_t count) {
    void* block = std::calloc(count == 0 ? 1 : count, sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    blocks_.push_back(block);
    return static_cast<T*>(block);
  }
  // For types with constructors and destructors. The closure remembers the static type, so objects
  // of unrelated classes can share one list and each is still deleted as what it is.
  template <typename T>
  T* Object() {
    T* object = new T();
    objects_.push_back([object] { delete object; });
    return object;
  }
  // The array form needs its own closure because memory from new[] must be released with delete[].
  // As in Values, a count of 0 still makes one element.
  template <typename T>
  T* Objects(std::size_t count) {
    T* objects = new T[count == 0 ? 1 : count];
    objects_.push_back([objects] { delete[] objects; });
    return objects;
  }
  // The returned pointer stays valid while further texts are added, because push_back on a deque
  // does not move existing elements. In a vector, growth would move the strings, and the
  // characters of short ones, which are commonly stored inside the string object, would move with
  // them.
  const char* Text(std::string text) {
    texts_.push_back(std::move(text));
    return texts_.back().c_str();
  }
  char* MutableText(std::string text) {
    texts_.push_back(std::move(text));
    return texts_.back().data();
  }

private:
  std::vector<void*> blocks_;
  std::vector<std::function<void()>> objects_;
  std::deque<std::string> texts_;
};

// The copy is for data classes that own their text, so it is not registered in the arena; whoever
// receives it must release it. Copying size() + 1 bytes takes the terminating NUL along.
char* MallocText(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The counterpart of Arena::Values for arrays whose ownership passes to the receiver. The memory
// is zeroed, so slots of a pointer array not yet filled read as null.
template <typename T>
T* MallocValues(std::size_t count) {
  void* block = std::calloc(count == 0 ? 1 : count, sizeof(T));
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<T*>(block);
}

// ---------------------------------------------------------------------------
// Reading back what the library wrote.

// Whether the geometry stream of an empty part of each release index parses:
// the releases whose geometry blocks the reader knows.
struct GeometryReleases {
  // Indexed by release, 0 to 18. Check tests that range before it reads the array, because an
  // output may carry -1 or, for a product, any int.
  bool parses[19] = {};
};

// Whether a CGR file starts as a container file: the directory's offset and
// length (big-endian at 8 and 12) end where the file ends.
bool ContainerHeader(const std::string& path, std::uintmax_t size) {
  // A file shorter than 16 bytes, or one that cannot be opened, counts as having no container
  // header. Check uses the answer to tell a container file from a flat one when the release is not
  // known.
  unsigned char head[16] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const std::size_t n = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (n != sizeof head) return false;
  // Each byte is widened to 64 bits before shifting, so the sum of the two words cannot wrap at 32
  // bits. A directory at offset 4096 with a length of 512, for instance, matches a file of 4608
  // bytes and no other size.
  auto word = [&](int at) {
    return (std::uint64_t{head[at]} << 24) | (std::uint64_t{head[at + 1]} << 16) | (std::uint64_t{head[at + 2]} << 8) |
           std::uint64_t{head[at + 3]};
  };
  return word(8) + word(12) == size;
}

// Reads one written document: bound, directory, every stream; a document
// (not a CGR) also opens with its container table and stream list, and its
// geometry stream parses and links when `geometry` says so. Empty when all held.
std::string ReadWhole(const std::string& path, bool cgr, bool geometry, bool* parsed = nullptr) {
  // The file is read in two passes on separately initialised contexts: first bound and read entry
  // by entry, then, for anything but a CGR, opened the regular way. Only the first failure is
  // kept, since both loops stop as soon as the text is non-empty.
  V5FileContext context;
  V5FileInitContext(&context, 0);
  std::string failure;
  if (V5FileBindPath(path.c_str(), nullptr, &context) != 0) {
    failure = "not bound";
  } else if (V5FileReadDirectory(&context) < 0) {
    failure = "directory unreadable";
  } else if (std::FILE* file = V5FileOpenRead(&context)) {
    for (int i = 0; i < context.DirEntryCount && failure.empty(); ++i) {
      unsigned char* bytes = nullptr;
      // bytes is freed whether or not the read succeeded. It starts as null in every round, and
      // free on null does nothing, so a read that allocated nothing needs no case of its own.
      if (V5FileReadStreamData(file, i, &bytes, &context) < 0) failure = "entry " + std::to_string(i) + " unreadable";
      std::free(bytes);
    }
    std::fclose(file);
  } else {
    failure = "not opened for reading";
  }
  V5FileFreeContext(&context);
  // The first context is already freed at this point, so returning here leaves nothing open. The
  // second pass initialises the same variable afresh.
  if (!failure.empty() || cgr) return failure;

  V5FileInitContext(&context, 0);
  if (V5FileOpen(path.c_str(), &context, 1) < 0) {
    failure = "V5FileOpen refused it";
    // A context whose open was refused is closed all the same, as the success path does at its
    // end.
    V5FileClose(&context);
    return failure;
  }
  bool partGeometrySeen = false;
  for (int k = 0; k < V5FileStreamCount(&context) && failure.empty(); ++k) {
    char name[kV5NameBufferSize] = {0};
    unsigned char* bytes = nullptr;
    const int n = V5FileReadStream(k, name, &bytes, &context);
    // The length returned by the read and the one listed for the stream must agree; a negative
    // result is a failure by itself. The name buffer is zeroed in each round, so the comparison
    // below cannot see the name of the stream before.
    if (n < 0 || n != V5FileStreamSize(k, &context)) {
      failure = "stream " + std::to_string(k) + " not read whole";
    } else if (std::strcmp(name, "CGMGeom") == 0 && n > 0 && !partGeometrySeen) {
      // The part's own geometry stream comes first; an annotation group's
      // stream of the same name is a release-tag record the table does not hold.
      partGeometrySeen = true;
      // The record table is emptied before the parse so that it holds the records of this stream
      // alone. Linking works on what the parse left there, so it runs second and, through &&, only
      // after a parse that returned 0.
      V5FileFreeCgmTable(&context);
      const bool ok = V5FileParseCgmStream(bytes, static_cast<std::size_t>(n), &context) == 0 &&
                      V5FileLinkCgmRecords(&context) == 0;
      // The outcome is reported even when `geometry` is false, and in that case a stream that does
      // not parse is no failure. The probe below depends on that to learn which releases parse
      // without getting an error text.
      if (parsed != nullptr) *parsed = ok;
      if (!ok && geometry) failure = "geometry stream does not parse";
    }
    std::free(bytes);
  }
  V5FileClose(&context);
  return failure;
}

const GeometryReleases& ProbeGeometryReleases() {
  // For each release index an empty part is created, closed and read back, and the outcome is kept
  // for the rest of the process. The lambda starts and ends sessions and changes the temporary
  // folder, so it must not run for the first time while a driver has a session open; DriveApi
  // therefore calls this function before it makes the driver.
  static const GeometryReleases releases = [] {
    GeometryReleases r;
    const std::string folder = ProcessFolders().root + "/probe";
    ResetFolder(folder);
    CK7RSetTemporaryDir(folder.c_str());
    for (int release = 0; release <= 18; ++release) {
      CCatiaV5Session::InitializeV5Session();
      std::string path = folder + "/empty" + std::to_string(release) + ".CATPart";
      K7RPartOpt options;
      // The options only point into path, so the string has to stay alive until the create call
      // has returned.
      options.outputPath = path.data();
      options.release = static_cast<K7RV5Rx>(release);
      CK7RCATPart* part = nullptr;
      // The two calls report success differently: creating returns 0, closing returns 1 when the
      // file was written. A release that fails either one keeps parses at false, so later its
      // geometry is not required to parse.
      if (CCatiaV5Session::GetSessionObject()->CreateV5CATPart(&options, part) == 0 &&
          CCatiaV5Session::GetSessionObject()->CloseV5CATPart(part) == 1) {
        bool parsed = false;
        // With `geometry` false the returned text says nothing about the parse, so it is ignored
        // and only `parsed` is used.
        ReadWhole(path, false, false, &parsed);
        r.parses[release] = parsed;
      }
      CCatiaV5Session::TerminateV5Session();
    }
    CK7RSetTemporaryDir(nullptr);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (std::getenv("CATV5_API_FUZZ_LOG") != nullptr) {
      for (int release = 0; release <= 18; ++release) {
        std::fprintf(stderr, "geometry of release index %d parses: %d\n", release, r.parses[release] ? 1 : 0);
      }
    }
    return r;
  }();
  return releases;
}

// ---------------------------------------------------------------------------
// The driver.

enum class Kind { Part, Product, Cgr, Unknown };

// One record per path, kept unique by Track. The record outlives the document: after a close it
// stays in outputs_, so the file is looked at again at the end of the run and its path can be
// drawn again by OutputPath.
struct Output {
  std::string path;
  Kind kind = Kind::Unknown;
  int release = -1;  // -1: not known
  bool open = false;  // a document is being written to it
};

// Drives one input from start to end and is then thrown away. Results feed later calls: ids go
// into ids_, handles into their lists and written files into written_, and the decoders pick from
// these. The first broken expectation goes into failure_, which ends the loop in Run.
class Driver {
public:
  Driver(Input& in, const Folders& folders) : in_(in), folders_(folders) {}

  // Returns the first failure, or an empty text. The arena is a member, so all host memory handed
  // to the library remains valid through TerminateV5Session and is released only when the driver
  // is destroyed.
  std::string Run() {
    CK7RSetTemporaryDir(folders_.temp.c_str());
    CCatiaV5Session::InitializeV5Session();
    Refresh();
    // Three things end the loop: the call limit, the end of the bytes and a recorded failure.
    // Done() is tested before a step only, so the last step may run past the end and decode zeros.
    for (int calls = 0; calls < kMaxCalls && !in_.Done() && failure_.empty(); ++calls) Step();
    // Some handles go before the session ends, the others after it.
    const bool handlesFirst = in_.Bool();
    if (log_) std::fprintf(stderr, "end: module %p\n", static_cast<void*>(module_));
    if (handlesFirst) ReleaseHandles();
    CloseOpenHandles();
    CCatiaV5Session::TerminateV5Session();
    // The pointer was obtained from the session that has just ended, so it is cleared. From here
    // on CloseThrough would return -1 without making a call.
    module_ = nullptr;
    if (!handlesFirst) ReleaseHandles();
    // Result 0 means that no file is demanded here, but one that does exist must still read whole.
    // This catches documents written or discarded by the end of the session and not by a close
    // call of their own.
    for (Output& output : outputs_) Check(output, 0, "at the end");
    CK7RSetTemporaryDir(nullptr);
    return failure_;
  }

private:
  // ----- small decoders

  // A choice among n, written to stderr when CATV5_API_FUZZ_LOG is set (to follow an input).
  int Sub(const char* where, int n) {
    // Call sites pass __func__ as `where`, so with logging on the trace shows function by function
    // which case was taken.
    const int choice = in_.Below(n);
    if (log_) std::fprintf(stderr, "%s %d\n", where, choice);
    return choice;
  }

  K7RColor Color() {
    // The first two bands straddle both ends of 0 to 255, four byte values give any int, and from
    // 20 on the byte is the component itself. The three components are drawn in separate
    // statements, always red, green, blue.
    auto component = [this] {
      const std::uint8_t s = in_.Byte();
      if (s < 8) return static_cast<int>(s) - 2;  // -2..5
      if (s < 16) return 250 + s - 8;             // 250..257
      if (s < 20) return in_.Int();
      return static_cast<int>(s);
    };
    K7RColor c;
    c.red = component();
    c.green = component();
    c.blue = component();
    return c;
  }
  K7RVisibility Visibility() { return static_cast<K7RVisibility>(Choice(2)); }
  K7RV5Rx Release() {
    // Bytes below 240 give an index from 0 to 18, the range the probe covers; the others give any
    // int, so the library also meets release values it has no name for. Byte 20, for example,
    // gives release index 1.
    const std::uint8_t s = in_.Byte();
    return static_cast<K7RV5Rx>(s < 240 ? s % 19 : in_.Int());
  }
  K7RPlane Plane() {
    // Half the time the plane is the ordinary one through the origin with u along x and v along y.
    // Otherwise the three vectors are drawn freely, and nothing makes u and v perpendicular, of
    // unit length or even different from zero.
    if (in_.Bool()) return K7RPlane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    K7RPlane p;
    p.origin = in_.Vector();
    p.u = in_.Vector();
    p.v = in_.Vector();
    return p;
  }
  K7RLimit Limit() {
    K7RLimit l;
    l.first = in_.Real();
    l.second = in_.Real();
    return l;
  }
  K7RTransform Transform() {
    K7RTransform t;
    // The indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix. Up to three entries are
    // then overwritten, so most results stay close to the identity.
    for (int i = 0; i < 4; ++i) t.m[5 * i] = 1.0;
    const int changes = in_.Below(4);
    // In an assignment the right side is evaluated first (since C++17), so the value is drawn
    // before the index. Splitting the statement in the other order would change what existing
    // inputs mean. The same index may be hit twice; the last value stands.
    for (int i = 0; i < changes; ++i) t.m[in_.Below(16)] = in_.Real();
    return t;
  }
  K7RTransform* TransformOrNull() {
    if (in_.Below(4) == 0) return nullptr;
    K7RTransform* t = arena_.Object<K7RTransform>();
    *t = Transform();
    return t;
  }

  std::string TextValue() {
    static const char* const kTexts[] = {"A",          "Part1",      "Body.1",         "A1",
                                         "_HWQ_PDM_Attr", "tab\there\r\nbell\a", "%s%s%n%x%d", "\xC3\xA9l\xC3\xA9ment",
                                         "\xFF\xFE\x80", "dir\\n\xC3\xA9", "Publication.1", "with spaces ",
                                         "Cube",       "_HWQ_PDM_",  "PartBody",       "Material"};
    // Bytes 0 to 15 pick a fixed text, 16 to 23 a run of one repeated letter and the rest up to 23
    // bytes taken from the input. Byte 18, for example, gives 49 times 'e', because 18 % 7 is 4.
    // Byte 24 asks for zero bytes and so gives an empty text.
    const std::uint8_t s = in_.Byte();
    if (s < 16) return kTexts[s];
    if (s < 24) {
      static constexpr std::size_t kLengths[] = {47, 48, 49, 254, 255, 256, 1000, 3000};
      return std::string(kLengths[s - 16], static_cast<char>('a' + s % 7));
    }
    return in_.Bytes(s % 24);
  }
  // A text for the call: null, empty or a value.
  const char* Text() {
    // Of the 256 byte values 16 give null, 16 the empty literal and the others a text kept in the
    // arena. The pointer therefore stays valid for the whole run but must not be handed to a class
    // that frees it; OwnedText makes the copy for that.
    const std::uint8_t s = in_.Byte();
    if (s < 16) return nullptr;
    if (s < 32) return "";
    return arena_.Text(TextValue());
  }
  char* MutableText() { return const_cast<char*>(Text()); }
  // A text the data class owns (malloc), or null.
  char* OwnedText() {
    // The data class needs memory of its own: a pointer into the arena would be released by both.
    // Null is passed on as null, and an empty text becomes an allocated single NUL.
    const char* text = Text();
    return text != nullptr ? MallocText(text) : nullptr;
  }

  // A path in the output folder (the text with its slashes replaced), or null or empty.
  std::string PathValue() {
    // Replacing each slash keeps the name a single path component: "a/b" turns into "a_b" below
    // the output folder and not into a file in a subfolder that does not exist.
    std::string name = TextValue();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return folders_.out + "/" + name;
  }
  char* PathText() {
    const std::uint8_t s = in_.Byte();
    if (s < 16) return nullptr;
    // An arena string and not a literal, because the callee receives a char* and a literal may not
    // be written to.
    if (s < 24) return arena_.MutableText("");
    return arena_.MutableText(PathValue());
  }
  char* OwnedPathText() {
    const char* text = PathText();
    return text != nullptr ? MallocText(text) : nullptr;
  }

  // The length of an array of `count` values the decoder makes, or -1 for none (null).
  int ArrayLength(int count) {
    // The result is either -1 or the count itself, never 0, so callers testing n < 0 and those
    // testing n <= 0 behave alike. Counts outside 1 to 2048 are settled without drawing a byte;
    // for the others one byte in sixteen still drops the array, so a usable count can also come
    // with a null pointer.
    if (count <= 0 || count > kMaxArray) return -1;
    if (in_.Below(16) == 0) return -1;
    return count;
  }

  // make(i) is called in index order, once per element, and usually draws from the input. The
  // caller passes its own count on to the library unchanged, also when this returned null.
  template <typename T, typename Make>
  T* HostArray(int count, Make make) {
    const int n = ArrayLength(count);
    if (n < 0) return nullptr;
    T* values = arena_.Values<T>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[i] = make(i);
    return values;
  }
  // The same as HostArray with malloc memory, for arrays that a data class releases itself. The
  // two must not be swapped: one result is freed by the arena, the other by its receiver.
  template <typename T, typename Make>
  T* OwnedArray(int count, Make make) {
    const int n = ArrayLength(count);
    if (n < 0) return nullptr;
    T* values = MallocValues<T>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[i] = make(i);
    return values;
  }

  // The decoding runs the data classes share, each in one place.
  //
  // A counted array a data class owns: the count as decoded (any value), and
  // `stride` values per item when the decoder makes the array.
  template <typename T, typename Make>
  void CountedArray(int& count, T*& array, int stride, Make make) {
    // ArrayLength is consulted twice: here for the count and again inside OwnedArray for stride *
    // n. The bound thus applies to the product as well: a count of 1000 with stride 3 needs 3000
    // values, so the array is null while the count stays 1000. When n is not positive, `array`
    // keeps the value it had.
    count = in_.Count();
    const int n = ArrayLength(count);
    if (n > 0) array = OwnedArray<T>(stride * n, make);
  }
  // A host array of three values per item (points, normals, triangles), room
  // for them whichever way the count is read; null beyond the decoder's bound.
  template <typename T, typename Make>
  T* HostTriples(int count, Make make) {
    // The largest count that gets an array is 682, which needs 2046 values; 683 would need 2049
    // and gives null. The bound is tested before multiplying, so 3 * count cannot overflow.
    return HostArray<T>(count >= 0 && count <= kMaxArray / 3 ? 3 * count : -1, make);
  }
  // A choice among `valid` values (from `first` on) mostly, any int now and then.
  int Choice(int valid, int first = 0) { return in_.Bool() ? first + in_.Below(valid) : in_.Int(); }
  // A flag: 0 or 1, or the out-of-range 2.
  int Flag() { return in_.Byte() % 3; }

  // An id: one handed out earlier in the input (by any document), or a value around them.
  int Id() {
    // A single byte both selects the case and indexes the list, so ids stored beyond index 175 are
    // never picked. Bytes 160 to 175 give a neighbour of a known id, one above for an even byte
    // and one below for an odd one. While no id is known, all bytes go to the switch.
    const std::uint8_t s = in_.Byte();
    if (s < 160 && !ids_.empty()) return ids_[s % ids_.size()];
    if (s < 176 && !ids_.empty()) return ids_[s % ids_.size()] + (s % 2 == 0 ? 1 : -1);
    switch (s % 8) {
      case 0: return 0;
      case 1: return -1;
      case 2: return 1;
      case 3: return 2;
      case 4: return std::numeric_limits<int>::max();
      case 5: return std::numeric_limits<int>::min();
      default: return in_.Int();
    }
  }
  int Note(int result) {
    // Only positive results are taken as ids; zero and negative ones are left out. The value is
    // returned unchanged, so a call can be wrapped in Note without affecting its result. The list
    // stops growing at 4096 entries.
    if (result > 0 && ids_.size() < 4096) ids_.push_back(result);
    return result;
  }
  int* Ids(int count) {
    return HostArray<int>(count, [this](int) { return Id(); });
  }
  bool* Flags(int count) {
    return HostArray<bool>(count, [this](int) { return in_.Bool(); });
  }

  // ----- data classes

  K7RMaterial* NewMaterial() {
    // Returns a raw object that the caller must place with an owner: MaterialOrNull keeps it in
    // materials_, while FillBodyProp and FillFileProperties store it in the property object they
    // fill.
    auto* m = new K7RMaterial();
    m->inheritanceMode = in_.Int();
    m->name = OwnedText();
    K7RRendering& r = m->rendering;
    // At most five fields are changed, and one may be drawn more than once; all others keep what
    // the constructor set.
    const int changes = in_.Below(6);
    for (int i = 0; i < changes; ++i) {
      switch (Sub(__func__, 8)) {
        case 0: r.ambient = in_.Real(); break;
        case 1: r.ambientRed = in_.Int(); break;
        case 2: r.diffuseGreen = in_.Int(); break;
        case 3: r.specular = in_.Real(); break;
        case 4: r.transparency = in_.Real(); break;
        case 5: r.transparencyBlue = in_.Int(); break;
        case 6: r.refraction = in_.Real(); break;
        default: r.reflectivity = in_.Real(); break;
      }
    }
    // The low three bits choose the class of the analysis data; a remainder of 7 leaves it null,
    // so a material without any occurs too.
    const std::uint8_t kind = in_.Byte();
    K7RAnalysis* analysis = nullptr;
    switch (kind % 8) {
      case 0: {
        auto* a = new K7RIsotropicMaterial();
        a->youngModulus = in_.Real();
        a->density = in_.Real();
        a->poissonRatio = in_.Real();
        analysis = a;
        break;
      }
      case 1: {
        auto* a = new K7ROrthotropicMaterial2D();
        a->youngModulus11 = in_.Real();
        a->yieldStrength = in_.Real();
        analysis = a;
        break;
      }
      case 2: {
        auto* a = new K7RFiberMaterial();
        a->shearStressLimit23 = in_.Real();
        analysis = a;
        break;
      }
      case 3: {
        auto* a = new K7RHoneyCombMaterial();
        a->thermalExpansion33 = in_.Real();
        analysis = a;
        break;
      }
      case 4: {
        auto* a = new K7ROrthotropicMaterial3D();
        a->shearStressLimit13 = in_.Real();
        analysis = a;
        break;
      }
      case 5: {
        auto* a = new K7RAnIsotropicMaterial();
        a->compressiveStressLimit = in_.Real();
        analysis = a;
        break;
      }
      case 6: analysis = new K7RAnalysis(); break;
      default: break;
    }
    // Overwrites the tag that tells the classes apart, so it may contradict the object behind the
    // pointer. Byte 128, for instance, makes an isotropic material (128 % 8 is 0) and then gives
    // it an arbitrary kind.
    if (analysis != nullptr && kind >= 128) analysis->kind = in_.Int();
    m->analysis = analysis;
    return m;
  }
  K7RMaterial* MaterialOrNull() {
    if (in_.Below(4) == 0) return nullptr;
    K7RMaterial* m = NewMaterial();
    // The library gets a bare pointer, so the list keeps the material alive until the driver is
    // destroyed, after the session has ended.
    materials_.emplace_back(m);
    return m;
  }

  void FillBodyProp(K7RBodyProp& p) {
    p.entityName = OwnedText();
    const K7RColor c = Color();
    p.red = c.red;
    p.green = c.green;
    p.blue = c.blue;
    p.layer = in_.Bool() ? in_.Int() : -1;
    p.visibility = Visibility();
    p.bodyType = Choice(4);
    // This material is stored straight in the property and is not entered in materials_; adding it
    // there too would give it a second owner.
    if (in_.Below(4) == 0) p.material = NewMaterial();
    if (in_.Bool()) {
      p.curveLineType = in_.Int();
      p.curveLineThickness = in_.Int();
      p.edgeLineType = in_.Int();
      p.edgeLineThickness = in_.Int();
    }
    if (in_.Bool()) p.furtherText = OwnedText();
  }
  K7RBodyProp* BodyPropOrNull() {
    if (in_.Below(8) == 0) return nullptr;
    K7RBodyProp* p = arena_.Object<K7RBodyProp>();
    FillBodyProp(*p);
    return p;
  }

  void FillFileProperties(K7RFileProperties& p) {
    p.partNumber = OwnedText();
    p.revision = OwnedText();
    p.definition = OwnedText();
    p.nomenclature = OwnedText();
    p.description = OwnedText();
    p.source = Choice(3);
    const int count = in_.Count();
    const int n = ArrayLength(count);
    if (n > 0) {
      // The array comes from malloc, as other owned arrays do, so each entry has to be started
      // with placement new before its members may be used.
      auto* entries = MallocValues<AddedPropertyEntry>(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        new (&entries[i]) AddedPropertyEntry();
        entries[i].name = OwnedText();
        entries[i].magnitude = in_.Int();
        entries[i].value.boolValue = in_.Byte();
        entries[i].value.intValue = in_.Int();
        entries[i].value.realValue = in_.Real();
        if (in_.Bool()) entries[i].value.textValue = OwnedText();
      }
      p.addedProperties = entries;
      p.addedPropertyCount = n;
    } else {
      // The count is kept although there is no array, so the library sees counts such as -1 or
      // 4096 next to the class's initial pointer.
      p.addedPropertyCount = count;
    }
    if (in_.Below(4) == 0) {
      p.materialHolder = new K7RDisplayProp();
      p.materialHolder->material = in_.Bool() ? NewMaterial() : nullptr;
      p.materialHolder->visibility = in_.Int();
      p.materialHolder->transparency = in_.Int();
      p.materialHolder->red = in_.Int();
      p.materialHolder->lineThickness = in_.Int();
      p.materialHolder->lineType = in_.Int();
    }
  }

  // Parameters: an array the host keeps (new[]), count as given.
  K7RParameterSet Parameters() {
    K7RParameterSet set;
    const int count = in_.Count();
    const int n = ArrayLength(count);
    // The count is stored before the array is decided on, so a set without an array still carries
    // the drawn number, negative or very large ones included.
    set.count = count;
    if (n < 0) return set;
    K7RParameter* parameters = arena_.Objects<K7RParameter>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      K7RParameter& p = parameters[i];
      p.name = OwnedText();
      p.magnitude = Choice(40);
      p.currentValue = in_.Int();
      p.rangeFlag = Flag();
      p.firstFlag = Flag();
      p.secondFlag = Flag();
      p.lowerBound = in_.Real();
      p.upperBound = in_.Real();
      K7RParamVal& v = p.value;
      // The type is drawn independently of the arrays made below, so it may name a kind of value
      // for which no array is present.
      v.type = in_.Byte() % 7;
      const int values = in_.Count();
      const int m = ArrayLength(values);
      v.count = m >= 0 ? m : values;
      if (m >= 0) {
        // One bit per array: 1 for ints, 2 for reals, 4 for texts. A value of 5 thus asks for ints
        // and texts with no reals. Each OwnedArray call draws its own chance of null, so even an
        // array that was asked for may be absent while the count stays.
        const std::uint8_t arrays = in_.Byte();
        if (arrays & 1) v.intValues = OwnedArray<int>(m, [this](int) { return in_.Int(); });
        if (arrays & 2) v.realValues = OwnedArray<double>(m, [this](int) { return in_.Real(); });
        if (arrays & 4) v.stringValues = OwnedArray<char*>(m, [this](int) { return OwnedText(); });
        // An array shorter than the count is not the host's to give.
        if ((v.intValues == nullptr && (arrays & 1)) || (v.realValues == nullptr && (arrays & 2)) ||
            (v.stringValues == nullptr && (arrays & 4))) {
          // ArrayLength chose null for this one: the count stays, the array is null.
        }
      }
    }
    set.parameters = parameters;
    return set;
  }

  void FillTextProperties(K7RTextProperties& t) {
    // Flags can be 0, 1 or 2. The members guarded by in_.Bool() keep their constructor's values
    // when the draw says no, which exercises the defaults as well.
    t.bold = Flag();
    t.italic = Flag();
    t.underline = Flag();
    if (in_.Bool()) {
      const K7RColor c = Color();
      t.textRed = c.red;
      t.textGreen = c.green;
      t.textBlue = c.blue;
    }
    if (in_.Bool()) t.fontName = OwnedText();
    if (in_.Bool()) t.characterHeight = in_.Real();
    t.frameType = Choice(12);
    if (in_.Bool()) {
      const K7RColor c = Color();
      t.frameRed = c.red;
      t.frameGreen = c.green;
      t.frameBlue = c.blue;
    }
  }

  // depth limits the recursion: nested leaders are made only at depth 0, and those are filled with
  // depth 1, so there are two levels at most.
  void FillLeader(K7RLeader& l, int depth) {
    const int points = in_.Count();
    const int n = ArrayLength(points);
    l.pointCount = points;
    if (n > 0) {
      // The two coordinate arrays are drawn separately, each with its own chance of being null, so
      // one may be there without the other while pointCount names n points for both.
      l.firstCoordinates = OwnedArray<double>(n, [this](int) { return in_.Real(); });
      l.secondCoordinates = OwnedArray<double>(n, [this](int) { return in_.Real(); });
    }
    l.fourthValue = in_.Int();
    if (in_.Below(4) == 0) {
      CountedArray(l.secondCount, l.secondPoints, 2, [this](int) { return in_.Real(); });
    }
    if (depth == 0 && in_.Below(8) == 0) {
      // The remainder keeps the sign of the dividend in C++, so the result lies between -2 and 2:
      // a count of -1 stays -1 and 17 becomes 2. Only positive values lead to an array.
      const int nested = in_.Count() % 3;
      l.nestedLeaderCount = nested;
      if (nested > 0 && in_.Bool()) {
        l.nestedLeaders = new K7RLeader[static_cast<std::size_t>(nested)];
        for (int i = 0; i < nested; ++i) FillLeader(l.nestedLeaders[i], depth + 1);
      }
    }
  }

  void FillViewSet(K7RViewSet& v) {
    v.viewPlane[3] = 1.0;
    v.viewPlane[7] = 1.0;
    if (in_.Below(4) == 0) {
      for (double& value : v.viewPlane) value = in_.Real();
    }
    v.leaderPosition[0] = in_.Real();
    v.leaderPosition[1] = in_.Real();
    v.shiftDistance = in_.Real();
    v.annotationPosition[0] = in_.Real();
    v.annotationPosition[1] = in_.Real();
    if (in_.Bool()) v.anchorPosition = Choice(10);
    v.leaderFlag = Flag();
    v.parallelToScreen = Flag();
    if (in_.Below(3) == 0) {
      // Gives -3 to 3. A positive count goes without its array one time in eight, so a missing
      // array and a count that promises one do meet.
      const int count = in_.Count() % 4;
      v.leaders.leaderCount = count;
      if (count > 0 && in_.Below(8) != 0) {
        v.leaders.leaderArray = new K7RLeader[static_cast<std::size_t>(count)];
        for (int i = 0; i < count; ++i) FillLeader(v.leaders.leaderArray[i], 0);
      }
    }
  }

  // Text lines (new[], each text owned) and their count.
  void FillLines(K7RText*& lines, int& count) {
    // Three outcomes: a count of 1 to 8 gets exactly that many lines, one of 9 to 2048 is lowered
    // to 8 together with the array, and any other keeps its number with `lines` untouched. So 12
    // becomes 8 lines, while 4096 stays 4096 without lines.
    const int given = in_.Count();
    const int n = ArrayLength(given);
    count = given;
    if (n <= 0) return;
    if (n > 8) count = 8;
    lines = new K7RText[static_cast<std::size_t>(count)];
    for (int i = 0; i < count; ++i) {
      lines[i].symbolFlag = Flag();
      lines[i].text = OwnedText();
    }
  }

  // Fills an annotation of one of the six kinds.
  void FillDatumElement(K7RDrwDatumElement& a) {
    a.datumLabel = OwnedText();
    FillTextProperties(a.textProperties);
    FillViewSet(a.viewSet);
  }
  void FillDatumTarget(K7RDrwDatumTarget& a) {
    // Choice(2, 1) gives 1 or 2 and Choice(3, -1) below gives -1 to 1, each with any int as the
    // alternative.
    a.targetType = Choice(2, 1);
    a.semantic.datumId = Id();
    a.semantic.targetForm = Choice(8);
    a.semantic.firstDimension = in_.Real();
    a.semantic.secondDimension = in_.Real();
    a.nonSemantic.upperText = OwnedText();
    a.nonSemantic.SetSymbolType(static_cast<K7RDrwDatumTargetSymbolType>(Choice(3, -1)));
    // Written after SetSymbolType, so the raw byte stands whatever the setter did to the member;
    // before it, the call might replace the value again.
    if (in_.Below(4) == 0) a.nonSemantic.hasDiameter = in_.Byte();
    a.datumLabel = OwnedText();
    FillTextProperties(a.textProperties);
    FillViewSet(a.viewSet);
  }
  void FillFlagNote(K7RDrwFlagNote& a) {
    FillTextProperties(a.textProperties);
    FillViewSet(a.viewSet);
    a.hiddenText = OwnedText();
    const int links = in_.Bool() ? in_.Below(4) : in_.Count();
    // The bounds keep the writes inside the slot array however large the drawn number is.
    // linkCount still receives the number as drawn, which can be negative or exceed the slots.
    for (int i = 0; i < K7RDrwFlagNote::kLinkSlots && i < links && i < 4; ++i) a.links[i] = OwnedText();
    a.linkCount = links;
    FillLines(a.nameLines, a.nameLineCount);
  }
  void FillTolerance(K7RDrwGeometricalTolerance& a) {
    FillViewSet(a.viewSet);
    const int rows = in_.Count();
    a.toleranceRowCount = rows;
    // Rows are built only for counts of 1 to 4, and one time in eight not even then. In each row
    // the three reference columns are filled or left alone independently, so gaps between them
    // occur.
    if (rows > 0 && rows <= 4 && in_.Below(8) != 0) {
      a.toleranceRows = new K7RToleranceDetails[static_cast<std::size_t>(rows)];
      for (int i = 0; i < rows; ++i) {
        K7RToleranceDetails& row = a.toleranceRows[i];
        row.toleranceType = Choice(20);
        FillLines(row.valueLines, row.valueLineCount);
        for (int r = 0; r < 3; ++r) {
          if (in_.Bool()) FillLines(row.referenceLines[r], row.referenceLineCounts[r]);
        }
      }
    } else if (rows > 4) {
      a.toleranceRowCount = rows;
    }
    FillTextProperties(a.textProperties);
    FillLines(a.upperTextLines, a.upperTextLineCount);
    FillLines(a.lowerTextLines, a.lowerTextLineCount);
  }
  void FillRoughness(K7RDrwRoughness& a) {
    FillTextProperties(a.textProperties);
    FillViewSet(a.viewSet);
    a.surfaceLay = Choice(10);
    a.roughnessContact = Choice(4);
    a.roughnessType = Choice(4);
    const int fields = in_.Below(9);
    for (int i = 0; i < fields; ++i) {
      const int f = in_.Below(K7RDrwRoughness::kTextFields);
      // The same field can be drawn more than once. Without the null test a second fill would
      // overwrite the pointer to the lines of the first, and nothing would release them any more.
      if (a.fieldLines[f] == nullptr) FillLines(a.fieldLines[f], a.fieldLineCounts[f]);
    }
  }
  void FillText(K7RDrwText& a) {
    FillTextProperties(a.textProperties);
    FillViewSet(a.viewSet);
    FillLines(a.lines, a.lineCount);
  }

  // Calls f with an annotation of one of the six kinds (or a null one).
  template <typename F>
  int WithAnnotation(F f) {
    // The annotation is a local object, so f may use the pointer only during the call. Bytes from
    // 240 on pass null, but of the chosen class's pointer type, so overload resolution still
    // selects that class's SetAnnotation. f is compiled for all six types, hence the generic
    // lambdas at the call sites.
    const std::uint8_t kind = in_.Byte();
    const bool null = kind >= 240;
    switch (kind % 6) {
      case 0: {
        K7RDrwDatumElement a;
        if (!null) FillDatumElement(a);
        return f(null ? nullptr : &a);
      }
      case 1: {
        K7RDrwDatumTarget a;
        if (!null) FillDatumTarget(a);
        return f(null ? nullptr : &a);
      }
      case 2: {
        K7RDrwFlagNote a;
        if (!null) FillFlagNote(a);
        return f(null ? nullptr : &a);
      }
      case 3: {
        K7RDrwGeometricalTolerance a;
        if (!null) FillTolerance(a);
        return f(null ? nullptr : &a);
      }
      case 4: {
        K7RDrwRoughness a;
        if (!null) FillRoughness(a);
        return f(null ? nullptr : &a);
      }
      default: {
        K7RDrwText a;
        if (!null) FillText(a);
        return f(null ? nullptr : &a);
      }
    }
  }

  void FillPartView(K7RPartNamedView& v) {
    v.name = OwnedText();
    v.focus = in_.Real();
    v.param = in_.Real();
    v.type = Choice(2);
    for (double& d : v.origin) d = in_.Real();
    for (double& d : v.sight) d = in_.Real();
    for (double& d : v.zenith) d = in_.Real();
  }
  void FillProductView(K7RProductNamedView& v) {
    v.name = OwnedText();
    v.layer = in_.Int();
    const K7RColor c = Color();
    v.red = c.red;
    v.green = c.green;
    v.blue = c.blue;
    v.visibility = Visibility();
    v.focus = in_.Real();
    v.param = in_.Real();
    v.type = Choice(2);
    for (double& d : v.origin) d = in_.Real();
    for (double& d : v.sight) d = in_.Real();
    for (double& d : v.zenith) d = in_.Real();
  }

  void FillScene(K7RScene& s) {
    s.name = OwnedText();
    CountedArray(s.dataLength, s.data, 1, [this](int) { return in_.Byte(); });
    s.visibility = Visibility();
    if (in_.Bool()) {
      s.camera = new K7RSceneCamera();
      s.camera->focus = in_.Real();
      s.camera->param = in_.Real();
      s.camera->type = in_.Int();
      for (double& d : s.camera->sight) d = in_.Real();
    }
    const int count = in_.Count();
    s.componentCount = count;
    // Up to eight components are built. A larger or negative count, and one draw in eight, leaves
    // the components as the constructor set them while componentCount keeps the number.
    if (count > 0 && count <= 8 && in_.Below(8) != 0) {
      s.components = new K7RSceneComp[static_cast<std::size_t>(count)];
      for (int i = 0; i < count; ++i) {
        K7RSceneComp& c = s.components[i];
        c.componentId = Id();
        // Half the time the component is addressed without a sub-component, which is written as
        // -1.
        c.subComponentId = in_.Bool() ? -1 : Id();
        c.targetComponent = in_.Below(3);
        const K7RColor colour = Color();
        c.red = colour.red;
        c.green = colour.green;
        c.blue = colour.blue;
        c.visibility = Visibility();
        c.transparency = in_.Int();
        if (in_.Bool()) {
          c.transformation = new K7RTransform();
          *c.transformation = Transform();
        }
      }
    }
  }

  void FillSection(K7RSectionPlane& s) {
    s.resultsWindowFlag = Flag();
    s.cutMode = Flag();
    s.layer = in_.Int();
    s.name = OwnedText();
    s.height = in_.Real();
    s.width = in_.Real();
    s.thickness = in_.Real();
    // Declarators in one declaration are evaluated from left to right, so the plane's colour is
    // always drawn before the line's.
    const K7RColor plane = Color(), line = Color();
    s.planeRed = plane.red;
    s.planeGreen = plane.green;
    s.planeBlue = plane.blue;
    s.lineRed = line.red;
    s.lineGreen = line.green;
    s.lineBlue = line.blue;
    if (in_.Bool()) {
      for (double& d : s.origin) d = in_.Real();
      for (double& d : s.uDirection) d = in_.Real();
      for (double& d : s.wDirection) d = in_.Real();
    }
    s.visibility = Visibility();
    s.firstModeValue = in_.Int();
    s.secondModeValue = in_.Int();
    if (in_.Bool()) {
      s.resultsWindow = new K7RResultsWindow();
      s.resultsWindow->visualisation = Flag();
      s.resultsWindow->gridMode = Flag();
      s.resultsWindow->clashDetection = Flag();
      if (in_.Bool()) {
        s.resultsWindow->gridDetails = new K7RGridDetails();
        s.resultsWindow->gridDetails->width = in_.Real();
        s.resultsWindow->gridDetails->mode = in_.Int();
        s.resultsWindow->gridDetails->style = in_.Int();
      }
    }
    const int interferences = in_.Count();
    s.interferenceCount = interferences;
    if (interferences > 0 && interferences <= 4 && in_.Below(8) != 0) {
      s.interferences = new K7RInterference[static_cast<std::size_t>(interferences)];
      for (int i = 0; i < interferences; ++i) {
        K7RInterference& f = s.interferences[i];
        f.componentId = Id();
        const K7RColor c = Color();
        f.red = c.red;
        f.green = c.green;
        f.blue = c.blue;
        CountedArray(f.pointCount, f.points, 3, [this](int) { return in_.Real(); });
        // The lengths of the segments are drawn freely and need not add up to pointCount; entries
        // may be zero, negative or very large.
        CountedArray(f.segmentCount, f.pointsOnEachSegment, 1, [this](int) { return in_.Count(); });
      }
    }
    CountedArray(s.componentCount, s.componentIds, 1, [this](int) { return Id(); });
  }

  void FillCapture(K7RCapture& c) {
    c.name = OwnedText();
    c.hiddenText = OwnedText();
    if (in_.Bool()) FillTextProperties(c.textProperties);
    if (in_.Bool()) FillViewSet(c.viewSet);
    c.visibility = Visibility();
    c.threeDState = Flag();
    c.clippingPlane = Flag();
    c.activeViewState = Flag();
    c.currentState = Flag();
    c.namedViewId = Id();
    c.layer = in_.Int();
    c.layerName = OwnedText();
    c.manageHideShowBody = Flag();
  }

  K7RBoundingSphere Sphere() {
    K7RBoundingSphere s;
    // Half the time the radius is a usable 10; otherwise it may be zero, negative, infinite or
    // NaN. The centre is always drawn freely.
    s.radius = in_.Bool() ? 10.0f : in_.Float();
    s.centerX = in_.Float();
    s.centerY = in_.Float();
    s.centerZ = in_.Float();
    return s;
  }

  void FillEdgeTess(K7REdgeTess& e, int vertexCount) {
    e.red = in_.Byte();
    e.green = in_.Byte();
    e.blue = in_.Byte();
    const int points = in_.Count();
    e.pointCount = points;
    e.indexed = Flag();
    // Coordinates and indices are both made whatever `indexed` says, and each may be null on its
    // own. The flag alone therefore does not tell the library which of the two arrays is present.
    e.coordinates = HostTriples<float>(points, [this](int) { return in_.Float(); });
    e.pointIndices = HostArray<int>(points, [this, vertexCount](int) {
      // The Bool is drawn first in every round, also when vertexCount is 0, as it is for wires and
      // single edges; in that case any int follows. Below reads one byte, so indices known to be
      // in range go no higher than 255.
      return in_.Bool() && vertexCount > 0 ? in_.Below(vertexCount) : in_.Int();
    });
  }

  // Runs (strips or fans): lengths and as many indices as they add up to.
  void FillRuns(int& count, int*& lengths, int*& indices, int vertexCount) {
    // Normally -3 to 3 runs; one time in sixteen the count is drawn again without that limit.
    count = in_.Count() % 4;
    if (in_.Below(16) == 0) count = in_.Count();
    lengths = HostArray<int>(count, [this](int) { return in_.Bool() ? in_.Below(8) : in_.Count(); });
    // The sum is a long long because up to 2048 lengths, each possibly close to the largest int,
    // would overflow an int. Lengths of zero or less add nothing: 3, -1 and 5 need 8 indices.
    long long total = 0;
    if (lengths != nullptr) {
      for (int i = 0; i < count; ++i) total += lengths[i] > 0 ? lengths[i] : 0;
    }
    // The lengths stay in place while the indices become null, so runs can promise more than there
    // is. Returning here also keeps the cast to int below within range.
    if (total > kMaxArray) {
      indices = nullptr;
      return;
    }
    indices = HostArray<int>(static_cast<int>(total), [this, vertexCount](int) {
      return in_.Bool() && vertexCount > 0 ? in_.Below(vertexCount) : in_.Int();
    });
  }

  void FillCgrMaterial(K7RCGRMaterial& m) {
    m.ambient[0] = in_.Float();
    m.specularExponent = in_.Float();
    m.transparencyCoefficient = in_.Float();
    // As in Transform, the value is drawn before the index, which lies between 0 and 4. Only this
    // one of the further values is changed.
    m.furtherValues[in_.Below(5)] = in_.Int();
    m.textureFlag = Flag();
    K7RCGRTexture& t = m.texture;
    t.first = in_.Int();
    t.sizeX = in_.Int();
    t.sizeY = in_.Int();
    CountedArray(t.pixelLength, t.pixels, 1, [this](int) { return in_.Byte(); });
    t.pixelSizeX = in_.Int();
    t.pixelSizeY = in_.Int();
    t.pathName = OwnedText();
  }

  // A body tessellation; its arrays live in the arena.
  K7RBodyTess* BodyTess() {
    if (in_.Below(16) == 0) return nullptr;
    auto* b = arena_.Object<K7RBodyTess>();
    // One time in four a well-formed body is built, so the code behind the argument tests is
    // reached as well.
    if (in_.Below(4) == 0) {
      // A small closed tetrahedron.
      static const float kVertices[] = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
      static const int kTriangles[] = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
      // The count is 12 for four corners, so here it counts coordinates, not points. The drawn
      // bodies further down give every counted item room for three values, so both readings stay
      // inside the array.
      b->vertexCount = 12;
      b->vertices = arena_.Values<float>(12);
      std::memcpy(b->vertices, kVertices, sizeof kVertices);
      b->normalCount = 12;
      b->normals = arena_.Values<float>(12);
      // The normals are a copy of the corner coordinates: the count is right, but the vectors are
      // not of unit length and the first is zero.
      std::memcpy(b->normals, kVertices, sizeof kVertices);
      b->faceCount = 1;
      b->faces = arena_.Objects<K7RFaceTess>(1);
      b->faces[0].triangleCount = 4;
      b->faces[0].triangles = arena_.Values<int>(12);
      std::memcpy(b->faces[0].triangles, kTriangles, sizeof kTriangles);
      b->boundingSphere.radius = 10.0f;
      return b;
    }
    const int vertices = in_.Count();
    b->vertexCount = vertices;
    // Room for three values per vertex whichever way the count is read.
    b->vertices = HostTriples<float>(vertices, [this](int) { return in_.Float(); });
    const int normals = in_.Count();
    b->normalCount = normals;
    b->normals = HostTriples<float>(normals, [this](int) { return in_.Float(); });
    const int faces = in_.Count();
    b->faceCount = faces;
    // More than eight faces are not built; the count then stays and the pointer keeps its initial
    // value, as it does one time in eight for smaller counts. The edges below follow the same
    // rule.
    if (faces > 0 && faces <= 8 && in_.Below(8) != 0) {
      b->faces = arena_.Objects<K7RFaceTess>(static_cast<std::size_t>(faces));
      for (int i = 0; i < faces; ++i) {
        K7RFaceTess& f = b->faces[i];
        f.red = in_.Byte();
        f.transparency = in_.Byte();
        f.planar = Flag();
        f.boundingSphere = Sphere();
        const int triangles = in_.Count();
        f.triangleCount = triangles;
        f.triangles = HostTriples<int>(triangles, [this, vertices](int) {
          return in_.Bool() && vertices > 0 ? in_.Below(vertices) : in_.Int();
        });
        FillRuns(f.stripCount, f.stripLengths, f.stripIndices, vertices);
        FillRuns(f.fanCount, f.fanLengths, f.fanIndices, vertices);
        f.faceId = in_.Int();
      }
    }
    const int edges = in_.Count();
    b->edgeCount = edges;
    if (edges > 0 && edges <= 8 && in_.Below(8) != 0) {
      b->edges = arena_.Objects<K7REdgeTess>(static_cast<std::size_t>(edges));
      for (int i = 0; i < edges; ++i) FillEdgeTess(b->edges[i], vertices);
    }
    b->boundingSphere = Sphere();
    b->textureDimension = Choice(5);
    // Room for three coordinates per counted vertex, whatever textureDimension says, so a
    // dimension of up to three stays within the array when there is one. It is null for more than
    // 682 vertices.
    b->textureCoordinates = HostTriples<float>(vertices, [this](int) { return in_.Float(); });
    b->materialFlag = Flag();
    // The material is filled only when the flag is non-zero; at 0 it stays as constructed.
    if (b->materialFlag != 0) FillCgrMaterial(b->material);
    return b;
  }

  K7REdgeTess* EdgeTess() {
    if (in_.Below(16) == 0) return nullptr;
    auto* e = arena_.Object<K7REdgeTess>();
    FillEdgeTess(*e, 0);
    return e;
  }

  K7RWireTess* WireTess() {
    if (in_.Below(16) == 0) return nullptr;
    auto* w = arena_.Object<K7RWireTess>();
    if (in_.Bool()) {
      // The sphere is optional here and lives in its own arena object, so half of the wires carry
      // a null pointer.
      w->boundingSphere = arena_.Object<K7RBoundingSphere>();
      *w->boundingSphere = Sphere();
    }
    const int edges = in_.Count();
    w->edgeCount = edges;
    if (edges > 0 && edges <= 8 && in_.Below(8) != 0) {
      w->edges = arena_.Objects<K7REdgeTess>(static_cast<std::size_t>(edges));
      for (int i = 0; i < edges; ++i) FillEdgeTess(w->edges[i], 0);
    }
    const int points = in_.Count();
    w->pointCount = points;
    w->points = HostTriples<float>(points, [this](int) { return in_.Float(); });
    w->red = in_.Byte();
    w->transparency = in_.Byte();
    return w;
  }

  void FillPolyLine(K7RCGR2DPolyLine& l) {
    l.lineType = in_.Int();
    CountedArray(l.pointCount, l.points, 2, [this](int) { return in_.Float(); });
  }

  K7RCGRGraphicPrimitive* NewPrimitive() {
    K7RCGRGraphicPrimitive* p = nullptr;
    // The remainder chooses the class, and 7 returns null, so an array of primitives can contain
    // null slots. Each object is made with new and belongs to the caller.
    const std::uint8_t kind = in_.Byte();
    switch (kind % 8) {
      case 0: {
        auto* l = new K7RCGR2DPolyLine();
        FillPolyLine(*l);
        p = l;
        break;
      }
      case 1: {
        auto* a = new K7RCGR2DArcCircle();
        a->radius = in_.Float();
        a->endAngle = in_.Float();
        p = a;
        break;
      }
      case 2: {
        auto* a = new K7RCGR2DArcEllipse();
        a->secondRadius = in_.Float();
        p = a;
        break;
      }
      case 3: {
        auto* g = new K7RCGR2DPolygon();
        CountedArray(g->pointCount, g->points, 2, [this](int) { return in_.Float(); });
        p = g;
        break;
      }
      case 4: {
        auto* r = new K7RCGR2DRectangle();
        r->topRightX = in_.Float();
        r->topRightY = in_.Float();
        p = r;
        break;
      }
      case 5: {
        auto* t = new K7RCGR2DGeometricText();
        t->fontName = OwnedText();
        t->text = OwnedText();
        t->characterHeight = in_.Float();
        p = t;
        break;
      }
      case 6: {
        auto* a = new K7RCGRArrowSymbol();
        a->symbolType = in_.Int();
        a->size = in_.Float();
        p = a;
        break;
      }
      default: return nullptr;
    }
    // Replaces the class tag with any int, so tag and object may disagree: byte 200 makes a
    // polyline (200 % 8 is 0) with a free tag.
    if (kind >= 200) p->kind = in_.Int();
    p->red = in_.Int();
    return p;
  }

  // Primitive arrays (malloc) of owned primitives; exact counts or null.
  void FillPrimitives(int& count, K7RCGRGraphicPrimitive**& array) {
    const int given = in_.Count();
    // The count is stored before the array is decided on. Numbers outside 1 to 6, and one draw in
    // eight, leave `array` as it was; otherwise there are exactly as many slots as the count says,
    // some of them possibly null.
    count = given;
    if (given <= 0 || given > 6 || in_.Below(8) == 0) return;
    array = MallocValues<K7RCGRGraphicPrimitive*>(static_cast<std::size_t>(given));
    for (int i = 0; i < given; ++i) array[i] = NewPrimitive();
  }

  void FillCgrAnnotation(K7RCGRAnnotation& a) {
    a.annotationType = Choice(8);
    if (in_.Bool()) a.transformation[in_.Below(16)] = in_.Float();
    a.boundingSphere = Sphere();
    FillPrimitives(a.primitiveCount, a.primitives);
    const int leaders = in_.Count();
    a.leaderCount = leaders;
    if (leaders > 0 && leaders <= 3 && in_.Below(8) != 0) {
      a.leaders = new K7RCGRLeader[static_cast<std::size_t>(leaders)];
      for (int i = 0; i < leaders; ++i) {
        FillPolyLine(a.leaders[i].line);
        a.leaders[i].arrow.symbolType = in_.Int();
      }
    }
    if (in_.Bool()) FillPrimitives(a.frame.shapeCount, a.frame.shapes);
    a.viewPlaneId = in_.Bool() ? Id() : in_.Int();
  }

  void FillCgrViewPlane(K7RCGRViewPlane& v) {
    if (in_.Bool()) v.firstTransformation[in_.Below(16)] = in_.Float();
    if (in_.Bool()) v.secondTransformation[in_.Below(16)] = in_.Float();
    v.axisLinesFlag = Flag();
    for (auto& line : v.axisLines) {
      if (in_.Bool()) FillPolyLine(line);
    }
    v.arrows[in_.Below(3)].size = in_.Float();
    v.viewFrameFlag = Flag();
    v.frameRectangle.topRightX = in_.Float();
    v.boundingSphere = Sphere();
  }

  K7RCGRMaterial* CgrMaterialOrNull() {
    if (in_.Below(8) == 0) return nullptr;
    auto* m = arena_.Object<K7RCGRMaterial>();
    FillCgrMaterial(*m);
    return m;
  }

  K7RCloudPoints* CloudPoints() {
    if (in_.Below(16) == 0) return nullptr;
    // Made with new outside the arena, because the callers store it in a cloud object that takes
    // it over.
    auto* p = new K7RCloudPoints();
    CountedArray(p->pointCount, p->coordinates, 3, [this](int) { return in_.Float(); });
    p->minX = in_.Real();
    p->maxX = in_.Real();
    p->maxZ = in_.Real();
    return p;
  }

  // ----- outputs

  std::string OutputPath(Kind kind) {
    static const char* const kExtensions[] = {".CATPart", ".CATProduct", ".cgr"};
    const char* extension = kExtensions[kind == Kind::Part ? 0 : kind == Kind::Product ? 1 : 2];
    const std::uint8_t s = in_.Byte();
    // The counter is shared with the junk, journal and log names, so a fresh name does not collide
    // with an earlier one. It advances even when one of the special cases below ignores the name.
    const std::string name = folders_.out + "/f" + std::to_string(++names_);
    if (s < 192) return name + extension;
    // From byte 192 on the remainder picks an unusual target: another extension, none at all, a
    // folder, a missing parent, an empty path, a name of 1100 characters or a path used before.
    // Remainders 13 to 15 fall back to the ordinary name.
    switch (s % 16) {
      case 0: return name + kExtensions[in_.Below(3)];
      case 1: return name + ".CATpart";
      case 2: return name + ".txt";
      case 3: return name;
      case 4: return folders_.out;
      case 5: return folders_.out + "/missing/f" + extension;
      case 6: return "";
      case 7: return name + "\\n\xC3\xA9" + extension;
      case 8: return folders_.out + "/" + std::string(1100, 'p') + extension;
      case 9: {
        // The path of an earlier output no document is writing to.
        if (outputs_.empty()) return name + extension;
        const Output& o = outputs_[in_.Below(static_cast<int>(outputs_.size()))];
        // A path still being written to is not handed out again, since two open documents on one
        // file would make any later check of it meaningless. A closed one may be reused, which
        // tests overwriting.
        return o.open ? name + extension : o.path;
      }
      case 10: return name + ".CGR";
      case 11: return name + ".igs";
      case 12: {
        if (written_.empty()) return name + extension;
        const std::string& path = written_[in_.Below(static_cast<int>(written_.size()))];
        const Output* o = Tracked(path);
        return o != nullptr && o->open ? name + extension : path;
      }
      default: return name + extension;
    }
  }

  void Track(const std::string& path, Kind kind, int release, bool open) {
    // Called after every create attempt that named a path. A refused create on a new path is
    // recorded too, with open false, so whatever file it may have left is examined at the end. An
    // empty path is skipped, as there is nothing to look at.
    if (path.empty()) return;
    for (Output& o : outputs_) {
      if (o.path == path) {
        // A refused create leaves the earlier file as it was.
        if (!open) return;
        o.kind = kind;
        o.release = release;
        o.open = true;
        return;
      }
    }
    outputs_.push_back(Output{path, kind, release, open});
  }
  // The pointer refers into the vector outputs_ and holds only until Track adds another record, so
  // it should be used at once and not stored.
  Output* Tracked(const std::string& path) {
    for (Output& o : outputs_) {
      if (o.path == path) return &o;
    }
    return nullptr;
  }

  // The output after a close of result `result` (1: written): absent, or read whole.
  void Check(Output& output, int result, const char* when) {
    // Cleared before any early return, so the path becomes available again even when an earlier
    // failure stops the rest of the check.
    output.open = false;
    if (!failure_.empty() || output.path.empty()) return;
    std::error_code ec;
    const bool exists = fs::is_regular_file(output.path, ec);
    // A close that returned 1 claims a written file, so its absence is a failure. After any other
    // result a missing file is accepted, but an existing one goes through the same reading as the
    // others.
    if (result == 1 && !exists) {
      failure_ = output.path + ": closed with 1 " + std::string(when) + " but no file";
      return;
    }
    if (!exists) return;
    std::string what;
    if (output.kind == Kind::Cgr) {
      // Release indices 0 and 1 write the flat file (whole 4096-byte blocks,
      // two at least), later ones the container file; of a document made
      // through the module the release is not known, the file tells.
      const std::uintmax_t size = fs::file_size(output.path, ec);
      // Two blocks of 4096 bytes are the minimum: 12288 bytes qualify, 4096 are too few and 10000
      // are no whole number of blocks.
      const bool flatSize = size >= 8192 && size % 4096 == 0;
      if (output.release == 0 || output.release == 1) {
        if (!flatSize) what = "flat file of " + std::to_string(size) + " bytes";
      } else {
        what = ReadWhole(output.path, true, false);
        // With the release unknown the file is first read as a container. If that fails, the
        // failure is dropped only when the size fits a flat file and the header does not describe
        // a container; a damaged container file that happens to have a flat size is still
        // reported.
        if (output.release < 0 && !what.empty() && flatSize && !ContainerHeader(output.path, size)) what.clear();
      }
    } else if (output.kind != Kind::Unknown) {
      // The geometry of a part has to parse only for releases whose empty part parsed in the
      // probe. The range test comes first because release may be -1 and is used as an index. For
      // products the flag is always false.
      const bool geometry = output.kind == Kind::Part && output.release >= 0 && output.release <= 18 &&
                            ProbeGeometryReleases().parses[output.release];
      what = ReadWhole(output.path, false, geometry);
    }
    if (!what.empty()) {
      failure_ = output.path + " (" + (output.kind == Kind::Cgr ? "CGR" : output.kind == Kind::Part ? "CATPart" : "CATProduct") +
                 ", release " + std::to_string(output.release) + ", close " + std::to_string(result) + " " + when +
                 "): " + what;
      return;
    }
    // Only files closed with 1 and read whole become sources for components and truncated copies.
    // The list stops at 64 entries, and a file written twice to the same path can appear twice.
    if (result == 1 && written_.size() < 64) written_.push_back(output.path);
  }

  // A path of a component: a file written earlier, a junk file, or none.
  std::string ComponentPath() {
    // Bytes below 128 pick a written file if there is one, so most component calls see a readable
    // document. Remainder 4 may return the path of a document that is still open or was refused,
    // whose file can be missing or incomplete.
    const std::uint8_t s = in_.Byte();
    if (s < 128 && !written_.empty()) return written_[s % written_.size()];
    switch (s % 8) {
      case 0: return JunkFile();
      case 1: return JunkFile();
      case 2: return folders_.out + "/absent.CATPart";
      case 3: return folders_.out;
      case 4: return outputs_.empty() ? JunkFile() : outputs_[s % outputs_.size()].path;
      case 5: return "";
      default: return JunkFile();
    }
  }

  // A file of junk (or a truncated copy of a written one) under a document extension.
  std::string JunkFile() {
    static const char* const kExtensions[] = {".CATPart", ".CATProduct", ".cgr", ".igs", ".stp", ".model", ".txt", ""};
    const std::string path = folders_.out + "/junk" + std::to_string(++names_) + kExtensions[in_.Below(8)];
    std::string bytes;
    if (in_.Bool() && !written_.empty()) {
      const std::string& source = written_[in_.Below(static_cast<int>(written_.size()))];
      std::FILE* f = std::fopen(source.c_str(), "rb");
      if (f != nullptr) {
        // At most the first 65536 bytes of the source are used, so the copy of a larger file is
        // cut short even when no further truncation is drawn.
        std::vector<char> buffer(1 << 16);
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        std::size_t keep = n;
        // Keeps 0 to n - 1 bytes, so this branch always shortens the copy and may empty it. The
        // test for n > 0 protects the remainder from a division by zero.
        if (in_.Bool() && n > 0) keep = static_cast<std::size_t>(in_.Raw32()) % n;
        bytes.assign(buffer.data(), keep);
        // Flips bits in a single byte; the mask is not zero, so the byte always changes. The
        // emptiness test comes first because the size is the divisor.
        if (!bytes.empty() && in_.Bool()) bytes[static_cast<std::size_t>(in_.Raw32()) % bytes.size()] ^= 0x5A;
      }
    } else {
      bytes = in_.Bytes(in_.Byte());
    }
    // The file is created even when there are no bytes to write, so an empty document is one of
    // the cases.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }

  // ----- handles

  template <typename T>
  T* Pick(std::vector<T*>& list) {
    // Returns null without drawing a byte when the list is empty. An element can be null as well:
    // closed document handles keep their slot, so every caller has to be ready for null in both
    // cases.
    if (list.empty()) return nullptr;
    return list[in_.Below(static_cast<int>(list.size()))];
  }
  template <typename T>
  T** PickSlot(std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    return &list[in_.Below(static_cast<int>(list.size()))];
  }

  // The pointer belongs to the session and may differ after a call that starts, ends or switches
  // one, so such calls are followed by this. Code using module_ tests it for null first.
  void Refresh() { module_ = CCatiaV5Session::GetSessionObject(); }

  void CloseOpenHandles() {
    // The first three loops close a drawn selection, which varies the order of closing between the
    // kinds; the three after them take whatever is left. Once the input has run out every Bool is
    // false, so everything is closed in plain list order: parts, products, CGRs.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      if (parts_[i] != nullptr && in_.Bool()) CloseHandle(parts_[i], partOutputs_[i]);
    }
    for (std::size_t i = 0; i < products_.size(); ++i) {
      if (products_[i] != nullptr && in_.Bool()) CloseHandle(products_[i], productOutputs_[i]);
    }
    for (std::size_t i = 0; i < cgrs_.size(); ++i) {
      if (cgrs_[i] != nullptr && in_.Bool()) CloseHandle(cgrs_[i], cgrOutputs_[i]);
    }
    // The rest are closed through the module after all, or deleted unsaved.
    for (std::size_t i = 0; i < parts_.size(); ++i) CloseHandle(parts_[i], partOutputs_[i]);
    for (std::size_t i = 0; i < products_.size(); ++i) CloseHandle(products_[i], productOutputs_[i]);
    for (std::size_t i = 0; i < cgrs_.size(); ++i) CloseHandle(cgrs_[i], cgrOutputs_[i]);
  }

  // The handle is taken by reference to the list's slot, so the library's clearing of the pointer
  // reaches the list. The slot is kept and not erased, because the index ties it to the output
  // path in the parallel list.
  int CloseHandle(CK7RCATPart*& handle, const std::string& path) {
    return CloseThrough(&CCatV5Module::CloseV5CATPart, handle, path, "CloseV5CATPart");
  }
  int CloseHandle(CK7RCATProduct*& handle, const std::string& path) {
    return CloseThrough(&CCatV5Module::CloseV5CATProduct, handle, path, "CloseV5CATProduct");
  }
  int CloseHandle(CK7RCATCgr*& handle, const std::string& path) {
    return CloseThrough(&CCatV5Module::CloseV5CATCgr, handle, path, "CloseV5CATCgr");
  }

  // Closes a handle through the module's close call of its kind and checks its output.
  template <typename Handle, typename Close>
  int CloseThrough(Close close, Handle*& handle, const std::string& path, const std::string& call) {
    if (module_ == nullptr) return -1;
    // Remembered before the call, since closing is expected to set the handle to null. For a
    // handle that was null already the call is still made, but there is no output to check and
    // current_ stays as it is.
    const bool open = handle != nullptr;
    const int result = (module_->*close)(handle);
    if (!open) return result;
    // The close must clear the caller's pointer; a handle left standing is reported by itself.
    // Check then returns early because failure_ is set, but it still marks the output as closed.
    if (handle != nullptr) failure_ = call + " left the handle";
    // Closing a handle resets the current document id.
    current_ = 0;
    if (Output* o = Tracked(path)) Check(*o, result, ("after " + call).c_str());
    return result;
  }

  void ReleaseHandles() {
    // Deletes what is left of the entity and collection handles. Run calls this either before or
    // after the session ends, so their destructors have to cope with both. Handles removed earlier
    // were erased from the lists and are not deleted a second time.
    for (CK7REntity*& e : entities_) {
      delete e;
      e = nullptr;
    }
    entities_.clear();
    for (K7RRepCollection*& c : collections_) {
      delete c;
      c = nullptr;
    }
    collections_.clear();
  }

  // ----- the calls

  void Step() {
    // One byte picks the group of calls by its remainder, and the chosen function draws its own
    // case afterwards. Entity calls hold three of the sixteen values and module documents two,
    // because most later calls need their results.
    const std::uint8_t op = in_.Byte();
    if (log_) std::fprintf(stderr, "step %d\n", op % 16);
    switch (op % 16) {
      case 0: SessionCall(); break;
      case 1:
      case 2: ModuleDocumentCall(); break;
      case 3: ModuleContentCall(); break;
      case 4: ModuleProductCall(); break;
      case 5: HandleDocumentCall(); break;
      case 6: PartHandleCall(); break;
      case 7: ProductHandleCall(); break;
      case 8: CgrHandleCall(); break;
      case 9: NewEntity(); break;
      case 10:
      case 11: EntityCall(); break;
      case 12: CollectionCall(); break;
      case 13: ModelCall(); break;
      case 14: AnnotationCall(); break;
      default: EntityCall(); break;
    }
  }

  void SessionCall() {
    switch (Sub(__func__, 8)) {
      case 0: CCatiaV5Session::InitializeV5Session(); break;
      case 1: {
        // A new session: the work-part documents of the old one are closed by it.
        CCatiaV5Session::TerminateV5Session();
        CCatiaV5Session::InitializeV5Session();
        // The list is emptied without checking the files. Their records stay in outputs_, where
        // the last loop of Run examines them. Document handles in parts_, products_ and cgrs_ are
        // kept, so later calls use handles that are older than the session.
        workDocuments_.clear();
        current_ = 0;
        break;
      }
      case 2: {
        const int id = Id();
        // current_ mirrors the library's current document and changes only when SetWorkPart
        // returned 0. It is needed later to tell which document CloseV5File(0) closed.
        if (CCatiaV5Session::SetWorkPart(id) == 0) current_ = id;
        break;
      }
      case 3: {
        // The temporary folder: this process's, one that does not exist, or a file.
        const std::uint8_t s = in_.Byte();
        const std::string dir = s % 3 == 0 ? folders_.out + "/no-such-folder" : s % 3 == 1 ? JunkFile() : folders_.temp + "/";
        CK7RSetTemporaryDir(dir.c_str());
        break;
      }
      case 4: {
        void* block = in_.Bool() ? std::malloc(8) : nullptr;
        // The free that follows is right only if the library sets the pointer to null when it
        // releases the block; then free(nullptr) does nothing. When null was passed instead, the
        // block is still the host's and is released there.
        FreeLibraryMemory(in_.Bool() ? &block : nullptr);
        std::free(block);
        break;
      }
      case 5: CC5GetMerolinVersion(); break;
      default: CK7RSetTemporaryDir(folders_.temp.c_str()); break;
    }
    // Done for every case, as several of them replace or end the session that module_ came from.
    Refresh();
  }

  // Work-part style documents through the module.
  void ModuleDocumentCall() {
    if (module_ == nullptr) return;
    switch (Sub(__func__, 10)) {
      case 0: {
        K7RBodyProp* body = BodyPropOrNull();
        const K7RV5Rx release = Release();
        module_->InitializeCATPart(body, release);
        break;
      }
      case 1: {
        const K7RV5Rx release = Release();
        module_->InitializeCATProduct(release);
        break;
      }
      case 2: {
        const K7RV5Rx release = Release();
        module_->InitializeCATCGR(release, in_.Bool());
        break;
      }
      case 3:
      case 4: {
        const std::uint8_t k = in_.Byte();
        const Kind kind = k % 3 == 0 ? Kind::Part : k % 3 == 1 ? Kind::Product : Kind::Cgr;
        std::string path = OutputPath(kind);
        const bool keepId = in_.Below(4) == 0;
        const bool journal = in_.Below(4) == 0;
        // The library gets a writable copy in the arena, while `path` stays with the driver as the
        // key for Track. Byte values from 240 on pass a null name, and then nothing is tracked.
        char* name = k >= 240 ? nullptr : arena_.MutableText(path);
        int id = 0;
        if (journal) {
          int status = 0;
          char* journalPath = in_.Bool() ? arena_.MutableText(folders_.out + "/j" + std::to_string(++names_))
                                         : PathText();
          id = module_->CreateV5File(name, journalPath, status, keepId);
        } else {
          id = module_->CreateV5File(name, keepId);
        }
        Refresh();
        if (name != nullptr) {
          // The release of a document made through the module is not followed.
          Track(path, KindOfPath(path), -1, id > 0);
          if (id > 0) {
            workDocuments_.push_back({id, path});
            current_ = id;
            Note(id);
          }
        }
        break;
      }
      case 5:
      case 6: {
        const std::uint8_t s = in_.Byte();
        // Bytes below 64 close the current document, 64 to 95 close all of them (-1), and the rest
        // name an id. For 96 to 191 that id is replaced by one of a document known to be open, if
        // there is any; Id() has consumed its bytes by then.
        int id = s < 64 ? 0 : s < 96 ? -1 : Id();
        if (s >= 96 && s < 192 && !workDocuments_.empty()) id = workDocuments_[s % workDocuments_.size()].first;
        // Resolved before the call, since 0 means the current document and current_ is reset right
        // after it. With no current document the target is 0, which matches no entry, as only
        // positive ids are stored.
        const int target = id == 0 ? current_ : id;
        const int result = module_->CloseV5File(id);
        Refresh();
        current_ = 0;
        if (id == -1) {
          for (const auto& [documentId, path] : workDocuments_) {
            // One result stands for all documents, so none of the files is demanded (0), but each
            // one that exists must read whole.
            if (Output* o = Tracked(path)) Check(*o, 0, "after CloseV5File(-1)");
          }
          workDocuments_.clear();
        } else if (result != 0) {
          // 0: no document of that id (nothing closed); else it was saved or discarded.
          for (std::size_t i = 0; i < workDocuments_.size(); ++i) {
            if (workDocuments_[i].first != target) continue;
            if (Output* o = Tracked(workDocuments_[i].second)) Check(*o, result, "after CloseV5File");
            // Erasing invalidates the loop's position, so the search stops at once; an id is
            // expected in the list only once.
            workDocuments_.erase(workDocuments_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
        break;
      }
      case 7: {
        char* path = in_.Bool() ? arena_.MutableText(folders_.out + "/log" + std::to_string(++names_)) : PathText();
        module_->CreateV5LogFile(path);
        break;
      }
      case 8: module_->ProcessScenes(); break;
      default: {
        const int id = Id();
        if (CCatiaV5Session::SetWorkPart(id) == 0) current_ = id;
        Refresh();
        break;
      }
    }
  }

  static Kind KindOfPath(const std::string& path) {
    // Compares without regard to case, so ".CGR" and ".CATpart" are recognised. An extension
    // outside the three gives Unknown, for which Check only asks whether the file exists. The
    // casts to unsigned char matter: tolower is undefined for negative values, which bytes above
    // 127 would give where char is signed.
    auto ends = [&](const char* suffix) {
      const std::size_t n = std::strlen(suffix);
      if (path.size() < n) return false;
      for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i]))) {
          return false;
        }
      }
      return true;
    };
    if (ends(".CATPart")) return Kind::Part;
    if (ends(".CATProduct")) return Kind::Product;
    if (ends(".cgr")) return Kind::Cgr;
    return Kind::Unknown;
  }

  // Content of the work part through the module (any document kind).
  void ModuleContentCall() {
    if (module_ == nullptr) return;
    // Cases 0 to 19 are listed and the remaining two values go to the annotations. Every call acts
    // on whatever document is current, of any kind or none, so refusals are as much part of the
    // test as successes.
    switch (Sub(__func__, 22)) {
      case 0: module_->EnableVisualization(); break;
      case 1: module_->SetBoundingSphere(Sphere()); break;
      case 2: {
        const int count = in_.Count();
        int* layers = HostArray<int>(count, [this](int) { return in_.Int(); });
        char* name = MutableText();
        module_->CreateFilter(count, layers, name, Visibility());
        break;
      }
      case 3: {
        K7RFileProperties p;
        FillFileProperties(p);
        module_->SetFileProperties(p);
        break;
      }
      case 4: module_->SetDefaultPlanesOff(); break;
      case 5: {
        K7RBodyProp* body = BodyPropOrNull();
        Note(module_->CreateCurrentBody(body, Id()));
        break;
      }
      case 6: module_->SetCurrentBody(Id()); break;
      case 7: {
        const int count = in_.Count();
        int* numbers = HostArray<int>(count, [this](int) { return Choice(1000); });
        char** names = HostArray<char*>(count, [this](int) { return MutableText(); });
        module_->CreateLayers(count, numbers, names);
        break;
      }
      case 8: Note(module_->GetDatumElementID(MutableText())); break;
      case 9: {
        K7RPartNamedView v;
        FillPartView(v);
        // The null needs its type spelled out: the module also has a CreateNamedView for product
        // views, and a bare nullptr would fit both.
        Note(module_->CreateNamedView(in_.Below(16) == 0 ? static_cast<K7RPartNamedView*>(nullptr) : &v));
        break;
      }
      case 10: {
        const int size = in_.Count();
        char* bytes = HostArray<char>(size, [this](int) { return static_cast<char>(in_.Byte()); });
        module_->SetPreview(bytes, size);
        break;
      }
      case 11: {
        const int length = in_.Count();
        const int n = ArrayLength(length);
        unsigned short* text = nullptr;
        if (n >= 0) {
          // One unit more than the text is allocated, and since the arena zeroes its memory that
          // last unit is the terminator.
          text = arena_.Values<unsigned short>(static_cast<std::size_t>(n) + 1);
          // Setting the lowest bit keeps every unit different from zero, so the text cannot end
          // before its n units: 0x0100 becomes 0x0101.
          for (int i = 0; i < n; ++i) text[i] = static_cast<unsigned short>(in_.Raw32() | 1);
        }
        unsigned char* result = nullptr;
        module_->ConvertUnicodeToUTF8String(text, result);
        // The converted text is the library's memory, so it is returned through one of the
        // library's two release calls, chosen by the input, and not through free.
        if (in_.Bool()) {
          module_->K7RMemoryFree(reinterpret_cast<void**>(&result));
        } else {
          FreeLibraryMemory(reinterpret_cast<void**>(&result));
        }
        break;
      }
      case 12: {
        const char* text = Text();
        module_->ValidateUTF8String(reinterpret_cast<const unsigned char*>(text));
        break;
      }
      case 13: Note(module_->CreateSelectionSet(Text())); break;
      case 14: {
        K7RCapture c;
        FillCapture(c);
        Note(module_->CreateCapture(in_.Below(16) == 0 ? nullptr : &c));
        break;
      }
      case 15: {
        const int capture = Id();
        const int count = in_.Count();
        module_->UpdateCaptureWithBodies(capture, count, Ids(count));
        break;
      }
      case 16: {
        const int capture = Id();
        const int count = in_.Count();
        module_->UpdateCaptureWithAnnotations(capture, count, Ids(count));
        break;
      }
      case 17: {
        const int body = Id();
        module_->PublishBody(body, Text());
        break;
      }
      case 18: {
        K7RParameterSet set = Parameters();
        module_->SetParameterDetails(set);
        break;
      }
      case 19: {
        const int id = Id();
        SPECAttribute([&](const MerolinExtension::SPECAttributeType* a) {
          return MerolinExtension::AddInstanceSpecAttribute(id, a, in_.Bool() ? Pick(products_) : nullptr);
        });
        break;
      }
      default: WithAnnotation([this](auto* a) { return Note(module_->SetAnnotation(a)); }); break;
    }
  }

  template <typename F>
  int SPECAttribute(F f) {
    // The attribute is a local object, so f may use the pointer only during the call; its texts
    // and lists live in the arena and last longer. One time in sixteen f gets null.
    if (in_.Below(16) == 0) return f(nullptr);
    MerolinExtension::SPECAttributeType a{};
    a.name = in_.Bool() ? arena_.MutableText("_HWQ_PDM_" + TextValue()) : MutableText();
    a.reserved = in_.Int();
    const std::uint8_t k = in_.Byte();
    static constexpr int kKinds[] = {0, 1, 2, 10, 11, 12};
    // Mostly one of the six listed kinds, from byte 240 on any int. The switch below tests a.kind
    // and not k, so a raw value that happens to equal a listed kind gets the matching value.
    a.kind = k < 240 ? kKinds[k % 6] : in_.Int();
    a.level = Choice(4);
    switch (a.kind) {
      case 0: a.value.intValue = in_.Int(); break;
      case 1: a.value.realValue = in_.Real(); break;
      case 2: a.value.stringValue = MutableText(); break;
      case 10:
      case 11:
      case 12: {
        if (in_.Below(8) == 0) {
          a.value.list = nullptr;
          break;
        }
        auto* list = arena_.Object<MerolinExtension::SPECAttributeList>();
        const int count = in_.Count();
        list->count = count;
        // The element type has to follow the kind: ints for 10, doubles for 11, texts for 12. A
        // mismatch would make the library read past the end of the array. The count stays as drawn
        // when the array is null.
        if (a.kind == 10) list->values = HostArray<int>(count, [this](int) { return in_.Int(); });
        if (a.kind == 11) list->values = HostArray<double>(count, [this](int) { return in_.Real(); });
        if (a.kind == 12) list->values = HostArray<char*>(count, [this](int) { return MutableText(); });
        a.value.list = list;
        break;
      }
      default: a.value.intValue = in_.Int(); break;
    }
    return f(&a);
  }

  // Component calls; the same ones through the module and a product handle.
  template <typename Target>
  void ComponentCall(Target* t) {
    // Written as a template because the module and the product handle offer the same calls without
    // sharing a base here. Arguments are drawn into locals first, leaving at most one draw in each
    // call, since the order in which arguments are evaluated is not fixed.
    switch (Sub(__func__, 20)) {
      case 0:
      case 1: {
        std::string path = ComponentPath();
        char* name = in_.Below(16) == 0 ? nullptr : arena_.MutableText(path);
        K7RTransform* placement = TransformOrNull();
        Note(t->AddExistingComponent(name, placement, Id()));
        break;
      }
      case 2: {
        const int c = Id();
        t->SetComponentColor(c, Color());
        break;
      }
      case 3: {
        const int c = Id();
        t->SetComponentVisibility(c, Visibility());
        break;
      }
      case 4: {
        const int v = in_.Int();
        t->SetComponentTransparency(Id(), v);
        break;
      }
      case 5: {
        const int v = in_.Int();
        t->SetComponentLineType(Id(), v);
        break;
      }
      case 6: {
        const int v = in_.Int();
        t->SetComponentLineThickness(Id(), v);
        break;
      }
      case 7: {
        const int c = Id();
        t->SetComponentMaterial(c, MaterialOrNull());
        break;
      }
      case 8: {
        K7RFileProperties p;
        FillFileProperties(p);
        const int c = Id();
        t->SetComponentProductProp(c, in_.Below(16) == 0 ? nullptr : &p);
        break;
      }
      case 9: {
        const int c = Id();
        t->SetComponentInstanceName(c, Text());
        break;
      }
      case 10: {
        // Starts negative, so if the call fails without touching its outputs the loop below does
        // nothing and FreeSubCompData receives -7 with null arrays.
        int count = -7;
        char** names = nullptr;
        int* ids = nullptr;
        int* levels = nullptr;
        const int result = t->GetSubCompData(Id(), count, names, ids, levels);
        if (ids != nullptr) {
          // At most 64 of the returned ids enter the pool, so that one large product does not
          // crowd out the ids of other calls.
          for (int i = 0; i < count && i < 64; ++i) Note(ids[i]);
        }
        (void)result;
        // Called whatever the result was. The count must be the one the query returned, because
        // the library needs it to release the individual names.
        t->FreeSubCompData(count, &names, &ids, &levels);
        break;
      }
      case 11: {
        const int c = Id(), sub = Id();
        t->SetSubCompColor(c, sub, Color());
        break;
      }
      case 12: {
        const int c = Id(), s = Id(), v = in_.Int();
        t->SetSubCompTransparency(c, s, v);
        break;
      }
      case 13: {
        const int c = Id(), s = Id();
        t->SetSubCompVisibility(c, s, Visibility());
        break;
      }
      case 14: {
        const int c = Id(), s = Id(), v = in_.Int();
        t->SetSubCompLineType(c, s, v);
        break;
      }
      case 15: {
        const int c = Id(), s = Id(), v = in_.Int();
        t->SetSubCompLineThickness(c, s, v);
        break;
      }
      case 16: {
        const int c = Id(), s = Id();
        t->SetSubCompTransformationMatrix(c, s, TransformOrNull());
        break;
      }
      case 17: {
        K7RProductNamedView v;
        FillProductView(v);
        Note(t->CreateNamedView(in_.Below(16) == 0 ? static_cast<K7RProductNamedView*>(nullptr) : &v));
        break;
      }
      case 18: {
        K7RSectionPlane s;
        FillSection(s);
        Note(t->CreateSection(in_.Below(16) == 0 ? nullptr : &s));
        break;
      }
      default: {
        K7RScene s;
        FillScene(s);
        Note(t->CreateScene(in_.Below(16) == 0 ? nullptr : &s));
        break;
      }
    }
  }

  void ModuleProductCall() {
    if (module_ != nullptr) ComponentCall(module_);
  }

  // Handle-style documents.
  void HandleDocumentCall() {
    if (module_ == nullptr) return;
    switch (Sub(__func__, 8)) {
      case 0:
      case 1: {
        K7RPartOpt options;
        // The string is kept beside the copy handed to the library: Track and partOutputs_ need
        // the path after the call, even when a null path or null options were passed.
        std::string path = OutputPath(Kind::Part);
        options.outputPath = in_.Below(32) == 0 ? nullptr : arena_.MutableText(path);
        options.release = Release();
        if (in_.Bool()) {
          options.defaultBodyProp = new K7RBodyProp();
          FillBodyProp(*options.defaultBodyProp);
        }
        options.keepIdentifier = in_.Below(4) == 0 ? in_.Byte() : 0;
        JournalOptions(options);
        CK7RCATPart* handle = nullptr;
        const bool nullOptions = in_.Below(32) == 0;
        const int result = module_->CreateV5CATPart(nullOptions ? nullptr : &options, handle);
        if (log_) std::fprintf(stderr, "CreateV5CATPart %s: %d\n", path.c_str(), result);
        if (options.outputPath != nullptr && !nullOptions) {
          // A part of another release index writes V5R10.
          const int release = static_cast<int>(options.release);
          Track(path, Kind::Part, release >= 0 && release <= 18 ? release : 0, result == 0);
        }
        // Handle and path are appended together. The two lists must stay the same length and in
        // the same order, because closing finds the output by the index of the handle.
        if (result == 0 && handle != nullptr) {
          parts_.push_back(handle);
          partOutputs_.push_back(path);
        }
        break;
      }
      case 2: {
        K7RProdOpt options;
        std::string path = OutputPath(Kind::Product);
        options.outputPath = in_.Below(32) == 0 ? nullptr : arena_.MutableText(path);
        options.release = Release();
        options.sceneSwitch = Flag();
        options.keepIdentifier = in_.Below(4) == 0 ? in_.Byte() : 0;
        JournalOptions(options);
        CK7RCATProduct* handle = nullptr;
        const bool nullOptions = in_.Below(32) == 0;
        const int result = module_->CreateV5CATProduct(nullOptions ? nullptr : &options, handle);
        if (log_) std::fprintf(stderr, "CreateV5CATProduct %s: %d\n", path.c_str(), result);
        if (options.outputPath != nullptr && !nullOptions) {
          // The release is stored as drawn, without a range test: for products Check uses it only
          // in the failure text.
          Track(path, Kind::Product, static_cast<int>(options.release), result == 0);
        }
        if (result == 0 && handle != nullptr) {
          products_.push_back(handle);
          productOutputs_.push_back(path);
        }
        break;
      }
      case 3: {
        K7RCgrOpt options;
        std::string path = OutputPath(Kind::Cgr);
        // Here the path is a malloc copy, unlike the arena text given to the part and product
        // options, as this options class takes the memory over.
        options.outputPath = in_.Below(32) == 0 ? nullptr : MallocText(path);
        options.release = Release();
        options.cgrOption = Flag();
        JournalOptions(options);
        CK7RCATCgr* handle = nullptr;
        const bool nullOptions = in_.Below(32) == 0;
        const int result = module_->CreateV5Cgr(nullOptions ? nullptr : &options, handle);
        if (log_) std::fprintf(stderr, "CreateV5Cgr %s: %d\n", path.c_str(), result);
        if (options.outputPath != nullptr && !nullOptions) {
          const int release = static_cast<int>(options.release);
          // An index outside 0 to 18 is recorded as unknown, so Check lets the file itself show
          // whether it is flat or a container.
          Track(path, Kind::Cgr, release >= 0 && release <= 18 ? release : -1, result == 0);
        }
        if (result == 0 && handle != nullptr) {
          cgrs_.push_back(handle);
          cgrOutputs_.push_back(path);
        }
        break;
      }
      case 4: {
        if (parts_.empty()) break;
        // The chosen slot may have been closed before; then the module gets a null handle again
        // and CloseThrough checks nothing.
        const std::size_t i = in_.Below(static_cast<int>(parts_.size()));
        CloseHandle(parts_[i], partOutputs_[i]);
        break;
      }
      case 5: {
        if (products_.empty()) break;
        const std::size_t i = in_.Below(static_cast<int>(products_.size()));
        CloseHandle(products_[i], productOutputs_[i]);
        break;
      }
      case 6: {
        if (cgrs_.empty()) break;
        const std::size_t i = in_.Below(static_cast<int>(cgrs_.size()));
        CloseHandle(cgrs_[i], cgrOutputs_[i]);
        break;
      }
      default: {
        // A null handle of each kind closes to a refusal.
        CK7RCATPart* part = nullptr;
        CK7RCATProduct* product = nullptr;
        CK7RCATCgr* cgr = nullptr;
        module_->CloseV5CATPart(part);
        module_->CloseV5CATProduct(product);
        module_->CloseV5CATCgr(cgr);
        break;
      }
    }
  }

  template <typename Options>
  void JournalOptions(Options& options) {
    // Three times in four the journal settings stay as constructed. The path is a malloc copy in
    // both branches, because the options object owns it.
    if (in_.Below(4) != 0) return;
    options.journal = Flag();
    options.journalPath = in_.Bool() ? MallocText(folders_.out + "/j" + std::to_string(++names_)) : OwnedPathText();
  }

  void PartHandleCall() {
    CK7RCATPart* part = Pick(parts_);
    if (part == nullptr) return;
    switch (Sub(__func__, 16)) {
      case 0:
      case 1: {
        // The output pointer starts at an address that is neither null nor an object, so a call
        // that reports success without setting it is noticed. The value is only compared, never
        // dereferenced or deleted; the test below keeps it out of entities_.
        CK7REntity* entity = reinterpret_cast<CK7REntity*>(0x1);
        const int type = Choice(29);
        const int result = part->CreateK7REntity(type, entity, in_.Bool() ? Id() : -1);
        if (result == 0 && entity != nullptr && entity != reinterpret_cast<CK7REntity*>(0x1)) {
          entities_.push_back(entity);
        }
        break;
      }
      case 2: {
        if (entities_.empty()) break;
        const std::size_t i = in_.Below(static_cast<int>(entities_.size()));
        part->RemoveEntity(entities_[i]);
        // The slot is erased whatever RemoveEntity returned, so the handle is neither used nor
        // deleted by the driver afterwards. The entity is picked from all of them, so it may
        // belong to another part or to a CGR.
        entities_.erase(entities_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      case 3: part->SetDefaultPlanesOff(); break;
      case 4: {
        K7RBodyProp* p = BodyPropOrNull();
        Note(part->CreateBody(p, Id()));
        break;
      }
      case 5: {
        const int count = in_.Count();
        int* numbers = HostArray<int>(count, [this](int) { return Choice(1000); });
        char** names = HostArray<char*>(count, [this](int) { return MutableText(); });
        part->CreateLayers(count, numbers, names);
        break;
      }
      case 6: Note(part->GetDatumElementID(MutableText())); break;
      case 7: {
        K7RPartNamedView v;
        FillPartView(v);
        Note(part->CreateNamedView(in_.Below(16) == 0 ? nullptr : &v));
        break;
      }
      case 8: {
        const int size = in_.Count();
        char* bytes = HostArray<char>(size, [this](int) { return static_cast<char>(in_.Byte()); });
        part->SetPreview(bytes, size);
        break;
      }
      case 9: Note(part->CreateSelectionSet(Text())); break;
      case 10: {
        K7RCapture c;
        FillCapture(c);
        Note(part->CreateCapture(in_.Below(16) == 0 ? nullptr : &c));
        break;
      }
      case 11: {
        const int capture = Id();
        const int count = in_.Count();
        if (in_.Bool()) {
          part->UpdateCaptureWithBodies(capture, count, Ids(count));
        } else {
          part->UpdateCaptureWithAnnotations(capture, count, Ids(count));
        }
        break;
      }
      case 12: {
        const int body = Id();
        part->PublishBody(body, Text());
        break;
      }
      case 13: {
        const int count = in_.Count();
        int* layers = HostArray<int>(count, [this](int) { return in_.Int(); });
        char* name = MutableText();
        part->CreateFilter(count, layers, name, Visibility());
        break;
      }
      case 14: {
        if (in_.Bool()) {
          K7RFileProperties p;
          FillFileProperties(p);
          part->SetFileProperties(p);
        } else {
          K7RParameterSet set = Parameters();
          part->SetParameterDetails(set);
        }
        break;
      }
      default: WithAnnotation([&](auto* a) { return Note(part->SetAnnotation(a)); }); break;
    }
  }

  void ProductHandleCall() {
    CK7RCATProduct* product = Pick(products_);
    if (product == nullptr) return;
    switch (Sub(__func__, 8)) {
      case 0: {
        K7RFileProperties p;
        FillFileProperties(p);
        product->SetFileProperties(p);
        break;
      }
      case 1: {
        const int size = in_.Count();
        char* bytes = HostArray<char>(size, [this](int) { return static_cast<char>(in_.Byte()); });
        product->SetPreview(bytes, size);
        break;
      }
      case 2: {
        K7RParameterSet set = Parameters();
        product->SetParameterDetails(set);
        break;
      }
      case 3: WithAnnotation([&](auto* a) { return Note(product->SetAnnotation(a)); }); break;
      case 4: {
        const int id = Id();
        SPECAttribute([&](const MerolinExtension::SPECAttributeType* a) {
          return MerolinExtension::AddInstanceSpecAttribute(id, a, product);
        });
        break;
      }
      // Three of the eight values lead to the component calls, the largest group a product handle
      // has.
      default: ComponentCall(product); break;
    }
  }

  void CgrHandleCall() {
    CK7RCATCgr* cgr = Pick(cgrs_);
    if (cgr == nullptr) return;
    switch (Sub(__func__, 8)) {
      case 0: cgr->EnableVisualization(); break;
      case 1: cgr->SetBoundingSphere(Sphere()); break;
      case 2: cgr->SetDefaultPlanesOff(); break;
      case 3:
      case 4: {
        // Starts as null, so success is taken as real only when the call also delivered an object.
        CK7REntity* entity = nullptr;
        const int type = Choice(3);
        if (cgr->CreateK7RCGREntity(static_cast<K7R_CGREntityType>(type), entity) == 0 && entity != nullptr) {
          entities_.push_back(entity);
        }
        break;
      }
      case 5: {
        if (entities_.empty()) break;
        const std::size_t i = in_.Below(static_cast<int>(entities_.size()));
        cgr->RemoveEntity(entities_[i]);
        entities_.erase(entities_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      case 6: {
        K7RRepCollection* collection = nullptr;
        if (cgr->CreateK7RRepCollection(collection) == 0 && collection != nullptr) collections_.push_back(collection);
        break;
      }
      default: {
        if (collections_.empty()) break;
        // As with entities, the collection may belong to another CGR, and its slot is dropped
        // after the call whether or not it was accepted.
        const std::size_t i = in_.Below(static_cast<int>(collections_.size()));
        cgr->RemoveRepCollection(collections_[i]);
        collections_.erase(collections_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }

  void CollectionCall() {
    const std::uint8_t s = in_.Byte();
    // A new collection is made when there is none yet or for bytes below 24. The remainder by 3
    // selects unbound, bound to a CGR or a copy. Without any CGR handle it is always unbound, and
    // a CGR already closed binds it to null.
    if (s < 24 || collections_.empty()) {
      // A new collection of the work part or of a CGR handle, or a copy.
      K7RRepCollection* c = nullptr;
      if (s % 3 == 0 || cgrs_.empty()) {
        c = new K7RRepCollection();
      } else if (s % 3 == 1) {
        c = new K7RRepCollection(static_cast<void*>(Pick(cgrs_)));
      } else {
        c = collections_.empty() ? new K7RRepCollection() : new K7RRepCollection(*Pick(collections_));
      }
      collections_.push_back(c);
      return;
    }
    K7RRepCollection* c = Pick(collections_);
    switch (Sub(__func__, 14)) {
      // The cast names the overload, since AddRep also takes body and wire tessellations. The
      // picked collection can be c itself, so adding a collection to itself is covered.
      case 0: Note(c->AddRep(in_.Below(8) == 0 ? static_cast<const K7RRepCollection*>(nullptr) : Pick(collections_))); break;
      case 1:
      case 2: Note(c->AddRep(static_cast<const K7RBodyTess*>(BodyTess()))); break;
      case 3: Note(c->AddRep(static_cast<const K7RWireTess*>(WireTess()))); break;
      case 4: Note(c->AddRepInstance(Id())); break;
      case 5: {
        K7RCGRViewPlane v;
        FillCgrViewPlane(v);
        Note(c->CreateCGRViewPlane(in_.Below(16) == 0 ? nullptr : &v));
        break;
      }
      case 6: {
        K7RCGRAnnotation a;
        FillCgrAnnotation(a);
        const int unused = in_.Int();
        c->SetAnnotation(unused, in_.Below(16) == 0 ? nullptr : &a);
        break;
      }
      case 7: Note(c->SetAsRootRep()); break;
      case 8: {
        K7RBoundingSphere sphere = Sphere();
        c->SetBoundingSphere(in_.Below(16) == 0 ? nullptr : &sphere);
        break;
      }
      case 9: c->SetColor(Color()); break;
      case 10: c->SetMaterial(CgrMaterialOrNull()); break;
      case 11: c->SetTransformationMatrix(TransformOrNull()); break;
      case 12: c->SetTransparency(in_.Int()); break;
      default: {
        // May be c again, which makes the statement below an assignment to itself.
        K7RRepCollection* other = Pick(collections_);
        *other = *c;
        break;
      }
    }
  }

  // ----- entities

  // Makes an entity handle of one of the classes: unbound (the work part),
  // bound to a part handle (or a null one) or to a CGR handle.
  void NewEntity() {
    // Limits the live handles; at 256 the step does nothing and draws no further bytes.
    if (entities_.size() >= 256) return;
    const int which = in_.Below(36);
    const std::uint8_t binding = in_.Byte();
    void* part = nullptr;
    if (binding % 4 != 0) part = Pick(parts_);
    void* cgr = Pick(cgrs_);
    const int body = in_.Bool() ? Id() : -1;
    // Three forms come out of this byte: 5 binds to a picked part, 4 leaves the handle unbound,
    // and 132 uses the binding constructor with a null part. A picked part can be null too, when
    // it was closed or none exists.
    const bool bound = binding % 4 != 0 || binding >= 128;
    CK7REntity* e = nullptr;
    switch (which) {
      case 0: e = bound ? new CK7RPoint3D(part, body) : new CK7RPoint3D(); break;
      case 1: e = bound ? new CK7RLine3D(part, body) : new CK7RLine3D(); break;
      case 2: e = bound ? new CK7RCircle3D(part, body) : new CK7RCircle3D(); break;
      case 3: e = bound ? new CK7REllipse3D(part, body) : new CK7REllipse3D(); break;
      case 4: e = bound ? new CK7RBSpline3D(part, body) : new CK7RBSpline3D(); break;
      case 5: e = bound ? new CK7RCompositeCurve(part, body) : new CK7RCompositeCurve(); break;
      case 6: e = bound ? new CK7RPlanarSurface(part, body) : new CK7RPlanarSurface(); break;
      case 7: e = bound ? new CK7RCylindricalSurface(part, body) : new CK7RCylindricalSurface(); break;
      case 8: e = bound ? new CK7RConicalSurface(part, body) : new CK7RConicalSurface(); break;
      case 9: e = bound ? new CK7RSphericalSurface(part, body) : new CK7RSphericalSurface(); break;
      case 10: e = bound ? new CK7RToroidalSurface(part, body) : new CK7RToroidalSurface(); break;
      case 11: e = bound ? new CK7RBSplineSurface(part) : new CK7RBSplineSurface(); break;
      case 12: e = bound ? new CK7REdgeLine(part) : new CK7REdgeLine(); break;
      case 13: e = bound ? new CK7REdgeArc(part) : new CK7REdgeArc(); break;
      case 14: e = bound ? new CK7REdgeSpline(part) : new CK7REdgeSpline(); break;
      case 15: e = bound ? new CK7REdgeNURBS(part) : new CK7REdgeNURBS(); break;
      case 16: e = bound ? new CK7REdgeCurve(part) : new CK7REdgeCurve(); break;
      case 17: e = bound ? new CK7RPOEC(part) : new CK7RPOEC(); break;
      case 18: e = new CK7REdge(); break;
      case 19: e = new CK7RVertex(); break;
      case 20: e = bound ? new CK7RLoop(part) : new CK7RLoop(); break;
      case 21: e = bound ? new CK7RFace(part) : new CK7RFace(); break;
      case 22: e = bound ? new CK7RShell(part) : new CK7RShell(); break;
      case 23: e = bound ? new CK7RVolume(part) : new CK7RVolume(); break;
      case 24: e = bound ? new CK7RLump(part) : new CK7RLump(); break;
      case 25: e = bound ? new CK7RSheetBody(part, body) : new CK7RSheetBody(); break;
      case 26: e = bound ? new CK7RSolidBody(part, body) : new CK7RSolidBody(); break;
      case 27: e = bound ? new CK7RAxisSystem(part, body) : new CK7RAxisSystem(); break;
      case 28: e = bound ? new CK7RCloudOfPoint(part, body) : new CK7RCloudOfPoint(); break;
      case 29: e = bound ? new CK7RCloudMesh(part, body) : new CK7RCloudMesh(); break;
      case 30: e = new CK7RCurve(cgr); break;
      case 31: e = new CK7RSheetBody(cgr, body); break;
      case 32: e = new CK7RSolidBody(cgr, body); break;
      case 33: e = new CK7RCurve(); break;
      default: {
        // A copy of a handle: it drives the same entity.
        if (entities_.empty()) return;
        CK7REntity* source = Pick(entities_);
        // The list holds base pointers, so Visit recovers the exact class before the copy
        // constructor is used; copying through the base would lose the derived part. If the source
        // is null, e stays null and nothing is added.
        Visit(source, [&](auto& h) {
          using H = std::remove_reference_t<decltype(h)>;
          e = new H(h);
          return 0;
        });
        break;
      }
    }
    if (e != nullptr) entities_.push_back(e);
  }

  template <typename F>
  static int Visit(CK7REntity* e, F&& f) {
    if (e == nullptr) return -1;
// The typeid test demands the exact class, where dynamic_cast alone would also accept derived
// ones. A handle derived from another listed class is therefore never treated as its base,
// whatever the order of the list. Null and unlisted classes give -1. A new handle class has to be
// added here to be driven at all.
#define CATV5_VISIT(T) \
  if (auto* h = dynamic_cast<T*>(e); h != nullptr && typeid(*e) == typeid(T)) return f(*h);
    CATV5_VISIT(CK7RPoint3D)
    CATV5_VISIT(CK7RLine3D)
    CATV5_VISIT(CK7RCircle3D)
    CATV5_VISIT(CK7REllipse3D)
    CATV5_VISIT(CK7RBSpline3D)
    CATV5_VISIT(CK7RCompositeCurve)
    CATV5_VISIT(CK7RPlanarSurface)
    CATV5_VISIT(CK7RCylindricalSurface)
    CATV5_VISIT(CK7RConicalSurface)
    CATV5_VISIT(CK7RSphericalSurface)
    CATV5_VISIT(CK7RToroidalSurface)
    CATV5_VISIT(CK7RBSplineSurface)
    CATV5_VISIT(CK7REdgeLine)
    CATV5_VISIT(CK7REdgeArc)
    CATV5_VISIT(CK7REdgeSpline)
    CATV5_VISIT(CK7REdgeNURBS)
    CATV5_VISIT(CK7REdgeCurve)
    CATV5_VISIT(CK7RPOEC)
    CATV5_VISIT(CK7REdge)
    CATV5_VISIT(CK7RVertex)
    CATV5_VISIT(CK7RLoop)
    CATV5_VISIT(CK7RFace)
    CATV5_VISIT(CK7RShell)
    CATV5_VISIT(CK7RVolume)
    CATV5_VISIT(CK7RLump)
    CATV5_VISIT(CK7RSheetBody)
    CATV5_VISIT(CK7RSolidBody)
    CATV5_VISIT(CK7RAxisSystem)
    CATV5_VISIT(CK7RCloudOfPoint)
    CATV5_VISIT(CK7RCloudMesh)
    CATV5_VISIT(CK7RCurve)
#undef CATV5_VISIT
    return -1;
  }

  void EntityCall() {
    if (entities_.empty()) {
      NewEntity();
      return;
    }
    CK7REntity* e = Pick(entities_);
    const std::uint8_t s = in_.Byte();
    // The byte splits into creating (below 100), attributes (100 to 239), assignment (240 to 247)
    // and deletion (248 and up). Creating may hit a handle that already has an entity, and
    // attributes one that has none yet.
    if (s < 100) {
      Visit(e, [this](auto& h) { return Note(Create(h)); });
    } else if (s < 240) {
      Visit(e, [this](auto& h) { return Attribute(h); });
    } else if (s < 248) {
      // Assignment from a handle of the same class (or itself).
      CK7REntity* other = Pick(entities_);
      Visit(e, [&](auto& h) {
        using H = std::remove_reference_t<decltype(h)>;
        // The equal typeid makes the static_cast valid; a pair of different classes is skipped.
        // The other handle can be the same object, so assignment to itself occurs.
        if (other != nullptr && typeid(*other) == typeid(H)) h = *static_cast<H*>(other);
        return 0;
      });
    } else {
      // Deleted by the host.
      for (std::size_t i = 0; i < entities_.size(); ++i) {
        // Pick returned a pointer and not an index, so the slot is searched for. It must be erased
        // together with the delete, or ReleaseHandles would delete the object again; the break is
        // needed because erasing shifts the list.
        if (entities_[i] == e) {
          delete e;
          entities_.erase(entities_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
    }
  }

  // B-spline data: knots and multiplicities of knotCount, poles of poleCount.
  struct Spline {
    // The arrays belong to the arena, so a Spline can be copied and dropped freely. Null weights
    // mean that none are given.
    int degree = 0, knotCount = 0, poleCount = 0;
    double* knots = nullptr;
    int* multiplicities = nullptr;
    double* weights = nullptr;
  };
  Spline SplineData() {
    Spline s;
    if (in_.Below(4) == 0) {
      // A valid cubic Bezier segment, now and then.
      s.degree = 3;
      s.knotCount = 2;
      s.poleCount = 4;
      // The memory is zeroed, so only the second knot needs a value and the vector is 0, 1. With
      // multiplicity 4 at both ends the full knot count is 8, which equals 4 poles + degree 3 + 1,
      // as a B-spline requires.
      s.knots = arena_.Values<double>(2);
      s.knots[1] = 1.0;
      s.multiplicities = arena_.Values<int>(2);
      s.multiplicities[0] = s.multiplicities[1] = 4;
      if (in_.Bool()) {
        s.weights = arena_.Values<double>(4);
        for (int i = 0; i < 4; ++i) s.weights[i] = in_.Bool() ? 1.0 : in_.Real();
      }
      return s;
    }
    s.degree = Choice(6);
    s.knotCount = in_.Count();
    // Half of the knots equal their index, so ascending runs are common; the others may be out of
    // order, infinite or NaN. Knots and multiplicities share the count, but either may be null on
    // its own.
    s.knots = HostArray<double>(s.knotCount, [this](int i) { return in_.Bool() ? static_cast<double>(i) : in_.Real(); });
    s.multiplicities = HostArray<int>(s.knotCount, [this](int) { return Choice(4, 1); });
    s.poleCount = in_.Count();
    if (in_.Bool()) s.weights = HostArray<double>(s.poleCount, [this](int) { return in_.Bool() ? 1.0 : in_.Real(); });
    return s;
  }
  K7RVector* Poles(int count) {
    return HostArray<K7RVector>(count, [this](int) { return in_.Vector(); });
  }

  int Create(CK7RPoint3D& h) {
    // In all the Create functions the arguments are drawn into locals and at most one is drawn
    // inside the call itself. C++ leaves the order of argument evaluation open, so several draws
    // in one call could make the same input mean different things under different compilers.
    const K7RVector p = in_.Vector();
    return h.CreateEntity(p, Text());
  }
  int Create(CK7RLine3D& h) {
    const K7RVector a = in_.Vector(), b = in_.Vector();
    if (in_.Bool()) return h.CreateEntity(a, b, Text());
    const auto type = static_cast<K7R_InfiniteLineType>(Choice(2));
    return h.CreateEntity(a, b, type, Text());
  }
  int Create(CK7RCircle3D& h) {
    const K7RVector c = in_.Vector();
    const K7RPlane p = Plane();
    const double r = in_.Real(), a = in_.Real(), b = in_.Real();
    return h.CreateEntity(c, p, r, a, b, Text());
  }
  int Create(CK7REllipse3D& h) {
    const K7RVector c = in_.Vector(), u = in_.Vector(), v = in_.Vector();
    const double a = in_.Real(), b = in_.Real(), s = in_.Real(), e = in_.Real();
    return h.CreateEntity(c, u, v, a, b, s, e, Text());
  }
  int Create(CK7RBSpline3D& h) {
    Spline s = SplineData();
    K7RVector* poles = Poles(s.poleCount);
    return h.CreateEntity(s.degree, s.knotCount, s.knots, s.multiplicities, s.poleCount, poles, s.weights, Text());
  }
  int Create(CK7RCompositeCurve& h) {
    // Up to three members are collected in the handle before the curve is created. Members of an
    // earlier Create on the same handle may still be waiting there.
    const int members = in_.Below(4);
    for (int i = 0; i < members; ++i) {
      switch (Sub(__func__, 4)) {
        case 0: {
          const K7RVector a = in_.Vector(), b = in_.Vector();
          h.AddLineData(a, b);
          break;
        }
        case 1: {
          const K7RVector c = in_.Vector();
          const K7RPlane p = Plane();
          const double r = in_.Real(), a = in_.Real(), b = in_.Real();
          h.AddCircleData(c, p, r, a, b);
          break;
        }
        case 2: {
          const K7RVector c = in_.Vector(), u = in_.Vector(), v = in_.Vector();
          const double a = in_.Real(), b = in_.Real(), s = in_.Real(), e = in_.Real();
          h.AddEllipseData(c, u, v, a, b, s, e);
          break;
        }
        default: {
          Spline s = SplineData();
          K7RVector* poles = Poles(s.poleCount);
          h.AddBSplineData(s.degree, s.knotCount, s.knots, s.multiplicities, s.poleCount, poles, s.weights);
          break;
        }
      }
    }
    // One time in four the members are added without creating the curve, so a later call can add
    // more or create it. The 0 returned is not recorded as an id.
    if (in_.Below(4) == 0) return 0;
    const char* name = Text();
    return h.CreateEntity(name, in_.Bool());
  }
  int Create(CK7RPlanarSurface& h) {
    const K7RVector o = in_.Vector(), u = in_.Vector(), v = in_.Vector();
    const bool datum = in_.Bool();
    return h.CreateEntity(o, u, v, datum, Text());
  }
  int Create(CK7RCylindricalSurface& h) {
    const K7RPlane p = Plane();
    const double r = in_.Real(), a = in_.Real(), b = in_.Real(), c = in_.Real(), d = in_.Real();
    const bool standalone = in_.Bool();
    return h.CreateEntity(p, r, a, b, c, d, standalone, Text());
  }
  int Create(CK7RConicalSurface& h) {
    const K7RVector o = in_.Vector(), x = in_.Vector(), y = in_.Vector(), z = in_.Vector();
    const double slant = in_.Real(), r = in_.Real(), a = in_.Real(), b = in_.Real(), c = in_.Real(), d = in_.Real();
    const bool standalone = in_.Bool();
    return h.CreateEntity(o, x, y, z, slant, r, a, b, c, d, standalone, Text());
  }
  int Create(CK7RSphericalSurface& h) {
    const K7RVector o = in_.Vector(), x = in_.Vector(), y = in_.Vector(), z = in_.Vector();
    const double r = in_.Real(), a = in_.Real(), b = in_.Real(), c = in_.Real(), d = in_.Real();
    const bool standalone = in_.Bool();
    return h.CreateEntity(o, x, y, z, r, a, b, c, d, standalone, Text());
  }
  int Create(CK7RToroidalSurface& h) {
    const K7RVector o = in_.Vector(), x = in_.Vector(), y = in_.Vector(), z = in_.Vector();
    const double r = in_.Real(), g = in_.Real(), a = in_.Real(), b = in_.Real(), c = in_.Real(), d = in_.Real();
    const bool standalone = in_.Bool();
    const char* name = Text();
    return h.CreateEntity(o, x, y, z, r, g, a, b, c, d, standalone, name, in_.Bool());
  }
  int Create(CK7RBSplineSurface& h) {
    Spline u = SplineData(), v = SplineData();
    // The number of poles is drawn separately and need not be the product of the two directions'
    // pole counts. From u and v only degree, knots and multiplicities are used.
    const int poles = in_.Count();
    K7RVector* points = Poles(poles);
    double* weights = in_.Bool() ? HostArray<double>(poles, [this](int) { return in_.Real(); }) : nullptr;
    return h.CreateEntity(u.degree, u.knotCount, u.knots, u.multiplicities, v.degree, v.knotCount, v.knots,
                          v.multiplicities, poles, points, weights);
  }
  int Create(CK7REdgeLine& h) {
    const int surface = Id();
    const K7RLimit o = Limit(), d = Limit(), l = Limit();
    return h.CreateEntity(surface, o, d, l, in_.Bool() ? 1.0 : in_.Real());
  }
  int Create(CK7REdgeArc& h) {
    const int surface = Id();
    const K7RLimit c = Limit(), p = Limit();
    const double r = in_.Real();
    const K7RLimit a = Limit();
    return h.CreateEntity(surface, c, p, r, a, in_.Bool() ? 1.0 : in_.Real());
  }
  int Create(CK7REdgeSpline& h) {
    const int surface = Id();
    Spline s = SplineData();
    const int points = in_.Count();
    // Called four times for four arrays of the same nominal length, each with its own values and
    // its own chance of being null.
    auto values = [&] { return HostArray<double>(points, [this](int) { return in_.Real(); }); };
    double* pu = values();
    double* pv = values();
    double* tu = values();
    double* tv = values();
    return h.CreateEntity(surface, s.degree, s.knotCount, s.knots, s.multiplicities, points, pu, pv, tu, tv);
  }
  int Create(CK7REdgeNURBS& h) {
    const int surface = Id();
    Spline s = SplineData();
    K7RLimit* poles = HostArray<K7RLimit>(s.poleCount, [this](int) { return Limit(); });
    const K7RLimit limits = Limit();
    return h.CreateEntity(surface, s.degree, s.knotCount, s.knots, s.multiplicities, s.poleCount, poles, limits,
                          s.weights);
  }
  int Create(CK7REdgeCurve& h) {
    // Half the time one or two curves are named, otherwise any count.
    const int count = in_.Bool() ? 1 + in_.Below(2) : in_.Count();
    int* ids = Ids(count);
    const K7RLimit a = Limit(), b = Limit();
    const double gap = in_.Real();
    return h.CreateEntity(count, ids, a, b, gap, in_.Real());
  }
  int Create(CK7RPOEC& h) {
    const int curve = Id();
    return h.CreateEntity(curve, static_cast<K7RParamType>(Choice(2)));
  }
  int Create(CK7REdge& h) {
    const int a = Id(), b = Id();
    return h.CreateEntity(a, b, Id());
  }
  int Create(CK7RVertex& h) {
    const int count = in_.Count();
    return h.CreateEntity(count, Ids(count));
  }
  int Create(CK7RLoop& h) {
    const int count = in_.Count();
    int* pcurves = Ids(count);
    // The class has two ways to create a loop; the shorter one takes no edges and no surface. The
    // list of parameter curves is drawn before the choice and used by both.
    if (in_.Bool()) {
      const bool flag = in_.Bool();
      return h.CreateEntity(count, pcurves, flag, Flags(count));
    }
    int* edges = Ids(count);
    const int surface = Id();
    const bool orientation = in_.Bool(), flag = in_.Bool();
    bool* first = Flags(count);
    return h.CreateEntity(count, pcurves, edges, surface, orientation, flag, first, Flags(count));
  }
  int Create(CK7RFace& h) {
    if (in_.Bool()) {
      const int count = in_.Count();
      int* loops = Ids(count);
      return h.CreateEntity(count, loops, in_.Bool());
    }
    const int surface = Id();
    const int count = in_.Count();
    int* loops = Ids(count);
    return h.CreateEntity(surface, count, loops, in_.Bool());
  }
  int Create(CK7RShell& h) {
    const int count = in_.Count();
    int* faces = Ids(count);
    bool* orientations = Flags(count);
    // Two overloads again: with the additional flag, or without it so that the library's own
    // default applies.
    if (in_.Bool()) return h.CreateEntity(count, faces, orientations, in_.Bool());
    return h.CreateEntity(count, faces, orientations);
  }
  int Create(CK7RVolume& h) {
    const int count = in_.Count();
    return h.CreateEntity(count, Ids(count));
  }
  int Create(CK7RLump& h) { return h.CreateEntity(Id()); }
  K7RBoundingBox* Box() {
    if (in_.Bool()) return nullptr;
    auto* box = arena_.Object<K7RBoundingBox>();
    box->minX = in_.Real();
    box->maxX = in_.Real();
    box->maxZ = in_.Real();
    return box;
  }
  int Create(CK7RSheetBody& h) {
    const int count = in_.Count();
    int* shells = Ids(count);
    K7RBoundingBox* box = Box();
    return h.CreateEntity(count, shells, box, Text());
  }
  int Create(CK7RSolidBody& h) {
    const int count = in_.Count();
    int* lumps = Ids(count);
    K7RBoundingBox* box = Box();
    const char* name = Text();
    return h.CreateEntity(count, lumps, box, name, in_.Bool());
  }
  int Create(CK7RAxisSystem& h) {
    const K7RVector o = in_.Vector(), x = in_.Vector(), y = in_.Vector(), z = in_.Vector();
    const char* name = Text();
    return h.CreateEntity(o, x, y, z, name, in_.Bool());
  }
  int Create(CK7RCloudOfPoint& h) {
    if (in_.Below(16) == 0) return h.CreateEntity(nullptr, Text());
    K7RCloudBody cloud;
    cloud.points = CloudPoints();
    // The activation flags follow the cloud's own point count, so an array that exists has one
    // byte per point. The count may be negative or very large, in which case OwnedArray gives
    // null.
    const int flags = cloud.points != nullptr ? cloud.points->pointCount : in_.Count();
    if (in_.Below(8) != 0) cloud.activationFlags = OwnedArray<unsigned char>(flags, [this](int) { return in_.Byte(); });
    cloud.protection = Flag();
    return h.CreateEntity(&cloud, Text());
  }
  int Create(CK7RCloudMesh& h) {
    if (in_.Below(16) == 0) return h.CreateEntity(nullptr, Text());
    K7RCloudPolygon mesh;
    mesh.points = CloudPoints();
    const int points = mesh.points != nullptr ? mesh.points->pointCount : 0;
    CountedArray(mesh.triangleCount, mesh.triangles, 3, [this, points](int) {
      // Indices meant to be valid start at 1, so a cloud of 10 points gives 1 to 10; the others
      // are any int. The Bool is drawn even when there are no points.
      return in_.Bool() && points > 0 ? 1 + in_.Below(points) : in_.Int();
    });
    return h.CreateEntity(&mesh, Text());
  }
  int Create(CK7RCurve& h) { return h.SetVisualData(EdgeTess()); }

  // The attribute operations a handle class has, chosen by the input.
  template <typename H>
  int Attribute(H& h) {
    // One template serves all handle classes. Each case asks at compile time whether H has the
    // operation; if not, the call is not compiled for that class, the case breaks and the result
    // is 0.
    switch (Sub(__func__, 20)) {
      case 0:
        if constexpr (requires { h.SetColor(K7RColor{}); }) return h.SetColor(Color());
        break;
      case 1:
        if constexpr (requires { h.SetVisibility(K7R_SHOW); }) return h.SetVisibility(Visibility());
        break;
      case 2:
        if constexpr (requires { h.SetLayer(0, ""); }) {
          const int layer = Choice(1000);
          return h.SetLayer(layer, Text());
        }
        break;
      case 3:
        if constexpr (requires { h.AddToSelectionSet(0); }) {
          const int set = Id();
          return h.AddToSelectionSet(set);
        }
        break;
      case 4:
        if constexpr (requires { h.SetPublication(""); }) return h.SetPublication(Text());
        break;
      case 5:
        if constexpr (requires { h.SetCurveLineThickness(0); }) {
          const int v = in_.Int();
          return h.SetCurveLineThickness(v);
        }
        // Curve classes and edge classes name the same operation differently, so both names are
        // tried; the first one that exists returns.
        if constexpr (requires { h.SetEdgeLineThickness(0); }) {
          const int v = in_.Int();
          return h.SetEdgeLineThickness(v);
        }
        break;
      case 6:
        if constexpr (requires { h.SetCurveLineType(0); }) {
          const int v = in_.Int();
          return h.SetCurveLineType(v);
        }
        if constexpr (requires { h.SetEdgeLineType(0); }) {
          const int v = in_.Int();
          return h.SetEdgeLineType(v);
        }
        break;
      case 7:
        if constexpr (requires { h.SetMaterial(static_cast<K7RMaterial*>(nullptr)); }) {
          return h.SetMaterial(MaterialOrNull());
        }
        break;
      case 8:
        if constexpr (requires { h.SetTransparency(0); }) {
          const int v = in_.Int();
          return h.SetTransparency(v);
        }
        break;
      case 9:
      case 10:
        // The test uses one annotation class and stands for all six, so a class offering
        // SetAnnotation must accept each of them or the instantiation fails to compile.
        if constexpr (requires { h.SetAnnotation(static_cast<K7RDrwText*>(nullptr)); }) {
          return WithAnnotation([&](auto* a) { return Note(h.SetAnnotation(a)); });
        }
        break;
      case 11:
        if constexpr (requires { h.SetVisualData(static_cast<K7RBodyTess*>(nullptr)); }) {
          return h.SetVisualData(BodyTess());
        }
        if constexpr (requires { h.SetVisualData(static_cast<K7REdgeTess*>(nullptr)); }) {
          return h.SetVisualData(EdgeTess());
        }
        break;
      case 12:
        if constexpr (requires { h.SetAxisLine(static_cast<K7RAxisLine*>(nullptr)); }) {
          if (in_.Below(8) == 0) return h.SetAxisLine(nullptr);
          K7RAxisLine line;
          line.name = OwnedText();
          line.layer = in_.Int();
          line.secondText = OwnedText();
          const K7RColor c = Color();
          line.red = c.red;
          line.green = c.green;
          line.blue = c.blue;
          line.visibility = in_.Int();
          line.axisType = Choice(3);
          line.directionX = in_.Real();
          line.directionY = in_.Real();
          line.directionZ = in_.Real();
          return h.SetAxisLine(&line);
        }
        break;
      case 13:
        // The parameter in the requires expression supplies a named pointer variable. The call
        // passes its argument by reference so that it can be set, and a temporary such as a cast
        // null would not bind to it.
        if constexpr (requires(K7RShellErrDetails* d) { h.GetLastErrDetails(d); }) {
          K7RShellErrDetails* details = nullptr;
          const int result = h.GetLastErrDetails(details);
          if (details != nullptr) {
            // Both the count and the array come from the library, so the array is tested for null
            // and reading stops at 64 entries. The details are not released here.
            for (int i = 0; i < details->count && i < 64; ++i) {
              if (details->ids != nullptr) Note(details->ids[i]);
            }
          }
          return result;
        }
        break;
      case 14:
        if constexpr (requires { h.CreateCGRAnnotViewPlane(static_cast<K7RCGRViewPlane*>(nullptr)); }) {
          K7RCGRViewPlane v;
          FillCgrViewPlane(v);
          return Note(h.CreateCGRAnnotViewPlane(in_.Below(16) == 0 ? nullptr : &v));
        }
        break;
      case 15:
        if constexpr (requires { h.SetCGRAnnotation(static_cast<K7RCGRAnnotation*>(nullptr)); }) {
          K7RCGRAnnotation a;
          FillCgrAnnotation(a);
          return h.SetCGRAnnotation(in_.Below(16) == 0 ? nullptr : &a);
        }
        break;
      case 16:
        // The curve part of every curve handle: a CGR curve's tessellation.
        if constexpr (std::is_base_of_v<CK7RCurve, H>) return static_cast<CK7RCurve&>(h).SetVisualData(EdgeTess());
        break;
      // The values 17 to 19 create the entity again, which covers creation on a handle whose
      // attributes were already set.
      default: return Note(Create(h));
    }
    return 0;
  }

  // ----- whole models through the demo host's code

  void ModelCall() {
    const std::uint8_t s = in_.Byte();
    // An even byte picks a part, which can still be null when none is open; an odd one always
    // works on the current document. The model comes from the bits above: byte 5 means no part and
    // 5 / 2 % 4 = 2, the shell made from faces.
    CK7RCATPart* part = s % 2 == 0 ? Pick(parts_) : nullptr;
    const int body = in_.Bool() ? 1 : Id();
    v5demo::Handles handles(part, body);
    switch (s / 2 % 4) {
      case 0: {
        const v5demo::Model cube = v5demo::Cube(in_.Bool() ? 100.0 : in_.Real());
        const v5demo::Written w = v5demo::WriteSolid(handles, cube, Text());
        for (int id : w.faceIds) Note(id);
        Note(w.shell);
        Note(w.body);
        break;
      }
      case 1: {
        const v5demo::Written w = v5demo::WriteSolid(handles, v5demo::HalvesCylinder(), Text());
        for (int id : w.faceIds) Note(id);
        Note(w.body);
        break;
      }
      case 2: {
        std::vector<int> faces = v5demo::WriteFaces(handles, v5demo::SeamedCylinder());
        for (int id : faces) Note(id);
        handles.With<CK7RShell>(v5demo::kShell, [&](CK7RShell& shell) {
          const int result = v5demo::WriteShell(shell, faces, in_.Bool());
          K7RShellErrDetails* details = nullptr;
          // Asked for after successes too, so the query is also exercised when there may be
          // nothing to report.
          shell.GetLastErrDetails(details);
          return Note(result);
        });
        break;
      }
      default: {
        // Builds one to three subdivisions, which keeps the model small.
        const v5demo::Model box = v5demo::SubdividedBox(1 + in_.Below(3));
        const v5demo::Written w = v5demo::WriteSolid(handles, box, Text());
        for (int id : w.faceIds) Note(id);
        Note(w.body);
        break;
      }
    }
  }

  // Annotations through every path that takes them.
  void AnnotationCall() {
    switch (Sub(__func__, 3)) {
      case 0:
        if (module_ != nullptr) WithAnnotation([this](auto* a) { return Note(module_->SetAnnotation(a)); });
        break;
      case 1:
        if (CK7RCATPart* part = Pick(parts_)) WithAnnotation([&](auto* a) { return Note(part->SetAnnotation(a)); });
        break;
      default:
        if (CK7RCATProduct* product = Pick(products_)) {
          WithAnnotation([&](auto* a) { return Note(product->SetAnnotation(a)); });
        }
        break;
    }
  }

  Input& in_;
  const Folders& folders_;
  // Outlives every call and the session. It is declared before materials_, so the materials are
  // destroyed first.
  Arena arena_;
  std::string failure_;
  CCatV5Module* module_ = nullptr;
  std::vector<int> ids_;
  // Closed handles leave a null in their slot. The entry at the same index of partOutputs_ is the
  // path of its file; the product and CGR lists are paired in the same way.
  std::vector<CK7RCATPart*> parts_;
  std::vector<std::string> partOutputs_;
  std::vector<CK7RCATProduct*> products_;
  std::vector<std::string> productOutputs_;
  std::vector<CK7RCATCgr*> cgrs_;
  std::vector<std::string> cgrOutputs_;
  // The driver owns these objects until they are removed through a document, deleted in EntityCall
  // or released at the end of Run.
  std::vector<CK7REntity*> entities_;
  std::vector<K7RRepCollection*> collections_;
  std::vector<std::unique_ptr<K7RMaterial>> materials_;
  std::vector<Output> outputs_;
  std::vector<std::string> written_;
  // Id and path of the documents made by CreateV5File and not yet known to be closed.
  std::vector<std::pair<int, std::string>> workDocuments_;
  // The id the driver believes to be current, 0 for none. It must follow each call that creates,
  // selects or closes a document, or a close with id 0 would be matched to the wrong file.
  int current_ = 0;
  const bool log_ = std::getenv("CATV5_API_FUZZ_LOG") != nullptr;
  int names_ = 0;
};

}  // namespace

void EnableApiTraceLog() {
  // Fetching the folders first makes sure that root exists before its path is put into the
  // environment. The log path names the temp folder, which DriveApi empties for every input.
  // Existing values of the two variables are replaced.
  const Folders& folders = ProcessFolders();
  ::setenv("VEK_MEROLIN_LOGFILE", "TRUE", 1);
  ::setenv("VEK_MEROLIN_LOGFILE_PATH", folders.temp.c_str(), 1);
}

std::string DriveApi(const std::uint8_t* data, std::size_t size) {
  const Folders& folders = ProcessFolders();
  // Has to come before the driver is made. The probe runs sessions of its own and resets the
  // temporary folder, which would disturb a running input if Check were the first to ask for it.
  // Later calls only return the stored result.
  ProbeGeometryReleases();
  // Both folders are emptied before the run as well as after it, so the outcome of an input does
  // not depend on files left by an earlier one, even if that run was cut off.
  ResetFolder(folders.out);
  ResetFolder(folders.temp);
  Input in(data, size);
  std::string failure;
  {
    // The inner block destroys the driver, with its arena and materials, before the folders are
    // emptied. The driver only refers to `in` and `folders`, so both have to be declared outside.
    Driver driver(in, folders);
    failure = driver.Run();
  }
#ifndef CATV5_API_FUZZ_KEEP_FILES  // defined to look at the files of one input
  ResetFolder(folders.out);
  ResetFolder(folders.temp);
#endif
  // An empty text means that every check held; otherwise it names the file or the call concerned.
  return failure;
}

}  // namespace catv5::fuzz
