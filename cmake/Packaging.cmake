# The Debian package: the installation tree under /opt/corvane (the program finds its libraries
# and Lib/ files relative to itself, so the tree stays whole), and, in their standard places, the
# files the system reads: the corvane launcher, the menu entry, the icons, the AppStream
# metainfo and the udev rule. Those belong to the "system" component, which a plain
# `cmake --install` leaves out so that installing the tree under any prefix needs no root.
#   cpack --config <build>/CPackConfig.cmake -B <output folder>      (once <build> is built)

# The launcher is a relative link, so the tree also starts through it when unpacked elsewhere.
install(CODE [[
  file(RELATIVE_PATH launcher_target /usr/bin "${CMAKE_INSTALL_PREFIX}/bin/corvane")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}/usr/bin")
  file(CREATE_LINK "${launcher_target}" "$ENV{DESTDIR}/usr/bin/corvane" SYMBOLIC)
]] COMPONENT system EXCLUDE_FROM_ALL)

set(CORVANE_PACKAGE_MAINTAINER "Trelmar Corporation" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Trelmar Corporation")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operation panel of the Trelmar KT-316 desktop CNC mill")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Corvane connects to the Trelmar KT-316 over USB, or runs a simulated machine, shows\n\
its state, jogs, sets origins, manages tools, and cuts, test-cuts or exports NC programs\n\
and native TQL-1 command files. The package holds the program, the converter library\n\
Tolvex, the device library Kestrix, the machine-library and tool files, and the udev rule\n\
that lets the user at the seat open the machine's USB device.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# One package made of both components, installed into a staging root so that the system files'
# absolute destinations land inside the package.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program system)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /opt/corvane)
set(CPACK_STRIP_FILES ON)

# The packages of the libraries the ELF files link (Qt 6, libusb, libcups) come from
# dpkg-shlibdeps; the fonts that stand in for the program's Windows faces are named here.
# dpkg-shlibdeps reads every dynamic relocation of a file, many seconds' work on a sanitizer build,
# so it runs once whenever one of the files is linked, not at every packing: cpack reads its
# finding from the build tree.
set(corvane_package_dir ${CMAKE_BINARY_DIR}/packaging)
set(corvane_shlib_depends ${corvane_package_dir}/shlib-depends)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  add_custom_command(OUTPUT ${corvane_shlib_depends}
    COMMAND ${CMAKE_COMMAND} -DDPKG_SHLIBDEPS=${DPKG_SHLIBDEPS} -DOUTPUT=${corvane_shlib_depends}
            "-DFILES=$<TARGET_FILE:corvane>;$<TARGET_FILE:tolvex>;$<TARGET_FILE:kestrix>"
            -P ${CMAKE_CURRENT_LIST_DIR}/ShlibDepends.cmake
    DEPENDS corvane tolvex kestrix ${CMAKE_CURRENT_LIST_DIR}/ShlibDepends.cmake
    COMMENT "Finding the packages of the libraries that the package's ELF files link"
    VERBATIM)
  add_custom_target(package_shlib_depends ALL DEPENDS ${corvane_shlib_depends})
endif()
set(CPACK_PROJECT_CONFIG_FILE ${corvane_package_dir}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT EXISTS "@corvane_shlib_depends@")
    message(FATAL_ERROR "@corvane_shlib_depends@ is missing: build the project, with "
                        "dpkg-shlibdeps (dpkg-dev) installed, before packing it")
  endif()
  file(STRINGS "@corvane_shlib_depends@" shlib_depends)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-noto-cjk, ${shlib_depends}")
endif()
]] @ONLY)

include(CPack)
