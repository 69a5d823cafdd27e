// Mesa's software driver keeps a few allocations to the end of the process; they are not
// ours. LeakSanitizer reads this list when a sanitized binary starts: the game, the tests
// and the benchmarks all link the app's objects, so they share it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n";
}
