// Mesa's software driver keeps a few allocations to the end of the process; they are not
// the app's. LeakSanitizer reads this list when the sanitized test binary starts.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n";
}
