# The browser build: Emscripten (Debian's 3.1.6) turns the engine, the game and
# the unit tests into WebAssembly. Configure with `emcmake cmake`; the Makefile's
# `web` and `web-test` targets do that. Native builds skip this file.
if(NOT EMSCRIPTEN)
  return()
endif()

# --- Toolchain ----------------------------------------------------------------------
# emcc's JavaScript optimizer needs the acorn module, which Debian ships in its
# own node module folder; every link of this tree runs with NODE_PATH set there,
# so the tree builds the same from the Makefile or a bare `cmake --build`.
find_path(LANEWAY_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT LANEWAY_NODE_MODULES)
  message(FATAL_ERROR "Web build: the acorn node module is missing (Debian package node-acorn); run tools/deps.sh web")
endif()
# Closure Compiler (npm, pinned in package.json to the release this Emscripten
# was made with) minifies the page's script in Release links: 25 KB gzip to 16.
find_program(LANEWAY_CLOSURE google-closure-compiler PATHS ${CMAKE_SOURCE_DIR}/node_modules/.bin
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(LANEWAY_CLOSURE)
  set(LANEWAY_LINK_ENV EM_CLOSURE_COMPILER=${LANEWAY_CLOSURE})
else()
  message(WARNING "Web build: no Closure Compiler in node_modules (npm ci; tools/deps.sh web): the script is left larger")
endif()
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${LANEWAY_NODE_MODULES} ${LANEWAY_LINK_ENV}")

# --- Compiler ---------------------------------------------------------------------
# CMAKE_CXX_FLAGS is read when the build files are written, so this reaches the
# targets defined before this file too. Clang 14 takes C++20 coroutines from
# <experimental/coroutine> (see core/Coroutine.h) and warns that it will stop.
string(APPEND CMAKE_CXX_FLAGS " -Wno-deprecated-experimental-coroutine")
# WebAssembly features past the first version that every browser with WebGL 2
# has (Safari 15, Chrome 75, Firefox 79): float-to-integer conversions that
# saturate instead of trapping (otherwise each conversion carries its own range
# checks), sign extension, and bulk memory (memcpy and memset as one
# instruction). Smaller code, and no slower.
set(LANEWAY_WEB_FEATURES "-mnontrapping-fptoint -msign-ext -mbulk-memory")
string(APPEND CMAKE_CXX_FLAGS " ${LANEWAY_WEB_FEATURES}")
string(APPEND CMAKE_C_FLAGS " ${LANEWAY_WEB_FEATURES}")
# The same clang crashes splitting some coroutines at -O2 and -O3 (a sequence
# that awaits different kinds of wait in the two branches of an if). -Os does
# not, and gives the smaller download anyway, so optimised web builds use it.
foreach(config RELEASE RELWITHDEBINFO)
  string(REGEX REPLACE "-O[23]" "-Os" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  string(REGEX REPLACE "-O[23]" "-Os" CMAKE_C_FLAGS_${config} "${CMAKE_C_FLAGS_${config}}")
endforeach()
# Link-time optimisation in Release builds (the page `make web` makes): the
# linker inlines and drops across files, for a smaller download at the price of
# slower links. These flags reach the link lines as well as the compiles.
option(LANEWAY_WEB_LTO "Link-time optimisation for Release web builds" ON)
if(LANEWAY_WEB_LTO)
  string(APPEND CMAKE_CXX_FLAGS_RELEASE " -flto")
  string(APPEND CMAKE_C_FLAGS_RELEASE " -flto")
endif()

# Exceptions stay off, as Emscripten has them by default: catching them costs a
# call through JavaScript for every call that might throw, in every function
# that has a destructor to run. The engine reports bad data with return values.
# The engine, the game and the page's entry point are compiled without them
# altogether: nlohmann-json then ends the program where it would throw (as an
# uncaught throw does anyway) instead of building the exception and its
# message at every site that could throw. The unit tests keep them (GoogleTest
# uses them).
target_compile_options(lw_platform PRIVATE -fno-exceptions)
if(TARGET lw_game)
  get_target_property(lw_game_type lw_game TYPE)
  if(NOT lw_game_type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(lw_game PRIVATE -fno-exceptions)
  endif()
endif()
target_compile_options(laneway PRIVATE -fno-exceptions)

# --- Header-only libraries ----------------------------------------------------
# GLM, nlohmann-json and stb come from Debian's packages. The web compiler must
# not see /usr/include itself (host libc headers would shadow Emscripten's), so
# it gets a folder holding links to just those three header folders.
set(LANEWAY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${LANEWAY_WEB_INCLUDE})
foreach(probe glm/glm.hpp nlohmann/json.hpp stb/stb_truetype.h)
  get_filename_component(folder ${probe} DIRECTORY)
  string(MAKE_C_IDENTIFIER "LANEWAY_HEADERS_${folder}" var)
  find_path(${var} ${probe} PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "Web build: ${probe} not found; run tools/deps.sh web")
  endif()
  if(NOT EXISTS ${LANEWAY_WEB_INCLUDE}/${folder})
    file(CREATE_LINK ${${var}}/${folder} ${LANEWAY_WEB_INCLUDE}/${folder} SYMBOLIC)
  endif()
endforeach()
target_include_directories(lw_platform SYSTEM PUBLIC ${LANEWAY_WEB_INCLUDE})
# The page reads its content compiled: parseJson leaves the text parser to the
# programs that allow it (core/JsonText.h).
target_compile_definitions(lw_platform PRIVATE LANEWAY_COMPILED_CONTENT=1)

# --- Engine: the web backend --------------------------------------------------
file(GLOB LANEWAY_WEB_BACKEND CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/*.cpp)
target_sources(lw_platform PRIVATE ${LANEWAY_WEB_BACKEND})
# The same OpenGL ES 3 renderer as the desktop, on WebGL2.
file(GLOB LANEWAY_GL_RENDERER CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/gl/*.cpp)
target_sources(lw_platform PRIVATE ${LANEWAY_GL_RENDERER})
target_compile_definitions(lw_platform PUBLIC LANEWAY_HAS_GL=1)

# --- The game page --------------------------------------------------------------
# The site: index.html (our shell, holding the game's script and the content
# bundle as one pack, Content::openPack, with the wasm's size written in for
# the loading bar), laneway.wasm, which the page fetches, and what comes after
# the first frame (manifest, icons, sw.js). The link's laneway.js and the pack
# are made in page/ and go into index.html (tools/web-page.mjs).
set(LANEWAY_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder that receives the page, its code and its data")
set(LANEWAY_WEB_PARTS_DIR ${CMAKE_BINARY_DIR}/page)
find_program(LANEWAY_NODE NAMES node nodejs REQUIRED)

# The page's memory: it starts at 16 MB (the menu's heap tops out at 13 MB)
# and grows 2 MB at a time, so the WebAssembly memory follows the heap's
# high-water mark (by default it would grow by a fifth each time: 16, 19.25,
# 23.1, 27.75, 33.3 MB, up to 5 MB more than the heap needs). Past 256 MB
# something is wrong: the game stops there, and a failed allocation ends the
# program (the page says it ran out of memory, web/index.html) instead of
# handing out a null pointer that a -fno-exceptions `new` would return.
set(LANEWAY_WEB_MEMORY -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sMEMORY_GROWTH_LINEAR_STEP=2MB
  -sMAXIMUM_MEMORY=256MB -sABORTING_MALLOC=1)
get_target_property(laneway_sources laneway SOURCES)
list(FILTER laneway_sources EXCLUDE REGEX "/src/app/main\\.cpp$")
set_property(TARGET laneway PROPERTY SOURCES ${laneway_sources})
set_target_properties(laneway PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LANEWAY_WEB_PARTS_DIR})
# -Oz at the link (wasm-opt and the JavaScript optimizer): 5 KB less gzip than
# -Os for the same objects. The code itself stays -Os (see above).
# emmalloc: a smaller allocator than the default dlmalloc (3 KB gzip); the game
# allocates mostly at load time, where its speed does not show.
# FILESYSTEM=0: the game reads its content from the pack in memory and keeps
# its progress in localStorage, so the script goes without Emscripten's
# virtual file system (printing to the console still works).
# Closure (Release only, when found): every name the script shares with the
# page is either quoted or in closure-externs.js.
if(LANEWAY_CLOSURE)
  target_link_options(laneway PRIVATE
    "$<$<CONFIG:Release>:SHELL:--closure 1 --closure-args=--externs=${CMAKE_SOURCE_DIR}/src/platform/backends/web/closure-externs.js>")
  set_property(TARGET laneway APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/closure-externs.js)
endif()
# The rest trims the script to what the page and the game use, each measured:
# --converge repeats wasm-opt's passes while they still shrink the code (1 KB
# gzip); the page sets only these Module properties; browsers with WebGL 2
# need no fallbacks for older ones (TextDecoder, the version checks); the
# renderer asks for no WebGL extensions and reads no GL error state (together
# 1 KB gzip of script).
target_link_options(laneway PRIVATE
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Oz>
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-sBINARYEN_EXTRA_PASSES=--converge>
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sINCOMING_MODULE_JS_API=canvas,print,printErr,instantiateWasm,onAbort
  -sTEXTDECODER=2 -sMIN_CHROME_VERSION=75 -sMIN_FIREFOX_VERSION=79 -sMIN_SAFARI_VERSION=150000
  -sSUPPORT_ERRNO=0 -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_POOL_TEMP_BUFFERS=0 -sGL_TRACK_ERRORS=0
  -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
  ${LANEWAY_WEB_MEMORY})

# The pack holds the content compiled: every .json of the bundle in the binary
# form (core/BinaryJson.h) that the page decodes without a JSON text parser,
# strtod or printf; the native and headless builds read the text. The compiler
# is a native program, built here with the host's compiler from the same
# sources as the native tree's content-compile (LANEWAY_CONTENT_COMPILE_SOURCES).
find_program(LANEWAY_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(LANEWAY_CONTENT_COMPILE ${CMAKE_BINARY_DIR}/host/content-compile)
file(GLOB LANEWAY_CONTENT_COMPILE_HEADERS ${CMAKE_SOURCE_DIR}/src/platform/core/BinaryJson.h
  ${CMAKE_SOURCE_DIR}/src/platform/core/JsonText.h ${CMAKE_SOURCE_DIR}/src/platform/core/Decimal.h
  ${CMAKE_SOURCE_DIR}/src/platform/core/Content.h)
add_custom_command(OUTPUT ${LANEWAY_CONTENT_COMPILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${LANEWAY_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR}/src ${LANEWAY_CONTENT_COMPILE_SOURCES}
          -o ${LANEWAY_CONTENT_COMPILE}
  DEPENDS ${LANEWAY_CONTENT_COMPILE_SOURCES} ${LANEWAY_CONTENT_COMPILE_HEADERS}
  COMMENT "Building the content compiler (host)")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content-compiled/.stamp
  COMMAND ${LANEWAY_CONTENT_COMPILE} ${CMAKE_BINARY_DIR}/content ${CMAKE_BINARY_DIR}/content-compiled
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content-compiled/.stamp
  DEPENDS ${CMAKE_BINARY_DIR}/content/.stamp ${LANEWAY_CONTENT_COMPILE}
  COMMENT "Compiling the content bundle")
set(LANEWAY_WEB_DATA ${LANEWAY_WEB_PARTS_DIR}/laneway.data)
add_custom_command(OUTPUT ${LANEWAY_WEB_DATA}
  COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tools/web-pack.mjs ${CMAKE_BINARY_DIR}/content-compiled ${LANEWAY_WEB_DATA}
  DEPENDS ${CMAKE_BINARY_DIR}/content-compiled/.stamp ${CMAKE_SOURCE_DIR}/tools/web-pack.mjs
  COMMENT "Packing the content bundle")
add_custom_target(web_data ALL DEPENDS ${LANEWAY_WEB_DATA})
add_dependencies(web_data content_bundle)

file(GLOB LANEWAY_WEB_SHELL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# index.html and sw.js are templates: the site's copies are written last, below.
list(FILTER LANEWAY_WEB_SHELL_FILES EXCLUDE REGEX "\\.md$|/sw\\.js$|/index\\.html$")
set(shell_outputs)
foreach(f ${LANEWAY_WEB_SHELL_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${LANEWAY_WEB_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${LANEWAY_WEB_SITE_DIR}/${name}
    DEPENDS ${f})
  list(APPEND shell_outputs ${LANEWAY_WEB_SITE_DIR}/${name})
endforeach()
# Home-screen icons (the manifest's and Apple's touch icon), drawn at build time.
set(LANEWAY_WEB_ICONS)
foreach(size 180 192 512)
  list(APPEND LANEWAY_WEB_ICONS ${LANEWAY_WEB_SITE_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${LANEWAY_WEB_ICONS}
  COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tools/web-icons.mjs ${LANEWAY_WEB_SITE_DIR} 180 192 512
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web-icons.mjs
  COMMENT "Drawing the home-screen icons")
list(APPEND shell_outputs ${LANEWAY_WEB_ICONS})
add_custom_target(web_shell ALL DEPENDS ${shell_outputs})
add_dependencies(laneway web_shell web_data)

# The page, with the script and the pack inside it and the wasm's size for its
# loading bar; the wasm beside it. A site of an older build had the script and
# the pack as files of their own: they go, or the service worker would keep them.
add_custom_command(OUTPUT ${LANEWAY_WEB_SITE_DIR}/index.html ${LANEWAY_WEB_SITE_DIR}/laneway.wasm
  COMMAND ${CMAKE_COMMAND} -E rm -f ${LANEWAY_WEB_SITE_DIR}/laneway.js ${LANEWAY_WEB_SITE_DIR}/laneway.data
  COMMAND ${CMAKE_COMMAND} -E copy ${LANEWAY_WEB_PARTS_DIR}/laneway.wasm ${LANEWAY_WEB_SITE_DIR}/laneway.wasm
  COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tools/web-page.mjs ${CMAKE_SOURCE_DIR}/web/index.html
          ${LANEWAY_WEB_SITE_DIR}/index.html ${LANEWAY_WEB_SITE_DIR}/laneway.wasm
          ${LANEWAY_WEB_PARTS_DIR}/laneway.js ${LANEWAY_WEB_DATA}
  DEPENDS laneway ${LANEWAY_WEB_DATA} ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/tools/web-page.mjs
  COMMENT "Writing the page")
# The service worker that keeps the game for offline play, stamped with a hash
# of every file of the site (a new build, a new cache). `web_site` is the whole
# page: `make web` builds it.
add_custom_command(OUTPUT ${LANEWAY_WEB_SITE_DIR}/sw.js
  COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tools/web-offline.mjs ${LANEWAY_WEB_SITE_DIR} ${CMAKE_SOURCE_DIR}/web/sw.js
  DEPENDS laneway ${shell_outputs} ${LANEWAY_WEB_SITE_DIR}/index.html ${LANEWAY_WEB_DATA}
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/tools/web-offline.mjs
  COMMENT "Stamping the service worker")
# Then the site's gzip copies, made with zopfli (tools/web-precompress.mjs):
# what a server that sends precompressed files gives a phone without brotli.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site-precompressed.stamp
  COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tools/web-precompress.mjs ${LANEWAY_WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site-precompressed.stamp
  DEPENDS ${LANEWAY_WEB_SITE_DIR}/sw.js ${CMAKE_SOURCE_DIR}/tools/web-precompress.mjs
  COMMENT "Compressing the site with zopfli")
add_custom_target(web_site ALL DEPENDS ${LANEWAY_WEB_SITE_DIR}/sw.js ${CMAKE_BINARY_DIR}/site-precompressed.stamp)

# --- Unit tests under node ------------------------------------------------------
# Whole test files that need what a browser has not: fork, popen, SQLite, the
# runner binary.
set(LANEWAY_WEB_TEST_EXCLUDE "/tests/app/RunnerTest\\.cpp$|/tests/app/LevelCheckRunTest\\.cpp$|/tests/platform/prefs/SqlitePrefStoreTest\\.cpp$|/tests/progress/ProgressKillTest\\.cpp$")
set(gtest_disable_pthreads ON CACHE BOOL "No threads in the browser build" FORCE)
# Node 20 runs Emscripten's programs only without its fetch (the loader would
# try to fetch the .wasm instead of reading the file).
set(CMAKE_CROSSCOMPILING_EMULATOR "${LANEWAY_NODE};--no-experimental-fetch")

function(laneway_web_tests target)
  # NODERAWFS: the tests read their fixtures from the source tree and make temp
  # folders, as they do natively.
  # storage-shim.js stands in for the page's localStorage, which node lacks.
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/storage-shim.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/storage-shim.js)

  # The page in Chromium (playwright-core from package.json; tools/deps.sh browser).
  add_test(NAME web.browser
    COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.browser PROPERTIES
    ENVIRONMENT "LANEWAY_WEB_SITE=${LANEWAY_WEB_SITE_DIR}"
    TIMEOUT 240)
  # The page's content is compiled and its wasm has no JSON text parser.
  add_test(NAME web.compiled-content
    COMMAND ${LANEWAY_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/compiled-content.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.compiled-content PROPERTIES
    ENVIRONMENT "LANEWAY_WEB_SITE=${LANEWAY_WEB_SITE_DIR}" TIMEOUT 60)
  # The development server on a folder of its own (no browser needed).
  add_test(NAME web.serve
    COMMAND ${LANEWAY_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/web-serve.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.serve PROPERTIES TIMEOUT 120)
  # The first visit played by touch in the page, from the menu to a won mission.
  add_test(NAME web.journey
    COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tests/web/journey.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # It plays in real time: alone, so other tests do not starve the page of
  # frames and its waits for the game's answers stay short.
  set_tests_properties(web.journey PROPERTIES
    ENVIRONMENT "LANEWAY_WEB_SITE=${LANEWAY_WEB_SITE_DIR}"
    TIMEOUT 400 RUN_SERIAL TRUE)
  # The endless and daily roads by touch from a fresh store: mission 1 won,
  # the endless road to its end, its best kept over a reload, the daily road.
  add_test(NAME web.endless
    COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tests/web/endless.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.endless PROPERTIES
    ENVIRONMENT "LANEWAY_WEB_SITE=${LANEWAY_WEB_SITE_DIR}"
    TIMEOUT 900 RUN_SERIAL TRUE)
  # Challenge links: a daily run's link opened by a second player in a fresh
  # context (the ghost and the score to beat), and a damaged link.
  add_test(NAME web.challenge
    COMMAND ${LANEWAY_NODE} ${CMAKE_SOURCE_DIR}/tests/web/challenge.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.challenge PROPERTIES
    ENVIRONMENT "LANEWAY_WEB_SITE=${LANEWAY_WEB_SITE_DIR}"
    TIMEOUT 600 RUN_SERIAL TRUE)
endfunction()

# --- Programs run by node -------------------------------------------------------
# The frame timer of bench/standalone (tools/bench-table.sh runs it as
# `node bench/driving_frame.js`); it reads the content bundle from disk. Not
# part of `all`: only the benchmarks build it.
function(laneway_web_node_program target)
  set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endfunction()

# --- The per-frame hot path at -O2 ---------------------------------------------
# Everything else stays -Os for the download. At -Os clang leaves GLM's small
# vector and quaternion functions, libc++'s iterators and the one-line engine
# calls as calls; these files run them for hundreds of objects every frame.
# Chosen by a profile of the busiest mission's frame in wasm (bench/standalone/
# driving_frame.cpp linked with --profiling-funcs, under node --cpu-prof) and
# measured file by file against the size (docs/web.md, "What runs at -O2"):
# the world's frame loop, component enabling, transforms, the physics step and
# its grid, wheels, traffic, flashing lights. -finline-functions is needed as
# well: with -Os earlier on the command line, clang keeps its "no inlining of
# functions not marked inline" even after a later -O2. No coroutines are
# defined in these files (see the -O2 crash above).
file(GLOB LANEWAY_WEB_HOT_PATH CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/core/World.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/core/Component.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/core/Transform.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/physics/PhysicsWorld.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/physics/BroadPhase.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/LightFlasher.cpp
  ${CMAKE_SOURCE_DIR}/src/driving/BackGroundCars.cpp
  ${CMAKE_SOURCE_DIR}/src/driving/Wheels.cpp)
set_source_files_properties(${LANEWAY_WEB_HOT_PATH} TARGET_DIRECTORY lw_platform lw_game
  PROPERTIES COMPILE_OPTIONS "-O2;-finline-functions")
