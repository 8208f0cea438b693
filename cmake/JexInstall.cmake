# Installation and the Debian package. Included at the end of the top-level CMakeLists.txt, when
# every target exists: each program and library below is installed when this build has it.
#
# An installation keeps the layout the programs find their files by, the same as the build
# folder's bin/ and Env/:
#   <libdir>/jex/bin/      the program folder: every program, the suite's libraries and the
#                          outside libraries the programs load (communication, logo, journal)
#   <libdir>/jex/Env       the base model profiles (a link to <datadir>/jex/Env)
#   <bindir>/<program>     a link to the program in the program folder, for the shell and the
#                          desktop entries (a program started through it still finds its folder,
#                          as the running file's own path is the program's)
#   <datadir>/jex/demo/    the demo installation, to be copied somewhere writable and started in
#   <datadir>/applications, icons/hicolor, metainfo, mime/packages: the desktop integration
#   <datadir>/doc/jex/     the documentation
# Nothing outside the prefix is written: every destination is relative.
#
#   cmake --install BUILD --prefix /opt/jex            (or DESTDIR=/tmp/stage cmake --install BUILD)
#   cd BUILD && cpack -G DEB                            (the Debian package, prefix /usr)

include(GNUInstallDirs)

set(JEX_INSTALL_SUITEDIR "${CMAKE_INSTALL_LIBDIR}/jex")
set(JEX_INSTALL_PROGRAMDIR "${JEX_INSTALL_SUITEDIR}/bin")
set(JEX_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/jex")
set(JEX_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/jex")
set(JEX_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}/../packaging")
get_filename_component(JEX_PACKAGING_DIR "${JEX_PACKAGING_DIR}" ABSOLUTE)
set(JEX_STAGING_DIR "${CMAKE_BINARY_DIR}/jex-install")

# The day the version in project() was released; the package's change log and the metainfo
# file carry it. Change it together with the version.
set(JEX_RELEASE_DATE "2026-12-12")
set(JEX_RELEASE_DATE_RFC2822 "Sat, 12 Dec 2026 12:00:00 +0000")
set(JEX_PACKAGE_MAINTAINER "Jex Project <jex@jexproject.org>" CACHE STRING
    "Maintainer field of the Debian package")

# Programs: target, desktop entry (packaging/applications/<entry>.desktop) or "-" for none.
set(JEX_INSTALL_PROGRAMS
  Jex_Orlak       org.jexproject.Jex
  Jex_Pgmedit     org.jexproject.Jex.Pgmedit
  Jex_Autopgm     org.jexproject.Jex.Autopgm
  Jex_Ej          org.jexproject.Jex.Ej
  Jex_EJ_VIEWER   org.jexproject.Jex.EjViewer
  Jex_FullChkWnd  org.jexproject.Jex.FullChkWnd
  GMSG_TOOL       org.jexproject.Jex.Gmsg
  Jex_Tablemap    -
  Jex_Convert     -
  Jex_Transfer    -
  RegLogDump      -
  Jex_EcrSim      -
)
# Libraries the programs load by name from their own folder. The libraries they link (core,
# screens, any shared model library) follow from the programs themselves, below.
set(JEX_INSTALL_OUTSIDE_LIBRARIES JexNetlink JexBmpMono JexJrnXl)

set(jex_programs)
set(jex_entries)
list(LENGTH JEX_INSTALL_PROGRAMS jex_count)
math(EXPR jex_last "${jex_count} - 1")
foreach(i RANGE 0 ${jex_last} 2)
  list(GET JEX_INSTALL_PROGRAMS ${i} target)
  math(EXPR j "${i} + 1")
  list(GET JEX_INSTALL_PROGRAMS ${j} entry)
  if(TARGET ${target})
    list(APPEND jex_programs ${target})
    if(NOT entry STREQUAL "-")
      list(APPEND jex_entries ${entry})
    endif()
  endif()
endforeach()
# A build without screens has no window to give a desktop entry.
if(NOT TARGET JexScr)
  set(jex_entries)
endif()
set(jex_libraries)
foreach(target IN LISTS JEX_INSTALL_OUTSIDE_LIBRARIES)
  if(TARGET ${target})
    list(APPEND jex_libraries ${target})
  endif()
endforeach()

# What a person needs to run the suite from the build folder, without tests, benchmarks and fuzz
# replays: scripts/run-demo.sh builds this target in the test build's own folder, so that both
# README commands share every object.
add_custom_target(jex_programs)
add_dependencies(jex_programs ${jex_programs} ${jex_libraries} demo_profiles)

# The shared libraries of this build that the given targets link, directly or through other
# libraries of this build.
function(_jex_linked_shared_libraries out)
  set(queue ${ARGN})
  set(seen)
  set(found)
  while(queue)
    list(POP_FRONT queue target)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
    if(target IN_LIST seen OR NOT TARGET "${target}")
      continue()
    endif()
    list(APPEND seen "${target}")
    get_target_property(aliased "${target}" ALIASED_TARGET)
    if(aliased)
      list(APPEND queue "${aliased}")
      continue()
    endif()
    get_target_property(imported "${target}" IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type "${target}" TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found "${target}")
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links "${target}" ${property})
      if(links)
        list(APPEND queue ${links})
      endif()
    endforeach()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The programs, the outside libraries and every shared library of this build they link (core,
# screens, shared model libraries); the system's libraries are the package's dependencies.
_jex_linked_shared_libraries(jex_linked ${jex_programs} ${jex_libraries})
set(jex_installed_libraries ${jex_libraries} ${jex_linked})
list(REMOVE_DUPLICATES jex_installed_libraries)
install(TARGETS ${jex_programs} ${jex_installed_libraries}
  RUNTIME DESTINATION "${JEX_INSTALL_PROGRAMDIR}" COMPONENT Runtime
  LIBRARY DESTINATION "${JEX_INSTALL_PROGRAMDIR}" COMPONENT Runtime)
# The text files the check window editors read beside their program.
# Looked for when installing, as the programs' build puts them beside the programs.
install(CODE "
  file(GLOB texts \"${CMAKE_BINARY_DIR}/bin/funckey.txt\" \"${CMAKE_BINARY_DIR}/bin/imessage.txt\")
  if(texts)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${JEX_INSTALL_PROGRAMDIR}\" TYPE FILE FILES \${texts})
  endif()" COMPONENT Runtime)

# Links: made here in the build folder, relative, and installed as links.
function(_jex_install_link link_dir link_name target_path)
  set(made "${JEX_STAGING_DIR}/links/${link_dir}")
  file(MAKE_DIRECTORY "${made}")
  file(RELATIVE_PATH relative "/${link_dir}" "/${target_path}")
  file(REMOVE "${made}/${link_name}")
  file(CREATE_LINK "${relative}" "${made}/${link_name}" SYMBOLIC)
  install(FILES "${made}/${link_name}" DESTINATION "${link_dir}" COMPONENT Runtime)
endfunction()
foreach(program IN LISTS jex_programs)
  _jex_install_link("${CMAKE_INSTALL_BINDIR}" ${program} "${JEX_INSTALL_PROGRAMDIR}/${program}")
endforeach()
_jex_install_link("${JEX_INSTALL_SUITEDIR}" Env "${JEX_INSTALL_DATADIR}/Env")

# Base model profiles, and the demo installation (its profiles are the base ones).
install(DIRECTORY "${PROJECT_SOURCE_DIR}/demo/Env/" DESTINATION "${JEX_INSTALL_DATADIR}/Env" COMPONENT Runtime)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/demo/" DESTINATION "${JEX_INSTALL_DATADIR}/demo" COMPONENT Runtime
  PATTERN "CMakeLists.txt" EXCLUDE
  PATTERN "Env" EXCLUDE
  PATTERN ".keep" EXCLUDE
  PATTERN ".gitattributes" EXCLUDE)

# Desktop entries, their icons, the file types and the metainfo file.
foreach(entry IN LISTS jex_entries)
  install(FILES "${JEX_PACKAGING_DIR}/applications/${entry}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT Runtime)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES "${JEX_PACKAGING_DIR}/icons/${size}x${size}/${entry}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT Runtime)
  endforeach()
  install(FILES "${JEX_PACKAGING_DIR}/icons/scalable/${entry}.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT Runtime)
endforeach()

set(JEX_PROGRAM_FILE_GLOBS "")
foreach(number RANGE 1 999)
  string(LENGTH "${number}" width)
  if(width EQUAL 1)
    set(number "00${number}")
  elseif(width EQUAL 2)
    set(number "0${number}")
  endif()
  string(APPEND JEX_PROGRAM_FILE_GLOBS "    <glob pattern=\"FILE${number}P.TXT\" weight=\"60\"/>\n")
endforeach()
string(REGEX REPLACE "\n$" "" JEX_PROGRAM_FILE_GLOBS "${JEX_PROGRAM_FILE_GLOBS}")
configure_file("${JEX_PACKAGING_DIR}/mime/jex.xml.in" "${JEX_STAGING_DIR}/mime/jex.xml" @ONLY)
install(FILES "${JEX_STAGING_DIR}/mime/jex.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" COMPONENT Runtime)

set(JEX_METAINFO_PROVIDES "")
foreach(program IN LISTS jex_programs)
  string(APPEND JEX_METAINFO_PROVIDES "    <binary>${program}</binary>\n")
endforeach()
if(TARGET Jex_Pgmedit)
  string(APPEND JEX_METAINFO_PROVIDES "    <mediatype>text/x-jex-ecr-program</mediatype>\n")
endif()
if(TARGET Jex_EJ_VIEWER)
  string(APPEND JEX_METAINFO_PROVIDES "    <mediatype>text/x-jex-ecr-journal</mediatype>\n")
endif()
string(REGEX REPLACE "\n$" "" JEX_METAINFO_PROVIDES "${JEX_METAINFO_PROVIDES}")
if(jex_entries)
  configure_file("${JEX_PACKAGING_DIR}/metainfo/org.jexproject.Jex.metainfo.xml.in"
    "${JEX_STAGING_DIR}/metainfo/org.jexproject.Jex.metainfo.xml" @ONLY)
  install(FILES "${JEX_STAGING_DIR}/metainfo/org.jexproject.Jex.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT Runtime)
endif()

# Manual pages of the programs this build has, each naming the others. They name the folders of
# the installation, so the prefix is put in when they are installed (cpack installs to /usr).
find_program(JEX_GZIP gzip)
set(jex_manuals)
foreach(program IN LISTS jex_programs)
  if(EXISTS "${JEX_PACKAGING_DIR}/man/${program}.1")
    list(APPEND jex_manuals ${program})
  endif()
endforeach()
foreach(program IN LISTS jex_manuals)
  set(VERSION "${PROJECT_VERSION}")
  set(PROGRAMDIR "@PREFIX@/${JEX_INSTALL_PROGRAMDIR}")
  set(ENVDIR "@PREFIX@/${JEX_INSTALL_SUITEDIR}/Env")
  set(DEMODIR "@PREFIX@/${JEX_INSTALL_DATADIR}/demo")
  set(others ${jex_manuals})
  list(REMOVE_ITEM others ${program})
  list(TRANSFORM others APPEND " (1)")
  list(JOIN others ",\n.BR " SEEALSO)
  set(SEEALSO ".BR ${SEEALSO}")
  configure_file("${JEX_PACKAGING_DIR}/man/${program}.1" "${JEX_STAGING_DIR}/man/${program}.1.in" @ONLY)
endforeach()
if(jex_manuals)
  install(CODE "
    foreach(program ${jex_manuals})
      set(out \"${JEX_STAGING_DIR}/man/installed/\${program}.1\")
      file(READ \"${JEX_STAGING_DIR}/man/\${program}.1.in\" page)
      string(REPLACE \"@PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" page \"\${page}\")
      file(WRITE \"\${out}\" \"\${page}\")
      if(EXISTS \"${JEX_GZIP}\")
        execute_process(COMMAND \"${JEX_GZIP}\" -9nf \"\${out}\")
        set(out \"\${out}.gz\")
      endif()
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE FILES \"\${out}\")
    endforeach()" COMPONENT Runtime)
endif()

# Documentation; the copyright file and the change log are what Debian asks of every package.
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${JEX_INSTALL_DOCDIR}" COMPONENT Runtime)
if(EXISTS "${PROJECT_SOURCE_DIR}/lib/netlink/PROTOCOL.md")
  install(FILES "${PROJECT_SOURCE_DIR}/lib/netlink/PROTOCOL.md" DESTINATION "${JEX_INSTALL_DOCDIR}" COMPONENT Runtime)
endif()
install(FILES "${JEX_PACKAGING_DIR}/debian/copyright" DESTINATION "${JEX_INSTALL_DOCDIR}" COMPONENT Runtime)
configure_file("${JEX_PACKAGING_DIR}/debian/changelog.in" "${JEX_STAGING_DIR}/changelog" @ONLY)
if(JEX_GZIP)
  # Without a name or time stamp in the header, so that two builds give the same bytes.
  execute_process(COMMAND "${JEX_GZIP}" -9nc INPUT_FILE "${JEX_STAGING_DIR}/changelog"
    OUTPUT_FILE "${JEX_STAGING_DIR}/changelog.gz" RESULT_VARIABLE gzip_result)
  if(gzip_result EQUAL 0)
    install(FILES "${JEX_STAGING_DIR}/changelog.gz" DESTINATION "${JEX_INSTALL_DOCDIR}" COMPONENT Runtime)
  endif()
endif()

# ---- test of the installed tree ------------------------------------------------------------------
# What this build installs, for packaging/tests/check_install.sh.
if(BUILD_TESTING)
  set(jex_all_programs)
  foreach(i RANGE 0 ${jex_last} 2)
    list(GET JEX_INSTALL_PROGRAMS ${i} target)
    list(APPEND jex_all_programs ${target})
  endforeach()
  set(jex_entry_pairs)
  foreach(i RANGE 0 ${jex_last} 2)
    list(GET JEX_INSTALL_PROGRAMS ${i} target)
    math(EXPR j "${i} + 1")
    list(GET JEX_INSTALL_PROGRAMS ${j} entry)
    if(entry IN_LIST jex_entries)
      list(APPEND jex_entry_pairs "${target}=${entry}")
    endif()
  endforeach()
  set(jex_library_files)
  foreach(target IN LISTS jex_libraries)
    string(APPEND jex_library_files "JEX_OUTSIDE_LIBRARY_FILES[${target}]=$<TARGET_FILE_NAME:${target}>\n")
  endforeach()
  set(jex_profiles)
  file(GLOB jex_profile_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/demo/Env/*.ini")
  foreach(profile IN LISTS jex_profile_files)
    get_filename_component(name "${profile}" NAME)
    list(APPEND jex_profiles "${name}")
  endforeach()
  # A program of the test, copied into the installed program folder to send a file through the
  # communication library found from there.
  set(jex_probe "")
  if(TARGET JexScr)
    add_executable(jex_install_probe "${JEX_PACKAGING_DIR}/tests/install_probe.cpp")
    target_link_libraries(jex_install_probe PRIVATE JexScr JexCtrl Qt6::Widgets)
    set(jex_probe "$<TARGET_FILE:jex_install_probe>")
  endif()
  set(jex_metainfo "")
  if(jex_entries)
    set(jex_metainfo "org.jexproject.Jex.metainfo.xml")
  endif()
  list(JOIN jex_all_programs " " jex_all_programs)
  list(JOIN jex_programs " " jex_programs_text)
  list(JOIN jex_entry_pairs " " jex_entry_pairs)
  list(JOIN JEX_INSTALL_OUTSIDE_LIBRARIES " " jex_all_libraries)
  list(JOIN jex_profiles " " jex_profiles)
  file(GENERATE OUTPUT "${JEX_STAGING_DIR}/contents.sh" CONTENT
"# Written by cmake/JexInstall.cmake: what this build installs.
JEX_BINDIR='${CMAKE_INSTALL_BINDIR}'
JEX_DATADIR='${CMAKE_INSTALL_DATADIR}'
JEX_SUITEDIR='${JEX_INSTALL_SUITEDIR}'
JEX_PROGRAMDIR='${JEX_INSTALL_PROGRAMDIR}'
JEX_ALL_PROGRAMS='${jex_all_programs}'
JEX_PROGRAMS='${jex_programs_text}'
JEX_ENTRIES='${jex_entry_pairs}'
JEX_ALL_OUTSIDE_LIBRARIES='${jex_all_libraries}'
declare -A JEX_OUTSIDE_LIBRARY_FILES
${jex_library_files}JEX_PROFILES='${jex_profiles}'
JEX_METAINFO='${jex_metainfo}'
JEX_PROBE='${jex_probe}'
")
  add_test(NAME install_tree
    COMMAND bash "${JEX_PACKAGING_DIR}/tests/check_install.sh" "${CMAKE_BINARY_DIR}" "${JEX_STAGING_DIR}/contents.sh")
  # The install writes the build folder's install manifest: one install at a time.
  set_tests_properties(install_tree PROPERTIES TIMEOUT 300 RESOURCE_LOCK jex_install_manifest)
endif()

# ---- Debian package (cpack -G DEB in the build folder) ----------------------------------------
# Run-time dependencies are read from the installed programs and libraries by dpkg-shlibdeps;
# the suite's own libraries live in the program folder and are no dependency.
set(CPACK_PACKAGE_NAME "jex")
set(CPACK_PACKAGE_VENDOR "Jex Project")
set(CPACK_PACKAGE_CONTACT "${JEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ECR management suite for the head office of a chain of shops")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "jex")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The summary is the first line of the package's description; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Jex keeps the list of branches and how each one's electronic cash
registers (ECRs) are reached (serial line, network with FTP, CF card),
edits the ECRs' programming files through a profile of each model, sends
files to the ECRs and receives them back, collects electronic journals,
turns pictures and sounds into the ECRs' own files, designs the check
window of a restaurant ECR, sends graphic messages over a serial port and
analyses ECR logs.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CPACK_PACKAGING_INSTALL_PREFIX}/${JEX_INSTALL_PROGRAMDIR}")
# Qt Multimedia plays through GStreamer, whose player can crash on any file without these two.
set(jex_depends)
foreach(target IN LISTS jex_programs jex_libraries ITEMS JexScr)
  if(TARGET ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "Multimedia")
      set(jex_depends "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
    endif()
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${jex_depends}")
# Opening files and folders with the desktop's programs goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
