# What the window's module takes from the program: every symbol the module leaves undefined that
# one of the program's libraries defines. Writes them as a dynamic list (the program exports them
# and nothing else) and as a linker script of EXTERN lines (the program holds them even where it
# calls none of them itself), each only when it changed, so the program relinks only then.
#   cmake -DNM=nm -DMODULE=zirkopan-window.so -DARCHIVES="a.a|b.a" -DLIST=out.list -DSCRIPT=out.ld
#         -P module_exports.cmake
cmake_minimum_required(VERSION 3.21)
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${MODULE}
                OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "|" ";" archives "${ARCHIVES}")
execute_process(COMMAND ${NM} --defined-only --format=posix ${archives}
                OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)

# nm's POSIX lines are "NAME TYPE [VALUE SIZE]"; a global definition has an upper-case type.
string(REGEX MATCHALL "[^\n]+" defined_lines "${defined}")
set(defined_names "")
foreach(line IN LISTS defined_lines)
  if(line MATCHES "^([^ ]+) [A-Z]( |$)")
    list(APPEND defined_names ${CMAKE_MATCH_1})
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]+" undefined_lines "${undefined}")
set(exports "")
foreach(line IN LISTS undefined_lines)
  if(line MATCHES "^([^ @]+)(@[^ ]*)? U")
    if(CMAKE_MATCH_1 IN_LIST defined_names)
      list(APPEND exports ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES exports)
list(SORT exports)
if(NOT exports)
  message(FATAL_ERROR "module_exports.cmake: ${MODULE} takes nothing from the program's libraries")
endif()

set(list_text "/* The symbols the window's module takes from the program. */\n{\n")
set(script_text "/* The program keeps what the window's module takes from it. */\n")
foreach(name IN LISTS exports)
  string(APPEND list_text "  ${name};\n")
  string(APPEND script_text "EXTERN(${name})\n")
endforeach()
string(APPEND list_text "};\n")
file(WRITE ${LIST}.new "${list_text}")
file(WRITE ${SCRIPT}.new "${script_text}")
file(COPY_FILE ${LIST}.new ${LIST} ONLY_IF_DIFFERENT)
file(COPY_FILE ${SCRIPT}.new ${SCRIPT} ONLY_IF_DIFFERENT)
file(REMOVE ${LIST}.new ${SCRIPT}.new)
