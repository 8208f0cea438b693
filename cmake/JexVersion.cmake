# Every deliverable carries its version texts inside its own file, so that the version screen
# can show them for any program or library of an installation. The texts lie in one marked
# block of bytes; CVerInfo (lib/jexctrl/CVerInfo.h) describes the layout and reads it back.
#
# jex_version_block(<target> DESCRIPTION <text>
#                   [ORIGINAL_FILENAME <text>] [INTERNAL_NAME <text>] [COMMENTS <text>]
#                   [LEGAL_TRADEMARKS <text>] [PRIVATE_BUILD <text>] [SPECIAL_BUILD <text>])
#
# <target> is a program or a shared library; a static or object library is refused, since its
# block would be copied into every file that links it. OriginalFilename defaults to the file
# the target builds, InternalName to the target's name. FileVersion and ProductVersion are the
# top-level project's version with four numbers ("1.0.0.0"). Texts cannot hold ';' (CMake
# splits arguments there).

set(JEX_VERSION_COMPANY "Jex Project")
set(JEX_VERSION_PRODUCT "Jex")
set(JEX_VERSION_COPYRIGHT "Copyright (C) Jex Project")
set(JEX_VERSION_LANGUAGE "040904b0")

# Four numbers, missing ones 0: every block of one build carries the same text.
function(_jex_version_text out)
  set(parts)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${CMAKE_PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
      set(number 0)
    endif()
    list(APPEND parts "${number}")
  endforeach()
  list(JOIN parts "." text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The name of the file a target builds, as the linker writes it.
function(_jex_version_file_name target out)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  get_target_property(prefix ${target} PREFIX)
  get_target_property(suffix ${target} SUFFIX)
  if(type STREQUAL "EXECUTABLE")
    set(default_prefix "")
    set(default_suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  elseif(type STREQUAL "MODULE_LIBRARY")
    set(default_prefix "${CMAKE_SHARED_MODULE_PREFIX}")
    set(default_suffix "${CMAKE_SHARED_MODULE_SUFFIX}")
  else()
    set(default_prefix "${CMAKE_SHARED_LIBRARY_PREFIX}")
    set(default_suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  if(prefix STREQUAL "prefix-NOTFOUND")
    set(prefix "${default_prefix}")
  endif()
  if(suffix STREQUAL "suffix-NOTFOUND")
    set(suffix "${default_suffix}")
  endif()
  set(${out} "${prefix}${name}${suffix}" PARENT_SCOPE)
endfunction()

# Appends "0xNN," for each byte of text and adds the byte count to the length variable.
macro(_jex_version_append_bytes text)
  string(HEX "${text}" _jex_hex)
  string(LENGTH "${_jex_hex}" _jex_hex_length)
  math(EXPR _jex_length "${_jex_length} + ${_jex_hex_length} / 2 + 1")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _jex_hex "${_jex_hex}")
  string(APPEND _jex_bytes "${_jex_hex}0x00,\n")
endmacro()

# "0xNN," for a number as count little-endian bytes.
function(_jex_version_le value count out)
  set(text "")
  foreach(i RANGE 1 ${count})
    math(EXPR byte "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" byte "${byte}")
    string(LENGTH "${byte}" width)
    if(width EQUAL 1)
      set(byte "0${byte}")
    endif()
    string(APPEND text "0x${byte},")
    math(EXPR value "${value} >> 8")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(jex_version_block target)
  cmake_parse_arguments(V ""
    "DESCRIPTION;ORIGINAL_FILENAME;INTERNAL_NAME;COMMENTS;LEGAL_TRADEMARKS;PRIVATE_BUILD;SPECIAL_BUILD"
    "" ${ARGN})
  if(V_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "jex_version_block(${target}): unexpected arguments '${V_UNPARSED_ARGUMENTS}' "
                        "(a text holding ';' is split by CMake)")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "jex_version_block: no target '${target}'")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
    message(FATAL_ERROR "jex_version_block(${target}): only programs and shared libraries carry "
                        "a version block (this one is ${type})")
  endif()
  if(NOT DEFINED V_DESCRIPTION OR V_DESCRIPTION STREQUAL "")
    message(FATAL_ERROR "jex_version_block(${target}): DESCRIPTION is required")
  endif()
  if(NOT DEFINED V_ORIGINAL_FILENAME)
    _jex_version_file_name(${target} V_ORIGINAL_FILENAME)
  endif()
  if(NOT DEFINED V_INTERNAL_NAME)
    set(V_INTERNAL_NAME ${target})
  endif()
  _jex_version_text(version)

  # The twelve standard names, in the order the version screen lists them.
  set(entries
    Comments "${V_COMMENTS}"
    CompanyName "${JEX_VERSION_COMPANY}"
    FileDescription "${V_DESCRIPTION}"
    FileVersion "${version}"
    InternalName "${V_INTERNAL_NAME}"
    LegalCopyright "${JEX_VERSION_COPYRIGHT}"
    LegalTrademarks "${V_LEGAL_TRADEMARKS}"
    OriginalFilename "${V_ORIGINAL_FILENAME}"
    PrivateBuild "${V_PRIVATE_BUILD}"
    ProductName "${JEX_VERSION_PRODUCT}"
    ProductVersion "${version}"
    SpecialBuild "${V_SPECIAL_BUILD}")

  set(_jex_bytes "")
  set(_jex_length 0)
  set(count 0)
  set(index 0)
  list(LENGTH entries entry_items)
  while(index LESS entry_items)
    list(GET entries ${index} name)
    math(EXPR next "${index} + 1")
    list(GET entries ${next} value)
    _jex_version_append_bytes("${JEX_VERSION_LANGUAGE}")
    _jex_version_append_bytes("${name}")
    _jex_version_append_bytes("${value}")
    math(EXPR count "${count} + 1")
    math(EXPR index "${index} + 2")
  endwhile()

  # Header 23 bytes, entries, end marker 8 bytes, total length 4 bytes.
  math(EXPR total "23 + ${_jex_length} + 12")
  if(total GREATER 65536)
    message(FATAL_ERROR "jex_version_block(${target}): the texts take ${total} bytes, more than 65536")
  endif()
  _jex_version_le(${count} 2 count_bytes)
  _jex_version_le(${_jex_length} 4 length_bytes)
  _jex_version_le(${total} 4 total_bytes)

  set(out "${CMAKE_CURRENT_BINARY_DIR}/jexver/${target}_version.cpp")
  file(CONFIGURE OUTPUT "${out}" @ONLY CONTENT
"// Written by jex_version_block() for @target@: the version texts of this file.
// Found by CVerInfo through its magic bytes; the section keeps it in one piece, and 'used'
// keeps an unreferenced array in the file.

namespace {

__attribute__((used, section(\".jexver\")))
const unsigned char kJexVersionBlock[] = {
// magic, format 1, entry count, entry bytes
0x89,0x4a,0x45,0x58,0x2d,0x56,0x45,0x52,0x53,0x49,0x4f,0x4e,0x0d,0x0a,0x1a,0x0a,
0x01,@count_bytes@@length_bytes@
@_jex_bytes@// end marker \"JEXVEND\", total length
0x4a,0x45,0x58,0x56,0x45,0x4e,0x44,0x00,@total_bytes@
};

} // namespace
")
  target_sources(${target} PRIVATE "${out}")
endfunction()
