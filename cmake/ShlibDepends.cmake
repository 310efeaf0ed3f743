# Run when the package's ELF files have been linked: writes the package dependencies that
# dpkg-shlibdeps finds for the shared libraries they link into OUTPUT, one line for cpack to read.
# Its warnings about files that lie outside a package tree are shown only when it fails.
#   cmake -DDPKG_SHLIBDEPS=<dpkg-shlibdeps> -DOUTPUT=<file> "-DFILES=<elf>;..." -P ShlibDepends.cmake
get_filename_component(work ${OUTPUT} DIRECTORY)
# dpkg-shlibdeps wants a debian/control; an empty one names no package of ours.
file(WRITE ${work}/debian/control "")
execute_process(COMMAND ${DPKG_SHLIBDEPS} --ignore-missing-info -O ${FILES}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE substvars
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed (${status}) on ${FILES}:\n${warnings}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" depends "${substvars}")
file(WRITE ${OUTPUT} "${depends}\n")
