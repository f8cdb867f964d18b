# make package: a Debian package of what `cmake --install` installs, under /usr. Its
# dependencies come from the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quentaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor of SNA alert definition files")
set(CPACK_PACKAGE_DESCRIPTION "A keyboard-driven terminal program with which a network operator \
maintains an alert definition file, checks it and writes its plain-text report.")
set(CPACK_PACKAGE_CONTACT "QUENTARO developers <quentaro@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
