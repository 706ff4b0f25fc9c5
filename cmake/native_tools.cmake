# In the browser build the packers of the constant data still run on the build machine: they are
# built natively, once at configure time, in a build of their own beside the page's.
set(ZIRKOPAN_NATIVE_TOOLS_DIR ${CMAKE_BINARY_DIR}/native-tools)
set(native_tools psf_to_cpp title_pack sprite_pack pcx_encode icon_pack)

execute_process(
  COMMAND env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u LDFLAGS ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}
          -B ${ZIRKOPAN_NATIVE_TOOLS_DIR} -DCMAKE_BUILD_TYPE=Release -DZIRKOPAN_TESTS=OFF -DZIRKOPAN_WINDOW=OFF
          -DZIRKOPAN_FONT_DIR=${ZIRKOPAN_FONT_DIR}
  OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The native build of the data packers could not be configured in "
                      "${ZIRKOPAN_NATIVE_TOOLS_DIR}: run tools/deps.sh, then configure again")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${ZIRKOPAN_NATIVE_TOOLS_DIR} --target ${native_tools}
                OUTPUT_QUIET RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The native data packers in ${ZIRKOPAN_NATIVE_TOOLS_DIR} did not build")
endif()

foreach(tool ${native_tools})
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES
                        IMPORTED_LOCATION ${ZIRKOPAN_NATIVE_TOOLS_DIR}/tools/packers/${tool})
  # A changed packer builds again with the next configure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/tools/packers/${tool}.cpp)
endforeach()
