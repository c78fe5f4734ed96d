# The build options of every target of ours, set on each target rather than
# for the whole directory, so that what one target is built with can be read
# from it alone: the warnings, each function in a section of its own (the
# program's link then keeps only those it calls), and the sanitizers or the
# fuzzer's coverage when asked for. A target that must stay plain (a library
# preloaded into a program under test) says so with the POKER_PLAIN property.
function(poker_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -ffunction-sections -fdata-sections)
  if(POKER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(EMSCRIPTEN)
    # The program leaves by exceptions; WebAssembly builds have them off by default.
    target_compile_options(${target} PRIVATE -fexceptions)
    target_link_options(${target} PRIVATE -fexceptions)
  endif()
  get_target_property(plain ${target} POKER_PLAIN)
  if(plain)
    return()
  endif()
  if(POKER_FUZZ)
    # Coverage for the fuzzer in every layer, and the sanitizers with it.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(POKER_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Applied once every target is defined, to all that compile, in every
# directory: a target added anywhere gets the options without being named here.
function(poker_options_everywhere directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      poker_target_options(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    poker_options_everywhere(${subdirectory})
  endforeach()
endfunction()
cmake_language(DEFER CALL poker_options_everywhere ${CMAKE_SOURCE_DIR})
