// Character sources with nested inclusion, and the demonstration reader.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "demcheck.h"

struct myfcb files[MAX_FILES];
std::int16_t file_level = 0;
struct dem *used = nullptr;

const char *const code_instr[N_WORDS] = {"node",   "subdem", "eq",    "posp", "lr",
                                         "read",   "print",  "quote", "eval", "getctx",
                                         "setctx", "plus",   "tplus", "minus"};

namespace {

// Open streams by handle; handle 0 is never given out.
std::FILE *streams[MAX_FILES];
bool input_ended = false;
int stdin_is_file = -1;  // unknown until the first read

// Writes the report of a failed inclusion as perror does.
void report(const char *name, int err) {
  std::fflush(stdout);  // what was written before the inclusion comes first
  errno = err;
  std::perror(name);
}

}  // namespace

void reset_reader() {
  for (int i = 1; i < MAX_FILES; i++) {
    if (streams[i] != nullptr) std::fclose(streams[i]);
    streams[i] = nullptr;
  }
  file_level = 0;
  input_ended = false;
  stdin_is_file = -1;
}

int mygetchar1() {
  if (input_ended) return -1;
  // At a terminal the prompt and a half-written line must show before the
  // program waits. A standard input that can be positioned is a file, never
  // a terminal: there the output goes out a buffer at a time instead of one
  // write per prompt.
  if (stdin_is_file < 0) {
    int kept = errno;
    stdin_is_file = std::fseek(stdin, 0, SEEK_CUR) == 0 ? 1 : 0;
    errno = kept;
  }
  if (stdin_is_file == 0 && std::fflush(stdout) != 0 && output_error == 0) output_error = errno;
  int c = std::getchar();
  if (c == EOF) {
    input_ended = true;
    return -1;
  }
  return c;
}

int myopen(struct myfcb *fcb, char *filename) {
  int h = 1;
  while (h < MAX_FILES && streams[h] != nullptr) h++;
  if (h == MAX_FILES) return EMFILE;
  errno = 0;
  std::FILE *f = std::fopen(filename, "r");
  if (f == nullptr) return errno != 0 ? errno : ENOENT;
  streams[h] = f;
  fcb->fh = static_cast<std::int16_t>(h);
  return 0;
}

int myclose(struct myfcb *fcb) {
  int h = fcb->fh;
  if (h <= 0 || h >= MAX_FILES || streams[h] == nullptr) return EBADF;
  int rc = std::fclose(streams[h]);
  streams[h] = nullptr;
  return rc == 0 ? 0 : errno;
}

int myfgetc(struct myfcb *fcb) {
  int h = fcb->fh;
  if (h <= 0 || h >= MAX_FILES || streams[h] == nullptr) return -1;
  int c = std::fgetc(streams[h]);
  return c == EOF ? -1 : c;
}

int mygetchar2() {
  while (file_level > 0) {
    int c = myfgetc(&files[file_level]);
    if (c != -1) return c;
    myclose(&files[file_level]);
    file_level--;
  }
  return mygetchar1();
}

int mygetchar() {
  for (;;) {
    int c = mygetchar2();
    if (c != '"') return c;
    char name[FILE_NAME_SIZE];
    int n = 0;
    bool too_long = false;
    for (;;) {
      c = mygetchar2();
      if (c == -1) end_run(0);  // the input ends inside a file name
      if (c == '"') break;
      if (n < FILE_NAME_SIZE - 1) {
        name[n++] = static_cast<char>(c);
      } else {
        too_long = true;
      }
    }
    name[n] = '\0';
    if (too_long) {
      report(name, ENAMETOOLONG);
    } else if (file_level + 1 >= MAX_FILES) {
      report(name, EMFILE);
    } else {
      file_level++;
      int err = myopen(&files[file_level], name);
      if (err != 0) {
        report(name, err);
        file_level--;
      }
    }
  }
}

namespace {

// The next character of a form; the end of the input ends the program.
int need_char() {
  int c = mygetchar();
  if (c == -1) end_run(0);
  return c;
}

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads a token: the character c, whatever it is, and the characters after
// it up to whitespace, which is consumed. The buffer keeps the first
// TOKEN_SIZE - 1 characters; the rest is dropped.
void read_token(int c, char *buf) {
  int n = 0;
  do {
    if (n < TOKEN_SIZE - 1) buf[n++] = static_cast<char>(c);
    c = mygetchar();
  } while (c != -1 && !is_blank(c));
  buf[n] = '\0';
}

struct dem *pair(struct memory *pm, enum node node) {
  struct dem *d1 = _read_dem(pm);
  struct dem *d2 = _read_dem(pm);
  return _mkdem(pm, node, 0, nullptr, d1, d2);
}

struct dem *single(struct memory *pm, enum node node) {
  struct dem *d = _read_dem(pm);
  return _mkdem(pm, node, 0, nullptr, d, nullptr);
}

// The forms after `&`. An instruction word begins with the character right
// after the `&`, whatever it is: "& plus " is the word " plus", which is not
// in the table.
struct dem *read_amp(struct memory *pm) {
  int c = need_char();
  switch (c) {
    case '-': return pair(pm, node_ap1);
    case '$':
      if (LATER_BUILD) return single(pm, node_substlr);
      break;
    case '*': return loop_right(_read_dem(pm));
    case '<': return single(pm, node_left);
    case '>': return single(pm, node_right);
    case 'r': return single(pm, node_refl);
    case 'R': return single(pm, node_Refl);
    case 'N': return _mkdem(pm, node_int, need_char() - 48, nullptr, nullptr, nullptr);
    default: break;
  }
  char word[TOKEN_SIZE];
  read_token(c, word);
  for (int i = 0; i < N_WORDS; i++) {
    if (std::strcmp(word, code_instr[i]) == 0) {
      return _mkdem(pm, node_instr, i, nullptr, nullptr, nullptr);
    }
  }
  return nullptr;
}

// One demonstration. Nesting in the input has no bound of its own: the
// depth of these calls is bounded by the count of _read_dem.
struct dem *read_dem(struct memory *pm) {
  int c;
  do {
    c = need_char();
  } while (c == '\0' || is_blank(c));
  switch (c) {
    case '.': end_run(0);
    case '-':
    case '_': return pair(pm, node_apsubst);
    case '~':
      if (LATER_BUILD) return pair(pm, node_apsubstr);
      break;
    case '/': {
      int k = need_char();
      enum node kind = k == '<' ? node_ltransym : k == '>' ? node_rtransym : node_transym;
      return pair(pm, kind);
    }
    case '%': return pair(pm, node_subst);
    case '#': return pair(pm, node_axiom);
    case '!': return single(pm, node_top);
    case '\\': return single(pm, node_lambda);
    case '^': {
      struct dem *x = _read_dem(pm);
      struct dem *y = _read_dem(pm);
      return vlambda(x, y);
    }
    case ':': {
      struct dem *d1 = _read_dem(pm);
      struct dem *d2 = _read_dem(pm);
      // A definition with a missing operand defines nothing.
      if (d1 != nullptr && d2 != nullptr) {
        d1->_value = d2;
        set_name(pm, d2, d1->_name);
      }
      return d2;
    }
    case '<': return lr(0, _read_dem(pm));
    case '>': return lr(1, _read_dem(pm));
    case '$': return red(_read_dem(pm));
    case '@': return reduc(_read_dem(pm), 1);
    case '`': {
      struct dem *kept = used;
      used = _read_dem(pm);
      struct dem *d2 = _read_dem(pm);
      used = kept;
      return d2;
    }
    case '?': return _mkdem(pm, node_read, 0, nullptr, nullptr, nullptr);
    case '&': return read_amp(pm);
    default: break;
  }
  if (c >= '0' && c <= '9') return _mkdem(pm, node_var, c - '0', nullptr, nullptr, nullptr);
  char token[TOKEN_SIZE];
  read_token(c, token);
  token[MAX_NAME] = '\0';  // a name keeps its first nine characters
  struct dem *d = _mkdem(pm, node_symbol, 0, token, nullptr, nullptr);
  return d->_value != nullptr ? d->_value : d;
}

}  // namespace

struct dem *_read_dem(struct memory *pm) {
  enter();
  struct dem *d = read_dem(pm);
  leave();
  return d;
}
