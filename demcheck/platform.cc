// Platform layer: the stack the prompt loop runs on (the only POSIX calls of
// the evaluator).
#include <pthread.h>

#include <cstdio>
#include <cstring>

#include "demcheck.h"

// The reader, the sides, the de Bruijn operations, reduction and the printer
// nest up to MAX_DEPTH calls, a few hundred bytes each (several times that
// in a sanitizer build), far past the 8 MB a system gives a program.  The
// stack is reserved, not used: its pages are taken only as deep as a run
// goes.
#ifndef __EMSCRIPTEN__
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t STACK_MB = 2048;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t STACK_MB = 2048;
#else
constexpr std::size_t STACK_MB = 512;
#endif
#else
constexpr std::size_t STACK_MB = 512;
#endif

struct job {
  void (*body)();
};

void *start(void *j) {
  static_cast<job *>(j)->body();
  return nullptr;
}

}  // namespace
#endif

void on_big_stack(void (*body)()) {
#ifdef __EMSCRIPTEN__
  body();
#else
  pthread_attr_t attr;
  pthread_t thread;
  job j{body};
  int e = pthread_attr_init(&attr);
  if (e == 0) {
    e = pthread_attr_setstacksize(&attr, STACK_MB << 20);
    if (e == 0) e = pthread_create(&thread, &attr, start, &j);
    pthread_attr_destroy(&attr);
  }
  if (e != 0) {
    std::fprintf(stderr, "%s: no stack of %zu MB for the session (%s): deep input may overflow\n",
                 PROGRAM_NAME, STACK_MB, std::strerror(e));
    body();
    return;
  }
  pthread_join(thread, nullptr);
#endif
}
