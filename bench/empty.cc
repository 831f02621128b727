// The trivial run for ordtype, which has no input to end it at once: a
// program that starts and ends, linked against the same libraries.
int main() {
  return 0;
}
