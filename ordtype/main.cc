#include "ordtype.h"

int main() {
  return ordtype_main();
}
