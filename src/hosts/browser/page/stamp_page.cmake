# Makes the page's folder from its built parts, with the build's id in every file name a build
# changes: page-ID.js, zirkopan-ID.js, zirkopan-ID.wasm, engl-ID.lex, indo-ID.lex. The id is a hash
# of all the parts, so a name always stands for the same bytes: no cache can hand a page one
# build's game with another build's wasm, and a new build is a new set of names. index.html, the
# service worker, the manifest and the icons keep their names; the page and its service worker
# are always asked of the server first.
#
#   cmake -DPARTS=DIR -DPAGE=DIR -DVERSION=X.Y -P stamp_page.cmake
cmake_minimum_required(VERSION 3.21)

foreach(variable PARTS PAGE VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "stamp_page.cmake: -D${variable}=... is needed")
  endif()
endforeach()

set(named_files page.js zirkopan.js zirkopan.wasm engl.lex indo.lex)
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

set(build_files "")
foreach(name IN LISTS named_files)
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

function(stamp from to)
  file(READ ${from} text)
  string(REPLACE "@ZIRKOPAN_BUILD@" "${build}" text "${text}")
  string(REPLACE "@ZIRKOPAN_VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "@ZIRKOPAN_BUILD_FILES@" "${build_files}" text "${text}")
  string(REPLACE "@ZIRKOPAN_PAGE_FILES@" "${page_files}" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

foreach(name IN LISTS named_files)
  built_name(${name} named)
  if(name STREQUAL "page.js")
    stamp(${PARTS}/${name} ${PAGE}/${named})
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
