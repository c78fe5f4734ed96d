# poker_module(<library> <directory> SOURCES <file>... [PLATFORM <header>...]
#              [LINKS <library>...] [PRIVATE_LINKS <library>...])
# builds the files of one directory, each named, into <library>. Its headers
# are reached through an include root of its own in the build tree, which
# holds a link to each header named in SOURCES and nothing else; the roots of
# the layers below come with the libraries it LINKS. A header of a layer above,
# of a module beside, or of a subdirectory is simply not there, so a wrong-way
# include fails to compile instead of passing by convention. The PLATFORM
# headers go into a second root, which only the library itself and those that
# link <library>_platform see: what the terminals need and the game must not.
function(poker_module target directory)
  cmake_parse_arguments(PARSE_ARGV 2 module "" "" "SOURCES;PLATFORM;LINKS;PRIVATE_LINKS")
  if(module_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "poker_module(${target}): unknown arguments ${module_UNPARSED_ARGUMENTS}")
  endif()
  set(sources)
  foreach(root_name face platform)
    set(root ${CMAKE_BINARY_DIR}/module_roots/${target}_${root_name})
    # Links of headers that left the directory must not stay behind.
    file(GLOB_RECURSE stale LIST_DIRECTORIES false ${root}/*)
    if(stale)
      file(REMOVE ${stale})
    endif()
    file(MAKE_DIRECTORY ${root}/${directory})
  endforeach()
  foreach(kind SOURCES PLATFORM)
    foreach(name ${module_${kind}})
      set(source ${CMAKE_SOURCE_DIR}/${directory}/${name})
      if(NOT EXISTS ${source})
        message(FATAL_ERROR "poker_module(${target}): ${directory}/${name} does not exist")
      endif()
      # A relative include would walk around the roots, so none is allowed.
      file(STRINGS ${source} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\.")
      if(escapes)
        message(FATAL_ERROR "${source} includes by a relative path: ${escapes}")
      endif()
      if(name MATCHES "\\.h$")
        if(kind STREQUAL "SOURCES")
          set(root ${CMAKE_BINARY_DIR}/module_roots/${target}_face)
        else()
          set(root ${CMAKE_BINARY_DIR}/module_roots/${target}_platform)
        endif()
        file(CREATE_LINK ${source} ${root}/${directory}/${name} SYMBOLIC)
      endif()
      list(APPEND sources ${source})
    endforeach()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/module_roots/${target}_face)
  if(module_PLATFORM)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/module_roots/${target}_platform)
    add_library(${target}_platform INTERFACE)
    target_include_directories(${target}_platform
      INTERFACE ${CMAKE_BINARY_DIR}/module_roots/${target}_platform)
    target_link_libraries(${target}_platform INTERFACE ${target})
  endif()
  target_link_libraries(${target} PUBLIC ${module_LINKS} PRIVATE ${module_PRIVATE_LINKS})
endfunction()
