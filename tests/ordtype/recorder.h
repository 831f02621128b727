// A sink that records what is put through it, for the unit tests.
#ifndef TESTS_ORDTYPE_RECORDER_H_
#define TESTS_ORDTYPE_RECORDER_H_

#include <string>
#include <vector>

#include "ordtype.h"

struct recorder {
  std::string text;
  std::vector<void *> params;  // the parameter of every call, in order
};

inline int record(void *p, int c) {
  recorder *r = static_cast<recorder *>(p);
  r->text += static_cast<char>(c);
  r->params.push_back(p);
  return c;
}

// Prints through a fresh recording sink and returns the text.
template <class T>
std::string printed(void (*writer)(T *, put_fnct *), T *x) {
  recorder r;
  put_fnct sink = {record, &r};
  writer(x, &sink);
  return r.text;
}

// Sends `err` to a recorder for as long as it lives.
struct err_capture {
  recorder r;
  put_fnct saved = err[0];
  err_capture() { err[0] = {record, &r}; }
  ~err_capture() { err[0] = saved; }
};

#endif  // TESTS_ORDTYPE_RECORDER_H_
