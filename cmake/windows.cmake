# The Windows program: a self-contained console program, its version
# resource, and the zip that carries it with its manual.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(detcomplejos PRIVATE ${PROJECT_BINARY_DIR}/version.rc)
# libstdc++, libgcc and winpthread inside: only Windows' own DLLs are needed.
target_link_options(detcomplejos PRIVATE -static)

# The manual pages as text Notepad opens: UTF-8 with its mark, CRLF lines.
find_program(GROFF groff REQUIRED)
set(manuals)
foreach(page detcomplejos.1:detcomplejos.txt es/detcomplejos.1:detcomplejos-es.txt)
  string(REPLACE ":" ";" page ${page})
  list(GET page 0 source)
  list(GET page 1 text)
  set(out ${PROJECT_BINARY_DIR}/${text})
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "{ printf '\\357\\273\\277'; ${GROFF} -k -man -Tutf8 -P-cbou \"$1\" | sed 's/$/\\r/'; } > \"$2\""
            sh ${PROJECT_SOURCE_DIR}/doc/${source} ${out}
    DEPENDS doc/${source} VERBATIM)
  list(APPEND manuals ${out})
endforeach()
add_custom_target(manuals ALL DEPENDS ${manuals})
add_dependencies(detcomplejos manuals)

install(TARGETS detcomplejos RUNTIME DESTINATION .)
install(FILES ${manuals} DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES README.md DESTINATION . RENAME README.txt)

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
