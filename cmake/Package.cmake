# `cpack -G DEB` in a build configured with -DCMAKE_BUILD_TYPE=Release makes melonade_<version>_<arch>.deb
# from the install rules; scripts/package.sh does that and checks the package with lintian.
set(CPACK_PACKAGE_NAME melonade)
set(CPACK_PACKAGE_VENDOR "Melonade developers")
set(CPACK_PACKAGE_CONTACT "Melonade developers <melonade@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game where two cat warriors cut flying fruit")
# The summary above is the synopsis; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fruit is thrown at two cats standing at the bottom of a portrait
screen. Touch the left half to make the samurai cut, the right half to
make the cowboy shoot, and let the bombs pass. Three modes: classic with
three lives, a 90 second arcade game and a 90 second zen game; super
fruit start fountains, slow motion, double score or an extra life.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps turns the libraries the binary links into the package's Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
