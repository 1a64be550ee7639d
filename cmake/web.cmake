# The web build (emcmake cmake): the calculator as a module for node and for
# the page, and the static site in build-web/site: the page, the program's
# .js and .wasm, and the terminal widget copied from web/node_modules.
#
# Keys are waited for without blocking the page (Asyncify, the read of a key
# byte its one asynchronous call), with JavaScript's exceptions: this
# binaryen's Asyncify does not take wasm's own. Asyncify instruments every
# function that may be on the stack at that read, counting every call
# through a pointer; src/console/web/not-waiting.txt names the C and C++ libraries'
# functions whose calls through a pointer reach only the libraries' own
# functions or the web side's stream callbacks, none of which reads a key.
# The web side's entry, which ends by exit(), calls the shell's run.
target_sources(detcomplejos PRIVATE src/console/web/main.cpp)
set_target_properties(detcomplejos PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/console/web/pre.js;${CMAKE_CURRENT_SOURCE_DIR}/src/console/web/not-waiting.txt")
# The files the program writes are the host's (platform::open_for_writing):
# no file system of emscripten's own. The smaller allocator serves a
# calculator's few and small blocks.
target_link_options(detcomplejos PRIVATE
  --pre-js=${CMAKE_CURRENT_SOURCE_DIR}/src/console/web/pre.js
  -sMODULARIZE=1 -sEXPORT_NAME=createDetcomplejos -sENVIRONMENT=web,node
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY_REMOVE=@${CMAKE_CURRENT_SOURCE_DIR}/src/console/web/not-waiting.txt
  -sINCOMING_MODULE_JS_API=[arguments,host,environment,preRun,onExit,instantiateWasm,print,printErr]
  -sFILESYSTEM=0 -sMALLOC=emmalloc)

# The program under node, with the native program's interface: build-web/detcomplejos.
find_program(NODE node REQUIRED)
configure_file(src/console/web/node-main.js ${CMAKE_BINARY_DIR}/node-main.js COPYONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/detcomplejos
  CONTENT "#!/bin/sh\nexec '${NODE}' '${CMAKE_BINARY_DIR}/node-main.js' \"$@\"\n" @ONLY)
file(CHMOD ${CMAKE_BINARY_DIR}/detcomplejos PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# emcc finds Debian's acorn only on node's path of Debian's packages.
set_property(TARGET detcomplejos PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# The site: the page, and the terminal widget from the npm packages of web/
# (tools/install-packages web installs them by web/package-lock.json).
set(widget ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules/@xterm)
if(NOT EXISTS ${widget}/xterm/lib/xterm.js OR NOT EXISTS ${widget}/addon-fit/lib/addon-fit.js)
  message(FATAL_ERROR "the terminal widget is missing: run tools/install-packages web")
endif()
set(site_files)
foreach(file web/index.html web/page.js web/page.css web/sw.js web/manifest.webmanifest web/icon.svg
             web/node_modules/@xterm/xterm/lib/xterm.js
             web/node_modules/@xterm/xterm/css/xterm.css web/node_modules/@xterm/addon-fit/lib/addon-fit.js)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${CMAKE_BINARY_DIR}/site/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND site_files ${CMAKE_BINARY_DIR}/site/${name})
endforeach()
add_custom_target(site ALL DEPENDS ${site_files})
