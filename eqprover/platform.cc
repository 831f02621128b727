// Platform layer: the wait for a key, the file-size signal, the files a
// save writes with the signals it holds, and the stack of the command loop
// (the only POSIX calls of the prover).
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#if __has_include(<sys/xattr.h>) && !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#define EQP_XATTR 1
#endif

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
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

// The same name for the signal handler, which may not touch a string, and
// the signals it serves: an interrupted save removes its new file.
char partiel[PATH_MAX + 16];
constexpr int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int N_INTERRUPTIONS = 3;

// Holds the interruptions back while the new file's name and the file
// itself are made, renamed or removed together.
class sans_interruption {
 public:
  sans_interruption() {
    sigset_t bloques;
    sigemptyset(&bloques);
    for (int sig : INTERRUPTIONS) sigaddset(&bloques, sig);
    sigprocmask(SIG_BLOCK, &bloques, &avant_);
  }
  ~sans_interruption() {
    int e = errno;  // the failure of what it guarded is still to be told
    sigprocmask(SIG_SETMASK, &avant_, nullptr);
    errno = e;
  }
  sans_interruption(const sans_interruption &) = delete;
  sans_interruption &operator=(const sans_interruption &) = delete;

 private:
  sigset_t avant_;
};

void retenir(const std::string &nom) {
  temporaire = nom;
  partiel[0] = '\0';
  if (nom.size() < sizeof partiel) memcpy(partiel, nom.c_str(), nom.size() + 1);
}

void oublier() {
  temporaire.clear();
  partiel[0] = '\0';
}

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
    // "." and ".XXXXXX" around the name: a name near the longest one a
    // folder holds is cut so that the new file's name still fits.
    std::string nom = (cible.find('/') == std::string::npos ? "" : (d == "/" ? "/" : d + "/")) +
                      "." + b.substr(0, NAME_MAX - 8) + ".";
    for (int i = 0; i < 6; i++, x /= 62) nom += LETTRES[x % 62];
    sans_interruption garde;
    int fd = open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      retenir(nom);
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

#ifdef EQP_XATTR
// The names of a file's extended attributes, NUL-separated, from a path or
// (path null) a descriptor; false (errno set) when they cannot be read.  A
// file system without them has none.
bool noms_attributs(const char *chemin, int fd, std::vector<char> *noms) {
  for (;;) {
    ssize_t n = chemin ? listxattr(chemin, nullptr, 0) : flistxattr(fd, nullptr, 0);
    if (n < 0 && (errno == ENOTSUP || errno == ENOSYS)) n = 0;
    if (n < 0) return false;
    noms->resize(static_cast<size_t>(n));
    if (n == 0) return true;
    n = chemin ? listxattr(chemin, noms->data(), noms->size())
               : flistxattr(fd, noms->data(), noms->size());
    if (n >= 0) {
      noms->resize(static_cast<size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: ask again
  }
}

bool parmi(const std::vector<char> &noms, const char *nom) {
  for (size_t i = 0; i < noms.size(); i += strlen(noms.data() + i) + 1)
    if (strcmp(noms.data() + i, nom) == 0) return true;
  return false;
}

// Gives the new file fd exactly the extended attributes of the old one (its
// ACL is one): each copied, and each that the folder's default ACL or the
// system gave the new file but the old one lacks removed.  False when any
// of them could not be copied or removed.
bool copier_attributs(int fd) {
  std::vector<char> anciens, nouveaux, valeur;
  if (!noms_attributs(cible.c_str(), -1, &anciens)) return false;
  for (size_t i = 0; i < anciens.size(); i += strlen(anciens.data() + i) + 1) {
    const char *nom = anciens.data() + i;
    ssize_t n;
    for (;;) {
      n = getxattr(cible.c_str(), nom, nullptr, 0);
      if (n < 0) return false;
      valeur.resize(static_cast<size_t>(n) + 1);
      n = getxattr(cible.c_str(), nom, valeur.data(), valeur.size());
      if (n >= 0 || errno != ERANGE) break;
    }
    if (n < 0 || fsetxattr(fd, nom, valeur.data(), static_cast<size_t>(n), 0) != 0) return false;
  }
  if (!noms_attributs(nullptr, fd, &nouveaux)) return false;
  for (size_t i = 0; i < nouveaux.size(); i += strlen(nouveaux.data() + i) + 1) {
    const char *nom = nouveaux.data() + i;
    if (!parmi(anciens, nom) && fremovexattr(fd, nom) != 0) return false;
  }
  return true;
}
#else
bool copier_attributs(int) {
  return true;
}
#endif

// What a save onto an existing file writes: a new file beside it, or the
// file itself.
constexpr int EN_PLACE = -1;
constexpr int REFUS = -2;  // errno set

// Whether a new file that could not be made is a reason to write in place:
// the folder refuses new files to this user, or is on a read-only file
// system (where the old file itself is refused as well).  Any other
// failure (no space, no inode, a quota, a name too long, a failing disk)
// refuses the save, so that the old list is never cut short by a write
// that will fail the same way.
bool refus_du_dossier(int e) {
  return e == EACCES || e == EPERM || e == EROFS;
}

void abandonner(int fd) {
  close(fd);
  sans_interruption garde;
  unlink(temporaire.c_str());
  oublier();
}

// A temporary file for an existing regular file, with its mode, owner,
// group and extended attributes; EN_PLACE when it has to be written in
// place, REFUS when no new file can be made.  A file whose owner, group or
// attributes this process may not give (another's file that the user may
// write, a group the user is not in, an attribute that only the system
// sets) is written in place too, so that it stays as it was, as a plain
// save leaves it.
int temporaire_pour(const struct stat &st) {
  if (st.st_nlink > 1 || !remplacable(st)) return EN_PLACE;
  int fd = creer_temporaire(st.st_mode & 0777);
  if (fd < 0) return refus_du_dossier(errno) ? EN_PLACE : REFUS;
  // The owner first, as fchown may clear the set-id bits; the mode last,
  // as the ACL copied sets the group bits to its mask, which they already
  // are.  If fchmod fails the mode stays the narrower one of creation.
  if (fchown(fd, st.st_uid, st.st_gid) != 0 || !copier_attributs(fd)) {
    abandonner(fd);
    return EN_PLACE;
  }
  static_cast<void>(fchmod(fd, st.st_mode & 07777));
  return fd;
}

// While a save writes, a broken pipe is a failed write like any other (a
// named pipe whose reader has gone must not end the session), and Ctrl-C,
// SIGTERM or SIGHUP first remove the new file, then end the program as
// they would have (a signal the program ignores stays ignored).  The
// dispositions the program had are restored after the save.
struct sigaction pipe_avant;
struct sigaction interruption_avant[N_INTERRUPTIONS];

void interrompre(int sig) {
  if (partiel[0] != '\0') unlink(partiel);
  for (int i = 0; i < N_INTERRUPTIONS; i++)
    if (INTERRUPTIONS[i] == sig) sigaction(sig, &interruption_avant[i], nullptr);
  raise(sig);  // held back until this returns, then as before the save
}

bool ignore(const struct sigaction &a) {
  return !(a.sa_flags & SA_SIGINFO) && a.sa_handler == SIG_IGN;
}

void proteger() {
  struct sigaction a = {};
  a.sa_handler = SIG_IGN;
  sigemptyset(&a.sa_mask);
  sigaction(SIGPIPE, &a, &pipe_avant);
  a.sa_handler = interrompre;
  a.sa_flags = SA_RESTART;
  for (int sig : INTERRUPTIONS) sigaddset(&a.sa_mask, sig);
  for (int i = 0; i < N_INTERRUPTIONS; i++) {
    sigaction(INTERRUPTIONS[i], nullptr, &interruption_avant[i]);
    if (!ignore(interruption_avant[i])) sigaction(INTERRUPTIONS[i], &a, nullptr);
  }
}

void liberer() {
  sigaction(SIGPIPE, &pipe_avant, nullptr);
  for (int i = 0; i < N_INTERRUPTIONS; i++)
    sigaction(INTERRUPTIONS[i], &interruption_avant[i], nullptr);
}

// A save writes beside the file it replaces and renames its file over it
// once the whole list is written, as careful editors do.  A link is not
// replaced: the file it names is (created if it does not exist yet).  The
// list is written straight into NAME, as a plain open would, where it
// cannot be replaced that way: not a regular file, a file of several hard
// links, a folder where this user may make no new file, a sticky folder
// where the file is another's, a file whose owner, group or attributes
// could not be kept.  Whatever a plain open of NAME would refuse is refused
// with the same errno, and so is a new file that cannot be made for any
// other reason than permission (see refus_du_dossier).
FILE *ouvrir(const char *nom) {
  cible = nom;
  oublier();
  if (!resoudre(&cible)) return nullptr;
  int fd = EN_PLACE;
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
    if (fd < 0) fd = refus_du_dossier(errno) ? EN_PLACE : REFUS;
  }
  if (fd == REFUS) return nullptr;
  if (fd == EN_PLACE) return fopen(nom, "w");
  FILE *f = fdopen(fd, "w");
  if (!f) {
    int e = errno;
    abandonner(fd);
    errno = e;
  }
  return f;
}

bool fermer(FILE *f) {
  bool ok = !ferror(f);
  ok = fflush(f) == 0 && ok;
  if (!temporaire.empty()) ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (temporaire.empty()) return ok;
  sans_interruption garde;
  if (ok) ok = rename(temporaire.c_str(), cible.c_str()) == 0;
  if (!ok) unlink(temporaire.c_str());
  oublier();
  return ok;
}

}  // namespace

FILE *ouvrir_sauvegarde(const char *nom) {
  proteger();
  FILE *f = ouvrir(nom);
  if (!f) {
    int e = errno;
    liberer();
    errno = e;
  }
  return f;
}

bool fermer_sauvegarde(FILE *f) {
  bool ok = fermer(f);
  liberer();
  return ok;
}

// The stack of the command loop: the readers and the engine nest up to
// MAX_IMBRICATION levels, a few hundred bytes each (several times that in a
// sanitizer build), far past the 8 MB a system gives a program.  The stack
// is reserved, not used: its pages are taken only as deep as a run goes.
#ifndef __EMSCRIPTEN__
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t PILE_MO = 2048;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t PILE_MO = 2048;
#else
constexpr size_t PILE_MO = 512;
#endif
#else
constexpr size_t PILE_MO = 512;
#endif

struct travail {
  void (*corps)();
};

void *lancer(void *t) {
  static_cast<travail *>(t)->corps();
  return nullptr;
}

}  // namespace
#endif

int limite_imbrication = MAX_IMBRICATION;

void sur_grande_pile(void (*corps)()) {
#ifdef __EMSCRIPTEN__
  corps();
#else
  // Under a limit on the address space the whole stack may be refused: a
  // smaller one is taken, and the bounds shrink with it, down to what the
  // 8 MB of an ordinary program's stack hold.
  pthread_t fil;
  travail t{corps};
  int e = EAGAIN;
  size_t mo = PILE_MO;
  for (; e != 0 && mo >= 16; mo /= 2) {
    pthread_attr_t attr;
    e = pthread_attr_init(&attr);
    if (e != 0) break;
    e = pthread_attr_setstacksize(&attr, mo << 20);
    if (e == 0) e = pthread_create(&fil, &attr, lancer, &t);
    pthread_attr_destroy(&attr);
    if (e == 0) limite_imbrication = static_cast<int>(MAX_IMBRICATION * (mo / double(PILE_MO)));
  }
  if (e != 0) {
    limite_imbrication = static_cast<int>(MAX_IMBRICATION * (4.0 / double(PILE_MO)));
    corps();
    return;
  }
  // Signals sent to the process go to the session's thread alone, where a
  // save holds them back or cleans up before it ends as the signal would.
  sigset_t tous, avant;
  sigfillset(&tous);
  pthread_sigmask(SIG_BLOCK, &tous, &avant);
  pthread_join(fil, nullptr);
  pthread_sigmask(SIG_SETMASK, &avant, nullptr);
#endif
}
