// Platform layer: the stack the prompt loop runs on (the only POSIX calls of
// the evaluator).
#include <pthread.h>

#include <cerrno>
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

int depth_limit = MAX_DEPTH;

void on_big_stack(void (*body)()) {
#ifdef __EMSCRIPTEN__
  body();
#else
  // Under a limit on the address space the whole stack may be refused: a
  // smaller one is taken, and the bound shrinks with it, down to what the
  // 8 MB of an ordinary program's stack hold.
  pthread_t thread;
  job j{body};
  int e = EAGAIN;
  for (std::size_t mb = STACK_MB; e != 0 && mb >= 16; mb /= 2) {
    pthread_attr_t attr;
    e = pthread_attr_init(&attr);
    if (e != 0) break;
    e = pthread_attr_setstacksize(&attr, mb << 20);
    if (e == 0) e = pthread_create(&thread, &attr, start, &j);
    pthread_attr_destroy(&attr);
    if (e == 0) depth_limit = static_cast<int>(MAX_DEPTH * (mb / double(STACK_MB)));
  }
  if (e != 0) {
    depth_limit = static_cast<int>(MAX_DEPTH * (4.0 / double(STACK_MB)));
    body();
    return;
  }
  pthread_join(thread, nullptr);
#endif
}
