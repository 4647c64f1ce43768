// Entities that answer through another entity made from a child record (a
// base curve, a profile, a base or support surface) hold one of these while
// they forward: a record chain that comes back to itself then ends at a fixed
// depth with the query's failure answer instead of exhausting the stack. The
// depth is small because finite differences multiply the work of every level
// of such a chain; the chains of real files are a few levels deep.
#pragma once

class CC5NestingGuard {
public:
  static constexpr int kMaxDepth = 12;
  CC5NestingGuard() { ++Depth(); }
  ~CC5NestingGuard() { --Depth(); }
  CC5NestingGuard(const CC5NestingGuard&) = delete;
  CC5NestingGuard& operator=(const CC5NestingGuard&) = delete;
  bool TooDeep() const { return Depth() > kMaxDepth; }

private:
  static int& Depth() {
    static thread_local int depth = 0;
    return depth;
  }
};
