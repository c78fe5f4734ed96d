# The game as a system installs it: the program where Debian keeps games
# (games/ under the prefix: /usr/games from the package, /usr/local/games by
# hand), its manual pages in section 6, and the Debian package made of both.
#
# The rankings are no installed file: they stay in the directory the game is
# started from, so nothing here is writable by the game.

# Before GNUInstallDirs, which keeps a value already set.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the program is installed (Debian's games/)")
include(GNUInstallDirs)

# Hardened as Debian builds the programs it ships: the C library's checked
# string and memory functions wherever a size is known, a guard on the stack
# of every function that keeps an array there, and every symbol bound at
# start so that the whole relocation table can be made read-only. The checks
# go into each library the program is made of (the tests then run the same
# code), only where the build optimises, as the checked functions need, and
# never under the sanitizers, whose own checks those of the C library hide.
function(poker_harden target)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  get_property(done GLOBAL PROPERTY POKER_HARDENED)
  if(imported OR type STREQUAL INTERFACE_LIBRARY OR ${target} IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY POKER_HARDENED ${target})
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  target_compile_definitions(${target} PRIVATE $<${optimised}:_FORTIFY_SOURCE=2>)
  target_compile_options(${target} PRIVATE -fstack-protector-strong)
  get_target_property(linked ${target} LINK_LIBRARIES)
  foreach(library ${linked})
    if(TARGET ${library})
      poker_harden(${library})
    endif()
  endforeach()
endfunction()
if(NOT POKER_SANITIZE AND NOT POKER_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  poker_harden(poker)
  target_link_options(poker PRIVATE -Wl,-z,relro,-z,now)
endif()

install(TARGETS poker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program also loses the compilers' names and versions, as
# Debian's own packages do (strip leaves that section).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/poker\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The manual in English, and in Italian where the locale asks for it. The
# build puts its version in and compresses the pages as Debian ships them;
# gzip -n leaves out the name and time, so a page always gives the same bytes.
find_program(POKER_GZIP gzip REQUIRED)
set(manual_pages)
foreach(page poker.6 it/poker.6)
  set(configured ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${configured} @ONLY)
  add_custom_command(OUTPUT ${configured}.gz
    COMMAND ${POKER_GZIP} -9nkf ${configured}
    DEPENDS ${configured}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND manual_pages ${configured}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${CMAKE_BINARY_DIR}/man/poker.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/it/poker.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man6)

# The licence and the history, where Debian keeps them for a package:
# /usr/share/doc/<package>/copyright in Debian's machine-readable form, made
# here from LICENSE so that the two cannot drift apart, and the changelog. The
# project packs itself (the package's version is the program's, with no
# Debian revision), so the one changelog is both upstream's and Debian's, and
# Debian names it changelog.gz.
set(package_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/gioco-del-poker)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n\n(.*)" found "${licence}")
if(NOT found)
  message(FATAL_ERROR "LICENSE has no copyright line followed by its terms")
endif()
set(holders ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" terms)
# Continuation lines start with a space, and an empty line is a lone dot.
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Gioco del Poker
Upstream-Contact: Gioco del Poker authors <poker@example.org>

Files: *
Copyright: ${holders}
License: Expat
 ${terms}
" @ONLY)
# Compressed as the manual pages are, so it always gives the same bytes.
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(${CMAKE_SOURCE_DIR}/docs/debian/changelog ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${POKER_GZIP} -9nkf ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${changelog}.gz DESTINATION ${package_doc})

# The Debian package: cpack -G DEB in the build directory. Its dependencies
# are computed by dpkg-shlibdeps from the libraries the program really links,
# so a library the build starts or stops using changes them by itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gioco-del-poker)
set(CPACK_PACKAGE_VENDOR "Gioco del Poker")
set(CPACK_PACKAGE_CONTACT "Gioco del Poker authors <poker@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-dice game in Italian for one to six players")
set(CPACK_PACKAGE_DESCRIPTION
  "A dice game for one to six players sharing one keyboard, played on an 80x25\n"
  "colour text screen in a terminal, all in Italian. Each turn a player throws\n"
  "five dice, may throw chosen dice again twice, and scores the throw in one of\n"
  "thirteen categories. Final totals enter one of two top-ten rankings kept in\n"
  "the directory the game is started from.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded when the tune starts, not linked, so the
# computation cannot see it; the game plays silent without it.
if(ALSA_FOUND)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2t64 | libasound2")
endif()
include(CPack)
