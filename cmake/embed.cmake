# Writes the files named in ASSETS as byte arrays into the header OUT, so a
# program carries them without reading them at run time.
#
# cmake -DOUT=<header> -DASSETS="<NAME>=<file>|<NAME>=<file>..." -P embed.cmake
#
# Each NAME becomes "static const unsigned char NAME[]" (with a NUL after
# the bytes) and "static const size_t NAME_SIZE" (the bytes without it).
string(REPLACE "|" ";" ASSETS "${ASSETS}")
set(text "// Generated from the files of quillet/web by cmake/embed.cmake.\n")
string(APPEND text "#include <cstddef>\n")
foreach(asset ${ASSETS})
  string(REGEX MATCH "^([A-Za-z_0-9]+)=(.*)$" ok "${asset}")
  if(NOT ok)
    message(FATAL_ERROR "embed.cmake: bad asset ${asset}")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" cch)
  math(EXPR cb "${cch} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # a line break every 16 bytes keeps the header readable for a compiler
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
  string(APPEND text "static const unsigned char ${name}[] = {\n${bytes}0x00};\n")
  string(APPEND text "static const size_t ${name}_SIZE = ${cb};\n")
endforeach()
# Only a changed header is written again, so the programs are not rebuilt
# for nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
