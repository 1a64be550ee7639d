# The two builds the suite runs in, shared by tests/run and tests/soak:
# an optimised Release build and a sanitizer build, both with -Werror.
# Source it from the repository's root.

jobs=$(nproc)
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# Configures and builds the optimised tests in build-test.
build_optimised() {
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DDETCOMPLEJOS_WERROR=ON -DDETCOMPLEJOS_TESTS=ON >/dev/null
  cmake --build build-test -j "$jobs"
}

# Configures and builds the tests under ASan and UBSan in build-sanitize.
build_sanitized() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDETCOMPLEJOS_SANITIZE=ON -DDETCOMPLEJOS_WERROR=ON \
    -DDETCOMPLEJOS_TESTS=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
}
