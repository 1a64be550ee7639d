# The Windows program: a self-contained console program, its version
# resource, and the zip that carries it with its manual.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(detcomplejos PRIVATE ${PROJECT_BINARY_DIR}/version.rc)
# libstdc++, libgcc and winpthread inside: only Windows' own DLLs are needed.
target_link_options(detcomplejos PRIVATE -static)

# The texts of the zip as Notepad opens them: UTF-8 with its mark (where
# they are not ASCII), CRLF lines. The manual pages name the zip's files.
find_program(GROFF groff REQUIRED)
set(texts)
# Makes `text` in the build tree from the UTF-8 lines that `command` (a
# shell command on "$1", the file `source`) writes.
function(windows_text source text command)
  set(out ${PROJECT_BINARY_DIR}/${text})
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "{ ${command}; } | sed 's/$/\\r/' > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source} ${out}
    DEPENDS ${source} VERBATIM)
  set(texts ${texts} ${out} PARENT_SCOPE)
endfunction()
set(mark "printf '\\357\\273\\277'")
set(manual "${GROFF} -k -man -Tutf8 -P-cbou -rwindows=1 \"$1\"")
windows_text(doc/detcomplejos.1 detcomplejos.txt "${mark}; ${manual}")
windows_text(doc/es/detcomplejos.1 detcomplejos-es.txt "${mark}; ${manual}")
windows_text(doc/windows-readme.txt README.txt "${mark}; cat \"$1\"")
windows_text(LICENSE LICENSE.txt "cat \"$1\"")
add_custom_target(windows_texts ALL DEPENDS ${texts})
add_dependencies(detcomplejos windows_texts)

install(TARGETS detcomplejos RUNTIME DESTINATION .)
install(FILES ${texts} DESTINATION .)

# `cpack -G ZIP` in the build tree: detcomplejos-1.0.0-win64.zip.
set(CPACK_PACKAGE_NAME detcomplejos)
set(CPACK_PACKAGE_VENDOR detcomplejos)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)

# A test helper, run under wine by the Windows tests; not installed.
add_executable(console_probe EXCLUDE_FROM_ALL tests/windows/console_probe.cpp)
target_link_options(console_probe PRIVATE -static -municode)
