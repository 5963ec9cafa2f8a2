# The Debian package, made with `cpack -G DEB` from a build configured as
# packaging/build_deb.sh does it: prefix /usr, executable in /usr/games, Debian's hardening
# flags. The library dependencies come from dpkg-shlibdeps reading the executable; the GL and
# EGL libraries, which SDL and libepoxy open at run time, are named here, with Mesa's drivers as
# the implementation recommended.
# The Debian revision of the package; a new package of the same release counts it up.
set(CADEXA_DEBIAN_REVISION 1)
set(CADEXA_DEBIAN_VERSION ${PROJECT_VERSION}-${CADEXA_DEBIAN_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cadexa)
set(CPACK_PACKAGE_CONTACT ${CADEXA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memorise the digits of pi on a numeric keypad")
# Lines within 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "A small game for memorising a long sequence of characters, by
default the first 401 characters of pi. Each level previews the sequence on an
on-screen numeric keypad, each key flashing and speaking its digit; the player
repeats it by clicking or typing.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CADEXA_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CADEXA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CADEXA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libglx-mesa0, libegl-mesa0")
# The English model that listening (the opt-in Listen setting) recognises digits with.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pocketsphinx-en-us")
include(CPack)
