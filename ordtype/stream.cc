// Output sinks bound to the standard streams.
//
// A sink's put function takes (void *, int); `f_put_file` has an overload of
// that form which hands on to f_put_file(param_file *, char), so `out` and
// `err` hold `f_put_file` with no cast. `sput` passes each character as a
// value 0 to 255 and returns the result of the last put call (0 for an empty
// string).
#include "stream.h"

param_file param_out = {stdout};
param_file param_err = {stderr};
put_fnct out[1] = {{f_put_file, &param_out}};
put_fnct err[1] = {{f_put_file, &param_err}};

int sput(const char *s, put_fnct *put) {
  int r = 0;
  for (; *s != '\0'; ++s) r = put->f(put->p, static_cast<unsigned char>(*s));
  return r;
}

int f_put_file(param_file *p, char c) {
  return std::putc(static_cast<unsigned char>(c), p->fd);
}

int f_put_file(void *p, int c) {
  return f_put_file(static_cast<param_file *>(p), static_cast<char>(c));
}

int f_get_file(param_file *p) {
  return std::getc(p->fd);
}
