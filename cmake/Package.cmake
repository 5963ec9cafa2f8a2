# The Debian package, made with `cpack -G DEB` from a build configured with the prefix the
# package installs to (usually -DCMAKE_INSTALL_PREFIX=/usr), since the data folder is compiled
# in. Its dependencies come from dpkg-shlibdeps reading the executable, not from a typed list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cadexa)
set(CPACK_PACKAGE_CONTACT "The Cadexa developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memorise the digits of pi on a numeric keypad")
set(CPACK_PACKAGE_DESCRIPTION "A small game for memorising a long sequence of characters, \
by default the first 401 characters of pi. Each level previews the sequence on an on-screen \
numeric keypad, each key flashing and speaking its digit; the player repeats it by clicking or \
typing.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CADEXA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
