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

# The game in the desktop's menus and software centres: its entry (it runs in
# a terminal), its icon, a die in the game's colours, and its AppStream
# metadata. The icon is drawn once, as SVG; the PNGs of the sizes the hicolor
# theme lists are drawn from it at build time by rsvg-convert (Debian's
# librsvg2-bin), so they never drift from it. Without rsvg-convert the SVG
# alone is installed, and cpack refuses to make a package.
set(desktop ${CMAKE_SOURCE_DIR}/docs/desktop)
install(FILES ${desktop}/gioco-del-poker.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${desktop}/gioco-del-poker.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
find_program(POKER_RSVG_CONVERT rsvg-convert)
if(POKER_RSVG_CONVERT)
  set(icons)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/gioco-del-poker.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${POKER_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${desktop}/gioco-del-poker.svg
      DEPENDS ${desktop}/gioco-del-poker.svg
      COMMENT "Drawing the ${size}x${size} icon")
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND icons ${png})
  endforeach()
  add_custom_target(desktop_icons ALL DEPENDS ${icons})
else()
  message(STATUS "Icons: the SVG only (rsvg-convert, of librsvg2-bin, draws the PNGs)")
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/no_package_without_icons.cmake)
endif()
# The metadata's licence is LICENSE's ("MIT License": MIT), its release the
# changelog's newest entry: its version and its date.
string(REGEX MATCH "^([A-Za-z0-9.+-]+) License" found "${licence}")
if(NOT found)
  message(FATAL_ERROR "LICENSE does not start with the name of its licence")
endif()
set(POKER_LICENCE ${CMAKE_MATCH_1})
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" found "${trailer}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(NOT found OR month LESS 0)
  message(FATAL_ERROR "The changelog's newest entry has no date: ${trailer}")
endif()
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(POKER_RELEASE_DATE ${year}-${month}-${day})
configure_file(${desktop}/org.example.gioco_del_poker.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/org.example.gioco_del_poker.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.example.gioco_del_poker.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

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
