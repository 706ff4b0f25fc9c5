# Run by cpack on the staged tree before it is packed: puts the program and the manual made for
# /usr in place of the installed ones (made for the configured prefix), moves the window's module
# into /usr/lib/games where the package's program looks for it, adds what Debian asks of
# every package beside the installed files (the copyright and a changelog in its own format) and
# compresses the manual and the changelog as Debian does, without time stamps so that builds
# repeat.
include(${CPACK_ZIRKOPAN_PACKAGE_FILES})
set(doc_dir ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/zirkopan)
set(man_dir ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/man6)
if(NOT EXISTS ${man_dir}/zirkopan.6)
  message(FATAL_ERROR "debian_files.cmake: no manual in the staged tree ${man_dir}")
endif()

file(COPY_FILE ${package_man_page} ${man_dir}/zirkopan.6)
file(CHMOD ${man_dir}/zirkopan.6 PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY ${CPACK_ZIRKOPAN_PACKAGING_DIR}/copyright DESTINATION ${doc_dir}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(RELEASE_DATE_RFC2822 "")
execute_process(COMMAND date -u -R -d ${CPACK_ZIRKOPAN_RELEASE_DATE}
                OUTPUT_VARIABLE RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CPACK_ZIRKOPAN_PACKAGING_DIR}/changelog.in ${doc_dir}/changelog @ONLY)

foreach(file ${man_dir}/zirkopan.6 ${doc_dir}/changelog)
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Debian keeps games in /usr/games; bin/zirkopan stays as a link to it, so the command is found on
# every PATH, root's too, and the program still finds its lexicons in ../share/zirkopan.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${usr}/games)
file(REMOVE ${usr}/bin/zirkopan)
file(COPY_FILE ${package_program} ${usr}/games/zirkopan)
file(CHMOD ${usr}/games/zirkopan PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CREATE_LINK ../games/zirkopan ${usr}/bin/zirkopan SYMBOLIC)
# Stripped as the installed files are; the compiler's version notes are no use to a player
# either, and Debian strips them from its programs.
execute_process(COMMAND ${CPACK_ZIRKOPAN_STRIP} --remove-section=.comment ${usr}/games/zirkopan
                COMMAND_ERROR_IS_FATAL ANY)

# A game's private library: in /usr/lib/games, where cpack also sees that it is no library for
# the dynamic loader's cache (it calls ldconfig for libraries in /usr/lib and its folders).
set(module_file zirkopan-window.so)
if(EXISTS ${usr}/${CPACK_ZIRKOPAN_MODULE_INSTALL_DIR}/${module_file})
  file(MAKE_DIRECTORY ${usr}/${CPACK_ZIRKOPAN_PACKAGE_MODULE_INSTALL_DIR})
  file(RENAME ${usr}/${CPACK_ZIRKOPAN_MODULE_INSTALL_DIR}/${module_file}
       ${usr}/${CPACK_ZIRKOPAN_PACKAGE_MODULE_INSTALL_DIR}/${module_file})
  file(REMOVE_RECURSE ${usr}/${CPACK_ZIRKOPAN_MODULE_INSTALL_DIR})
  execute_process(COMMAND ${CPACK_ZIRKOPAN_STRIP} --remove-section=.comment
                          ${usr}/${CPACK_ZIRKOPAN_PACKAGE_MODULE_INSTALL_DIR}/${module_file}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
