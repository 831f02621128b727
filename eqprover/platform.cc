// Platform layer: the wait for a key, the file-size signal, and the files a
// save writes (the only POSIX calls of the prover).
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "eqprover.h"

// Waits until the keyboard (the standard input, or a replay's input) has a
// character ready and leaves it there: a character already buffered counts
// as ready, and at the end of the input the wait ends at once, so a piped
// session never stops here.
void attendre_touche() {
  fflush(stdout);
  int c = getc(clavier);
  if (c != EOF) ungetc(c, clavier);
}

// A write past the file-size limit then fails like any other write instead
// of ending the program (a disposition, not a handler).  A standard stream
// that was closed gets a descriptor that refuses it (a write to a file open
// for reading fails, and so does a read from one open for writing), so that
// no file the prover opens takes its place and its failure is still seen.
void preparer_plateforme() {
  signal(SIGXFSZ, SIG_IGN);
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int g = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (g >= 0 && g != fd) {
      dup2(g, fd);
      close(g);
    }
  }
}

namespace {

// The save under way: the file it will replace and the one written beside
// it (empty when the list is written in place).
std::string cible;
std::string temporaire;

std::string dossier(const std::string &p) {
  size_t i = p.rfind('/');
  if (i == std::string::npos) return ".";
  return i == 0 ? "/" : p.substr(0, i);
}

std::string base(const std::string &p) {
  size_t i = p.rfind('/');
  return i == std::string::npos ? p : p.substr(i + 1);
}

// The file a save onto p writes: p itself, or the end of its chain of links,
// which need not exist yet.  False (errno ELOOP) for a chain that does not end.
bool resoudre(std::string *p) {
  constexpr int MAX_LIENS = 40;
  for (int i = 0;; i++) {
    struct stat st;
    if (lstat(p->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (i == MAX_LIENS) {
      errno = ELOOP;
      return false;
    }
    std::vector<char> lien(static_cast<size_t>(st.st_size) + 2);
    ssize_t n;
    while ((n = readlink(p->c_str(), lien.data(), lien.size())) >= 0 &&
           static_cast<size_t>(n) == lien.size())
      lien.resize(lien.size() * 2);
    if (n < 0) return true;  // gone meanwhile: the plain open will tell
    std::string vers(lien.data(), static_cast<size_t>(n));
    if (vers.empty() || vers[0] != '/') {
      std::string d = dossier(*p);
      if (p->find('/') != std::string::npos) vers = (d == "/" ? "/" : d + "/") + vers;
    }
    *p = vers;
  }
}

// Creates a new file beside cible with a name no file has, never through a
// link, with the given mode from the start; -1 when none can be made.
int creer_temporaire(mode_t mode) {
  constexpr char LETTRES[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string d = dossier(cible), b = base(cible);
  static unsigned long compte;
  for (int essai = 0; essai < 100; essai++) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    unsigned long x = static_cast<unsigned long>(ts.tv_nsec) ^
                      (static_cast<unsigned long>(getpid()) << 20) ^ (++compte * 0x9E3779B1UL);
    std::string nom =
        (cible.find('/') == std::string::npos ? "" : (d == "/" ? "/" : d + "/")) + "." + b + ".";
    for (int i = 0; i < 6; i++, x /= 62) nom += LETTRES[x % 62];
    int fd = open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporaire = nom;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Whether a file in this folder can be replaced by a renamed one: in a
// sticky folder only the owner of the file or of the folder may do it.
bool remplacable(const struct stat &fichier) {
  struct stat d;
  if (stat(dossier(cible).c_str(), &d) != 0) return false;
  if (!(d.st_mode & S_ISVTX)) return true;
  uid_t moi = geteuid();
  return moi == 0 || moi == fichier.st_uid || moi == d.st_uid;
}

// A temporary file for an existing regular file, with its mode, owner and
// group; -1 when it has to be written in place.  A file whose owner or
// group this process may not give (another's file that the user may write,
// a group the user is not in) is written in place too, so that it stays
// theirs, as a plain save leaves it.
int temporaire_pour(const struct stat &st) {
  if (st.st_nlink > 1 || !remplacable(st)) return -1;
  int fd = creer_temporaire(st.st_mode & 0777);
  if (fd < 0) return -1;
  // The mode is set after the owner, as fchown may clear the set-id bits;
  // if that fails it stays the narrower one of creation.
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    close(fd);
    unlink(temporaire.c_str());
    return -1;
  }
  static_cast<void>(fchmod(fd, st.st_mode & 07777));
  return fd;
}

}  // namespace

// A save writes beside the file it replaces and renames its file over it
// once the whole list is written, as careful editors do.  A link is not
// replaced: the file it names is (created if it does not exist yet).  The
// list is written straight into NAME, as a plain open would, where it
// cannot be replaced that way: not a regular file, a file of several hard
// links, a folder where no new file can be made, a sticky folder where the
// file is another's, a file whose owner or group could not be kept.
// Whatever a plain open of NAME would refuse is refused with the same errno.
FILE *ouvrir_sauvegarde(const char *nom) {
  cible = nom;
  temporaire.clear();
  if (!resoudre(&cible)) return nullptr;
  int fd = -1;
  struct stat st;
  if (stat(cible.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      int essai = open(cible.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (essai < 0) return nullptr;  // NAME may not be written
      close(essai);
      fd = temporaire_pour(st);
    }
  } else if (errno == ENOENT) {
    fd = creer_temporaire(0666);  // the umask applies, as to any new file
  }
  if (fd < 0) {
    temporaire.clear();
    return fopen(nom, "w");
  }
  FILE *f = fdopen(fd, "w");
  if (!f) {
    int e = errno;
    close(fd);
    unlink(temporaire.c_str());
    temporaire.clear();
    errno = e;
  }
  return f;
}

bool fermer_sauvegarde(FILE *f) {
  bool ok = !ferror(f);
  ok = fflush(f) == 0 && ok;
  if (!temporaire.empty()) ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (temporaire.empty()) return ok;
  if (ok) ok = rename(temporaire.c_str(), cible.c_str()) == 0;
  if (!ok) unlink(temporaire.c_str());
  temporaire.clear();
  return ok;
}
