// Output sinks: every character the program prints goes through one.
#ifndef ORDTYPE_STREAM_H_
#define ORDTYPE_STREAM_H_

#include <cstdio>

// A sink: a put function and the parameter handed back to it with each
// character. The put function returns the result of the write.
struct put_fnct {
  int (*f)(void *p, int c);
  void *p;
};

// Parameter of the put and get functions bound to a buffered file stream.
struct param_file {
  FILE *fd;
};

extern param_file param_out;  // standard output
extern param_file param_err;  // standard error
extern put_fnct out[1];       // results
extern put_fnct err[1];       // diagnostics

// Writes the characters of s, in order, to the sink; an empty string makes
// no call. Returns the result of the last put call, 0 when there was none.
int sput(const char *s, put_fnct *put);

// Writes c to p->fd; returns the character written (0 to 255) or EOF.
int f_put_file(param_file *p, char c);
// The same with the argument types of a sink's put function.
int f_put_file(void *p, int c);
// Reads the next character of p->fd: 0 to 255, or EOF.
int f_get_file(param_file *p);

#endif  // ORDTYPE_STREAM_H_
