// The few pieces of the C++ runtime that velmoran's executables take from
// the static libstdc++ only to throw. They are built without exceptions, so
// an error that would have thrown ends the process here, as an uncaught
// exception would have, and the exception machinery (unwinder, type
// information, demangler: over half the program's size) is never linked in.
// Only the executables link this file; the tests keep the library's own.
// Natively each definition is weak: should another compiler's library
// bring its own file of them in for some other function, the link still
// succeeds (and the tests say what came in). A weak definition does
// not keep Windows' linker from taking the library's, so there they are
// ordinary ones.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#define VELMORAN_REPLACEABLE
#else
#define VELMORAN_REPLACEABLE [[gnu::weak]]
#endif

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "velmoran: %s\n", what);
  std::abort();
}

}  // namespace

VELMORAN_REPLACEABLE void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  Fail("out of memory");
}

VELMORAN_REPLACEABLE void* operator new[](std::size_t size) { return ::operator new(size); }

namespace std {

// Every function of the library's own file of these, so that no part of it
// is ever linked in beside them.
VELMORAN_REPLACEABLE void __throw_bad_alloc() { Fail("out of memory"); }
VELMORAN_REPLACEABLE void __throw_bad_array_new_length() { Fail("bad array length"); }
VELMORAN_REPLACEABLE void __throw_bad_cast() { Fail("bad cast"); }
VELMORAN_REPLACEABLE void __throw_bad_exception() { Fail("bad exception"); }
VELMORAN_REPLACEABLE void __throw_bad_typeid() { Fail("bad typeid"); }
VELMORAN_REPLACEABLE void __throw_domain_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_invalid_argument(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_length_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_logic_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_out_of_range(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_overflow_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_range_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_runtime_error(const char* what) { Fail(what); }
VELMORAN_REPLACEABLE void __throw_underflow_error(const char* what) { Fail(what); }

VELMORAN_REPLACEABLE void __throw_out_of_range_fmt(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs("velmoran: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
  std::abort();
}

// The bounds checks the executables are built with report here.
VELMORAN_REPLACEABLE void __glibcxx_assert_fail(const char* file, int line, const char* function,
                                                const char* condition) noexcept {
  std::fprintf(stderr, "velmoran: %s:%d: %s: '%s' does not hold\n", file, line, function,
               condition);
  std::abort();
}

}  // namespace std
