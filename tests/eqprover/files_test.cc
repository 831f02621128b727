// Unit tests of the save: the list replaced whole, its permissions and links
// kept.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"

namespace {

// Runs the command loop on text until its end.
void commandes(const char *texte) {
  FILE *f = fmemopen(const_cast<char *>(texte), strlen(texte), "r");
  entree = f;
  test1();
  if (entree == f) fclose(f);
  entree = stdin;
}

std::string contenu(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save replaces the old list only once the new one is whole, and keeps
// the old file's permissions.
TEST_F(Prover, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("eqp-save-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path list = dir / "list";
  std::ofstream(list) << "earlier\n";
  fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write);
  std::string cmd = "d 1 A = x x\ns " + list.string() + "\n";
  std::string s = ecrit([&] { commandes(cmd.c_str()); });
  EXPECT_EQ(contenu(list), std::string("d 1: A = x x -> x\0 = x\0.\n\n", 26));
  EXPECT_EQ(fs::status(list).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(dir / "list.tmp"));
  // through a link, the list it names is replaced and the link stays
  fs::create_symlink(list, dir / "link");
  cmd = "d 2 A = y y\ns " + (dir / "link").string() + "\n";
  s = ecrit([&] { commandes(cmd.c_str()); });
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(contenu(list).substr(25, 5), "d 2: ");
  fs::remove_all(dir);
}

}  // namespace
