# Makes the page's folder from its built parts, with the build's id in every file name a build
# changes: the page's modules (page-ID.js, screen-ID.js …, test_driver-ID.js), zirkopan-ID.js,
# zirkopan-ID.wasm, engl-ID.lex, indo-ID.lex. The id is a hash of all the parts, so a name always
# stands for the same bytes: no cache can hand a page one build's module, game or wasm with
# another build's, and a new build is a new set of names. The modules import each other by their
# plain names ('./screen.js'), which become the build's names here. index.html, the service
# worker, the manifest and the icons keep their names; the page and its service worker are always
# asked of the server first. The service worker caches the player's files alone: never the test
# driver's module.
#
#   cmake -DPARTS=DIR -DPAGE=DIR -DVERSION=X.Y -P stamp_page.cmake
#
# PARTS/modules.cmake, written by the build, names the page's modules: page_modules (the ones a
# player loads) and page_test_modules (loaded with ?test alone).
cmake_minimum_required(VERSION 3.21)

foreach(variable PARTS PAGE VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "stamp_page.cmake: -D${variable}=... is needed")
  endif()
endforeach()
if(NOT EXISTS ${PARTS}/modules.cmake)
  message(FATAL_ERROR "stamp_page.cmake: ${PARTS}/modules.cmake, the list of the page's modules, "
                      "is missing; the build writes it")
endif()
include(${PARTS}/modules.cmake)

set(modules ${page_modules} ${page_test_modules})
set(player_files ${page_modules} zirkopan.js zirkopan.wasm engl.lex indo.lex)
set(named_files ${player_files} ${page_test_modules})
set(stamped_files index.html sw.js)
set(plain_files manifest.webmanifest icon-32.png icon-192.png icon-512.png icon-maskable-512.png)

set(hashes "")
foreach(name IN LISTS named_files stamped_files plain_files)
  if(NOT EXISTS ${PARTS}/${name})
    message(FATAL_ERROR "stamp_page.cmake: the page's part ${PARTS}/${name} is missing")
  endif()
  file(SHA256 ${PARTS}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 12 build)

# The imports of a module, each as its text says it ("from './screen.js'") and the module it names.
# Every import must name one of the page's modules in the same folder by its plain name: any other
# would be a file of no build, or of another build.
function(module_imports module out_texts out_names)
  file(READ ${PARTS}/${module} text)
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_$.])(from|import)[ \t\n]*\\(?[ \t\n]*['\"][^'\"]*['\"]"
         texts "${text}")
  set(names "")
  foreach(import IN LISTS texts)
    string(REGEX REPLACE ".*['\"]([^'\"]*)['\"]$" "\\1" specifier "${import}")
    string(REGEX REPLACE "^\\./" "" imported "${specifier}")
    if(NOT specifier MATCHES "^\\./[^/]+$" OR NOT imported IN_LIST modules)
      list(JOIN modules ", " listed)
      message(FATAL_ERROR "stamp_page.cmake: ${module} imports '${specifier}', which is none of "
                          "the page's modules (${listed}). Import a module as './NAME.js' and "
                          "name it in page_modules or page_test_modules of the page's "
                          "CMakeLists.txt. The page's folder was left as it was.")
    endif()
    list(APPEND names ${imported})
  endforeach()
  set(${out_texts} "${texts}" PARENT_SCOPE)
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()
foreach(module IN LISTS modules)
  module_imports(${module} texts names)
endforeach()

# The folder holds one build: the files of earlier ones go.
file(MAKE_DIRECTORY ${PAGE})
file(GLOB earlier ${PAGE}/*-????????????.js ${PAGE}/*-????????????.wasm ${PAGE}/*-????????????.lex)
foreach(name IN LISTS named_files)
  list(APPEND earlier ${PAGE}/${name})
endforeach()
if(earlier)
  file(REMOVE ${earlier})
endif()

function(built_name name out)
  string(REGEX REPLACE "^([^.]+)\\." "\\1-${build}." named ${name})
  set(${out} ${named} PARENT_SCOPE)
endfunction()

# What the service worker keeps: the player's files, never the test driver's.
set(build_files "")
foreach(name IN LISTS player_files)
  built_name(${name} named)
  list(APPEND build_files "'${named}'")
endforeach()
list(JOIN build_files ", " build_files)
set(page_files "'./'")
foreach(name IN LISTS stamped_files plain_files)
  if(NOT name STREQUAL "sw.js")
    string(APPEND page_files ", '${name}'")
  endif()
endforeach()
# The modules a player loads, fetched with the page itself rather than one import after another.
set(preloads "")
foreach(name IN LISTS page_modules)
  built_name(${name} named)
  string(APPEND preloads "<link rel=\"modulepreload\" href=\"${named}\">\n")
endforeach()
string(STRIP "${preloads}" preloads)

function(stamp from to)
  file(READ ${from} text)
  string(REPLACE "@ZIRKOPAN_BUILD@" "${build}" text "${text}")
  string(REPLACE "@ZIRKOPAN_VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "@ZIRKOPAN_BUILD_FILES@" "${build_files}" text "${text}")
  string(REPLACE "@ZIRKOPAN_PAGE_FILES@" "${page_files}" text "${text}")
  string(REPLACE "@ZIRKOPAN_PRELOADS@" "${preloads}" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

# A module with the build's names in its imports.
function(stamp_module module to)
  module_imports(${module} texts names)
  file(READ ${PARTS}/${module} text)
  foreach(import imported IN ZIP_LISTS texts names)
    built_name(${imported} named)
    string(REGEX REPLACE "['\"][^'\"]*['\"]$" "'./${named}'" stamped "${import}")
    string(REPLACE "${import}" "${stamped}" text "${text}")
  endforeach()
  string(REPLACE "@ZIRKOPAN_BUILD@" "${build}" text "${text}")
  string(REPLACE "@ZIRKOPAN_VERSION@" "${VERSION}" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

foreach(name IN LISTS named_files)
  built_name(${name} named)
  if(name IN_LIST modules)
    stamp_module(${name} ${PAGE}/${named})
  else()
    file(COPY_FILE ${PARTS}/${name} ${PAGE}/${named})
  endif()
endforeach()
foreach(name IN LISTS stamped_files)
  stamp(${PARTS}/${name} ${PAGE}/${name})
endforeach()
foreach(name IN LISTS plain_files)
  file(COPY_FILE ${PARTS}/${name} ${PAGE}/${name})
endforeach()
message(STATUS "The page's build: ${build}")
