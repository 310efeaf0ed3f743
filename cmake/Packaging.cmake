# The Debian package: the installation tree under /opt/corvane (the program finds its libraries
# and Lib/ files relative to itself, so the tree stays whole), and, in their standard places, the
# files the system reads: the corvane launcher, the menu entry, the icons, the AppStream
# metainfo and the udev rule. Those belong to the "system" component, which a plain
# `cmake --install` leaves out so that installing the tree under any prefix needs no root.
#   cpack --config <build>/CPackConfig.cmake -B <output folder>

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

# The libraries the ELF files link (Qt 6, libusb, libcups) come from dpkg-shlibdeps; the fonts
# that stand in for the program's Windows faces are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-noto-cjk")

include(CPack)
